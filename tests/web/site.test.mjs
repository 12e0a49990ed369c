// The site as a whole: an update that never mixes two versions, online and
// offline; its download size; and its build from a fresh checkout.
//
//   node tests/web/site.test.mjs SITE_DIR RAW_DIR TESSARO_BINARY
//
// RAW_DIR: the files the build made, from which tools/web/stamp-site.mjs
// makes the site (build-web/raw).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import {
  copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync,
} from "node:fs";
import { createServer } from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { findOnPath, launch, settle } from "./harness.mjs";

const [siteDir, rawDir, tessaro] = process.argv.slice(2);
if (!siteDir || !rawDir || !tessaro) {
  console.error("usage: node site.test.mjs SITE_DIR RAW_DIR TESSARO_BINARY");
  process.exit(2);
}
const kSource = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const kStamp = path.join(kSource, "tools/web/stamp-site.mjs");
const kBudget_bytes = 150 * 1024;
const work = mkdtempSync(path.join(os.tmpdir(), "tessaro-site-test-"));

// A server as a host of static sites commonly is: the page revalidated on
// every load, everything else kept by the browser's HTTP cache for an hour.
// Under it a reload once gave the new index.html with the old script.
function serveCaching(dir) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".json": "application/json", ".webmanifest": "application/manifest+json",
                  ".png": "image/png" };
  const server = createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://x").pathname).slice(1);
    if (name === "") name = "index.html";
    let bytes;
    try {
      if (name.includes("..") || name.includes("/")) throw new Error("outside");
      bytes = readFileSync(path.join(dir, name));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const revalidated = /\.(html|webmanifest)$/.test(name) || name === "sw.js";
    response.writeHead(200, {
      "Content-Type": types[path.extname(name)] || "application/octet-stream",
      "Cache-Control": revalidated ? "no-cache" : "max-age=3600",
    });
    response.end(bytes);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`,
                stop: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }) });
    });
  });
}

// A build of the site from `raw`, changed when `mark` is given: a comment in
// the page and its script, and a custom section in the WebAssembly, as a
// change to the code would give.
function stampSite(mark, into) {
  const raw = path.join(work, `raw-${mark || "first"}`);
  cpSync(rawDir, raw, { recursive: true });
  if (mark) {
    const html = path.join(raw, "index.html");
    writeFileSync(html, readFileSync(html, "utf8").replace("</head>", `<!-- ${mark} -->\n</head>`));
    writeFileSync(path.join(raw, "tessaro.js"),
                  readFileSync(path.join(raw, "tessaro.js"), "utf8") + `\n/* ${mark} */\n`);
    const name = Buffer.from(mark, "utf8");
    const section = Buffer.concat([Buffer.from([0, name.length + 1, name.length]), name]);
    writeFileSync(path.join(raw, "tessaro.wasm"),
                  Buffer.concat([readFileSync(path.join(raw, "tessaro.wasm")), section]));
  }
  execFileSync("node", [kStamp, raw, into]);
  return JSON.parse(readFileSync(path.join(into, "version.json"), "utf8"));
}

// The version of every part the page runs: the page, its script, and the
// script and WebAssembly it fetched, by name, with the worker serving it.
async function versionsShown(page, versions) {
  const seen = await page.evaluate(async () => {
    const names = performance.getEntriesByType("resource").map((entry) => new URL(entry.name).pathname.slice(1))
      .filter((name) => /\.(js|wasm)$/.test(name) && name !== "sw.js");
    const controller = navigator.serviceWorker.controller;
    const worker = controller ? await new Promise((resolve) => {
      navigator.serviceWorker.addEventListener("message", (event) => resolve(event.data.version), { once: true });
      controller.postMessage("version");
      setTimeout(() => resolve("no answer"), 2000);
    }) : null;
    return {
      html: document.querySelector("meta[name=tessaro-version]").content,
      script: Module.page.version,
      worker,
      names: [...new Set(names)].sort(),
    };
  });
  const owner = (name) => versions.find((v) => Object.values(v.files).includes(name))?.version ?? "none";
  return { html: seen.html, script: seen.script, worker: seen.worker,
           files: seen.names.map((name) => `${name}: ${owner(name)}`) };
}
function oneVersion(version, files, worker) {
  return {
    html: version.version, script: version.version, worker,
    files: files.map((name) => `${version.files[name]}: ${version.version}`).sort(),
  };
}

const cases = [];
function test(name, body) { cases.push({ name, body }); }

test("an update is announced and taken on whole: one version everywhere, online and offline",
     async ({ browser }) => {
  const served = path.join(work, "served");
  const first = stampSite("", served);
  const server = await serveCaching(served);
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    await page.goto(`${server.url}#clock=12:00:00.00`);
    await settle(page);
    const gameFiles = ["tessaro.js", "tessaro.wasm"];
    assert.deepEqual(await versionsShown(page, [first]), oneVersion(first, gameFiles, null), "the first load");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await settle(page);
    assert.deepEqual(await versionsShown(page, [first]), oneVersion(first, gameFiles, first.version),
                     "under the first version's worker");

    // The site is built again, with a change: the first version's files are
    // gone from the server.
    const second = stampSite("second build", served);
    assert.notEqual(second.version, first.version);
    assert.notEqual(second.files["tessaro.wasm"], first.files["tessaro.wasm"]);
    const both = [first, second];

    // Offline, the first version plays on, whole.
    await context.setOffline(true);
    await page.reload();
    await settle(page);
    assert.deepEqual(await versionsShown(page, both), oneVersion(first, gameFiles, first.version),
                     "offline before the update");
    await context.setOffline(false);

    // Online, the page still runs the first version whole, and says that
    // the second is ready.
    await page.reload();
    await settle(page);
    assert.deepEqual(await versionsShown(page, both), oneVersion(first, gameFiles, first.version),
                     "the reload that finds the new version");
    await page.waitForSelector("#update", { state: "visible", timeout: 20000 });
    assert.match(await page.textContent("#update"), /A new version is ready: reload/);

    // The player's reload takes it on: all of it, and only it.
    await Promise.all([page.waitForEvent("load"), page.click("#reload")]);
    await settle(page);
    assert.deepEqual(await versionsShown(page, both), oneVersion(second, gameFiles, second.version),
                     "after the update");
    assert.equal(await page.isVisible("#update"), false);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`tessaro-${second.version}`]);
    // The solver's worker comes from the same version.
    await page.keyboard.press("1");
    await page.waitForFunction(() => Module.page.game.par >= 0, null, { timeout: 30000 });

    await context.setOffline(true);
    await page.reload();
    await settle(page);
    assert.deepEqual(await versionsShown(page, both), oneVersion(second, gameFiles, second.version),
                     "offline after the update");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    await server.stop();
  }
});

