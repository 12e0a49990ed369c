// The site as it is served, from the files the build made (RAW_DIR): one
// version of it, named so that no browser can mix two.
//
//   node tools/web/stamp-site.mjs RAW_DIR SITE_DIR
//
// - The version is a hash of every file the build made. It replaces
//   @TESSARO_VERSION@ in the page's files (index.html, the page's script,
//   the service worker), so each can tell which build it comes from.
// - The scripts and WebAssembly take a hash of their content into their
//   names (tessaro.0123456789.js), and each reference to them, in quotes, in
//   the files that load them is rewritten: a page's index.html loads only
//   its own build's script, which loads only its own WebAssembly and worker.
//   An HTTP cache that keeps an old file under its name can then never hand
//   it to a new page.
// - The service worker lists the version's files (@TESSARO_SITE_FILES@) and
//   keeps them as one set (sw.js).
// - SITE_DIR is emptied of every other file first, and version.json names the
//   version and its files.
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";

const [rawDir, siteDir] = process.argv.slice(2);
if (!rawDir || !siteDir) {
  console.error("usage: node stamp-site.mjs RAW_DIR SITE_DIR");
  process.exit(2);
}

// Each file that takes a hash into its name, after the files it names.
const kHashed = [
  { name: "tessaro_solver.wasm" },
  { name: "tessaro_solver.js", names: ["tessaro_solver.wasm"] },
  { name: "solver_worker.js", names: ["tessaro_solver.js"] },
  { name: "tessaro.wasm" },
  { name: "tessaro.js", names: ["tessaro.wasm", "solver_worker.js"] },
];
// The files that keep their names, because the address, the browser or the
// manifest asks for them by name. The icons are missing from a build that
// has no headless host to cut them from.
const kNamed = [
  { name: "index.html", names: ["tessaro.js"] },
  { name: "manifest.webmanifest" },
  { name: "icon-192.png", optional: true },
  { name: "icon-512.png", optional: true },
];
const kWorker = "sw.js";
const kVersionMark = "@TESSARO_VERSION@";
const kFilesMark = "\"@TESSARO_SITE_FILES@\"";

const hash = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
const isText = (name) => !/\.(wasm|png)$/.test(name);

const files = [...kHashed, ...kNamed, { name: kWorker }]
  .filter(({ name, optional }) => !optional || existsSync(path.join(rawDir, name)));
const raw = new Map(files.map(({ name }) => [name, readFileSync(path.join(rawDir, name))]));

const whole = createHash("sha256");
for (const [name, bytes] of raw) whole.update(`${name}\0${bytes.length}\0`).update(bytes);
const version = whole.digest("hex").slice(0, 12);

const served = new Map();  // its name in the build -> its name on the site
const output = new Map();  // its name on the site -> its bytes
function stamp({ name, names = [] }) {
  let bytes = raw.get(name);
  if (isText(name)) {
    let text = bytes.toString("utf8").replaceAll(kVersionMark, version);
    for (const other of names) {
      const quoted = new RegExp(`(["'])${other.replaceAll(".", "\\.")}\\1`, "g");
      if (!text.match(quoted)) throw new Error(`${name} does not name "${other}"`);
      text = text.replace(quoted, (_, quote) => quote + served.get(other) + quote);
    }
    bytes = Buffer.from(text, "utf8");
  }
  return bytes;
}
for (const file of kHashed) {
  const bytes = stamp(file);
  const extension = path.extname(file.name);
  const hashedName = `${path.basename(file.name, extension)}.${hash(bytes)}${extension}`;
  served.set(file.name, hashedName);
  output.set(hashedName, bytes);
}
for (const file of files.filter((f) => kNamed.includes(f))) {
  served.set(file.name, file.name);
  output.set(file.name, stamp(file));
}
// The worker keeps the whole version; "./" is the address the page is
// opened at, index.html under another name.
const siteFiles = ["./", ...served.values()];
const worker = stamp({ name: kWorker }).toString("utf8");
if (!worker.includes(kFilesMark)) throw new Error(`${kWorker} has no ${kFilesMark}`);
output.set(kWorker, Buffer.from(worker.replace(kFilesMark, JSON.stringify(siteFiles)), "utf8"));
output.set("version.json",
           Buffer.from(JSON.stringify({ version, files: Object.fromEntries(served) }, null, 2) + "\n"));

mkdirSync(siteDir, { recursive: true });
for (const name of readdirSync(siteDir)) {
  if (!output.has(name)) rmSync(path.join(siteDir, name), { recursive: true, force: true });
}
for (const [name, bytes] of output) writeFileSync(path.join(siteDir, name), bytes);
