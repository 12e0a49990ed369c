// What the page's test and benchmark share: a static server for the built
// site on 127.0.0.1, headless Chromium, and readers for what the page shows.
import { execFileSync, spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { createServer } from "node:net";
import path from "node:path";
import { chromium } from "playwright-core";

// The build's own reader, which needs nothing but Node.
export { decodePng } from "../../tools/web/png.mjs";

export const kChromiumFlags = [
  "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
];

export function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, name);
    if (dir && existsSync(candidate)) return candidate;
  }
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Serves `dir` with python3's http.server, which gives .wasm its
// application/wasm type. Returns { url, pid, stop }.
export async function serve(dir) {
  const port = await freePort();
  // The interpreter itself rather than a wrapper such as pyenv's shim, so
  // that the process id is the server's.
  const python = execFileSync("python3", ["-c", "import sys; print(sys.executable)"],
                              { encoding: "utf8" }).trim();
  const child = spawn(python, ["-m", "http.server", String(port), "--bind", "127.0.0.1",
                               "--directory", dir], { stdio: "ignore" });
  const url = `http://127.0.0.1:${port}/`;
  for (let attempt = 0; ; attempt++) {
    try {
      const response = await fetch(url);
      if (response.ok) break;
    } catch (error) {
      if (attempt > 100 || child.exitCode !== null) {
        child.kill();
        throw new Error(`the server on ${url} did not start`);
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const stop = async () => {
    const exited = new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) resolve();
      else child.once("exit", resolve);
    });
    stopProcess(child.pid);
    await exited;
  };
  return { url, pid: child.pid, stop };
}

export function stopProcess(pid) {
  if (!pid) return;
  try {
    process.kill(pid, "SIGTERM");
  } catch (error) {
    if (error.code !== "ESRCH") throw error;
  }
}

// Chromium as a server of its own, so that its process id is known and it
// can be stopped by it whatever happens to the connection.
export async function launch(chromiumPath) {
  const server = await chromium.launchServer({ executablePath: chromiumPath, args: kChromiumFlags });
  const pid = server.process().pid;
  const browser = await chromium.connect(server.wsEndpoint());
  const stop = async () => {
    await browser.close().catch(() => {});
    await server.close().catch(() => {});
    stopProcess(pid);
  };
  return { browser, pid, stop };
}

// Resolves once the game only waits for the player, with every event the
// page has queued taken: nothing changes on the screen until the next one.
export async function settle(page) {
  await page.waitForFunction(() => window.Module?.page?.waiting === true, null, { timeout: 20000 });
}

// The canvas's pixels, 0xRRGGBB, one per pixel, as the page drew them.
export async function canvasPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  });
  const rgba = Buffer.from(base64, "base64");
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; i++) {
    pixels[i] = (rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2];
  }
  return { width, height, pixels };
}

// Page coordinates that put the pointer's hot spot on screen pixel (x, y):
// a quarter of a pixel in, so that x maps to the even driver unit 2x, as a
// scripted `move x y` gives, and half a pixel down.
export async function pagePointFor(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x + 0.25) * box.width / 320, y: box.top + (y + 0.5) * box.height / 200 };
}

// Where two pictures differ: null when they are the same.
export function firstDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return `size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`;
  }
  let count = 0, first = -1;
  for (let i = 0; i < expected.pixels.length; i++) {
    if (actual.pixels[i] !== expected.pixels[i]) {
      if (first < 0) first = i;
      count++;
    }
  }
  if (count === 0) return null;
  const hex = (v) => v.toString(16).padStart(6, "0");
  return `${count} pixels differ; the first at (${first % expected.width}, ` +
         `${Math.floor(first / expected.width)}): ${hex(actual.pixels[first])}, ` +
         `expected ${hex(expected.pixels[first])}`;
}

// Runs the test cases ({ name, body }) in turn, each given one Chromium and
// the server of the site (serve), printing "ok - NAME" or "not ok - NAME:
// why"; then stops both, calls cleanUp, and exits 1 when any failed.
// TESSARO_TEST_ONLY runs only the cases whose names hold it.
export async function runCases(cases, server, cleanUp = () => {}) {
  const { browser, stop: stopBrowser } = await launch(findOnPath("chromium"));
  const only = process.env.TESSARO_TEST_ONLY || "";
  let failed = false;
  try {
    for (const { name, body } of cases.filter((c) => c.name.includes(only))) {
      try {
        await body({ browser, server });
        console.log(`ok - ${name}`);
      } catch (error) {
        failed = true;
        console.error(`not ok - ${name}: ${error.message}`);
      }
    }
  } finally {
    await stopBrowser();
    await server.stop();
    cleanUp();
  }
  process.exit(failed ? 1 : 0);
}