test("the whole site is within 150 KB gzipped", async () => {
  let total = 0;
  for (const name of readdirSync(siteDir)) {
    total += zlib.gzipSync(readFileSync(path.join(siteDir, name)), { level: 9 }).length;
  }
  console.log(`# the whole site: ${(total / 1024).toFixed(1)} KB gzipped`);
  assert.ok(total <= kBudget_bytes, `${total} bytes gzipped, over ${kBudget_bytes}`);
});

test("a fresh checkout, with nothing from npm, cuts the icons", async () => {
  // The files the build's icon step runs, as a clone has them.
  const checkout = path.join(work, "checkout");
  const tracked = execFileSync("git", ["ls-files", "-co", "--exclude-standard", "tools/web", "tests/web"],
                               { cwd: kSource, encoding: "utf8" }).split("\n").filter(Boolean);
  for (const name of tracked) {
    mkdirSync(path.dirname(path.join(checkout, name)), { recursive: true });
    copyFileSync(path.join(kSource, name), path.join(checkout, name));
  }
  const shot = path.join(work, "shot.png");
  const script = path.join(work, "shot.txt");
  writeFileSync(script, `settle\nkey 1\nsettle\nshot ${shot}\n`);
  try {
    execFileSync(tessaro, ["--headless", "--clock", "12:00:00.00", "--script", script]);
  } catch (error) {
    if (error.status !== 3) throw error;
  }
  const icons = path.join(work, "icons");
  execFileSync("node", [path.join(checkout, "tools/web/make-icons.mjs"), shot, icons],
               { cwd: checkout, stdio: ["ignore", "ignore", "pipe"] });
  assert.deepEqual(readdirSync(icons).sort(), ["icon-192.png", "icon-512.png"]);
  for (const name of ["icon-192.png", "icon-512.png"]) {
    assert.deepEqual(readFileSync(path.join(icons, name)), readFileSync(path.join(rawDir, name)), name);
  }
});

const { browser, stop: stopBrowser } = await launch(findOnPath("chromium"));
let failed = false;
try {
  for (const { name, body } of cases) {
    try {
      await body({ browser });
      console.log(`ok - ${name}`);
    } catch (error) {
      failed = true;
      console.error(`not ok - ${name}: ${error.message}`);
    }
  }
} finally {
  await stopBrowser();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
