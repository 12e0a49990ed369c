// Figures for the web page in headless Chromium: what a player downloads,
// how soon the start screen shows, and what the page costs while the game
// only waits for the player.
//
//   node bench/web/page_bench.mjs SITE_DIR [SECONDS]
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { findOnPath, launch, pagePointFor, serve, settle } from "../../tests/web/harness.mjs";

const [siteDir, secondsText = "10"] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: node page_bench.mjs SITE_DIR [SECONDS]");
  process.exit(2);
}
const kSeconds = Number(secondsText);
const kLoads = 7;

// Download size.
let gzipTotal = 0;
for (const name of ["tessaro.wasm", "tessaro.js", "index.html"]) {
  const bytes = readFileSync(path.join(siteDir, name));
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  if (name !== "index.html") gzipTotal += gzipped;
  console.log(`size ${name.padEnd(13)} ${String(bytes.length).padStart(7)} bytes, ` +
              `${String(gzipped).padStart(6)} gzipped`);
}
console.log(`size wasm + js gzipped ${(gzipTotal / 1024).toFixed(1)} KB`);

// CPU time of the browser and all its descendants, in seconds, from the
// scheduler's nanosecond counts of every thread.
function processTree(rootPid) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch { /* gone meanwhile */ }
  }
  const tree = new Set([rootPid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (!tree.has(pid) && tree.has(parent)) { tree.add(pid); grown = true; }
    }
  }
  return [...tree];
}
// The renderer processes run the pages themselves (the game's WebAssembly
// among them); the browser and GPU processes around them make most of the
// noise of a whole-browser figure.
function isRenderer(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer");
  } catch {
    return false;
  }
}
function cpuSeconds(rootPid, onlyRenderers = false) {
  let ns = 0;
  for (const pid of processTree(rootPid)) {
    if (onlyRenderers && !isRenderer(pid)) continue;
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        ns += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
      }
    } catch { /* gone meanwhile */ }
  }
  return ns / 1e9;
}
async function idleCost(browserPid, page, label) {
  // What starting the page set going (compilation, collection) dies down.
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const before = page ? await page.evaluate(() => ({ ...Module.page })) : null;
  const cpuBefore = cpuSeconds(browserPid);
  const rendererBefore = cpuSeconds(browserPid, true);
  const start = performance.now();
  await new Promise((resolve) => setTimeout(resolve, kSeconds * 1000));
  const wall = (performance.now() - start) / 1000;
  const cpu = cpuSeconds(browserPid) - cpuBefore;
  const renderer = cpuSeconds(browserPid, true) - rendererBefore;
  let wakeups = "";
  if (page) {
    const after = await page.evaluate(() => ({ ...Module.page }));
    wakeups = `, wake-ups: ${after.timerWakeups - before.timerWakeups} timer, ` +
              `${after.eventWakeups - before.eventWakeups} event, ${after.yields - before.yields} yield`;
  }
  const percent = (100 * cpu) / wall;
  const rendererPercent = (100 * renderer) / wall;
  console.log(`idle ${label.padEnd(16)} ${percent.toFixed(3)} % of one core over ${wall.toFixed(1)} s` +
              ` (renderers ${rendererPercent.toFixed(3)} %)${wakeups}`);
  return { percent, rendererPercent };
}

const server = await serve(siteDir);
const { browser, pid, stop } = await launch(findOnPath("chromium"));
try {
  const context = await browser.newContext();
  const blank = await context.newPage();
  await blank.goto("about:blank");
  const blankCost = await idleCost(pid, null, "about:blank");
  await blank.close();

  const page = await context.newPage();
  await page.goto(`${server.url}#clock=12:00:00.00`);
  await settle(page);
  const promptCost = await idleCost(pid, page, "mode prompt");

  await page.keyboard.press("1");
  await settle(page);
  const point = await pagePointFor(page, 112, 87);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.mouse.up();
  await settle(page);
  const playCost = await idleCost(pid, page, "still play");

  // A pointer move in still play, from the event to the frame that shows it.
  const latencies = [];
  for (let i = 0; i < 20; i++) {
    const to = await pagePointFor(page, 20 + 12 * i, 30 + 7 * i);
    await page.mouse.move(to.x, to.y);
    await settle(page);
    latencies.push(await page.evaluate(() => Module.page.inputToFrame_ms));
  }
  const sorted = [...latencies].sort((a, b) => a - b);
  console.log(`latency pointer move to frame: median ${sorted[10].toFixed(2)} ms, ` +
              `worst ${sorted[19].toFixed(2)} ms over 20 moves`);
  await page.close();
  const blankAgain = await context.newPage();
  await blankAgain.goto("about:blank");
  const blankCostAgain = await idleCost(pid, null, "about:blank");
  await blankAgain.close();
  const baseline = Math.min(blankCost.percent, blankCostAgain.percent);
  console.log(`idle above the quieter blank: mode prompt ${(promptCost.percent - baseline).toFixed(3)} %, ` +
              `still play ${(playCost.percent - baseline).toFixed(3)} %`);
  const rendererBaseline = Math.min(blankCost.rendererPercent, blankCostAgain.rendererPercent);
  console.log(`idle renderers above the quieter blank: mode prompt ` +
              `${(promptCost.rendererPercent - rendererBaseline).toFixed(3)} %, ` +
              `still play ${(playCost.rendererPercent - rendererBaseline).toFixed(3)} %`);
  await context.close();

  // Load: from navigation to the first frame, and to the mode prompt ready
  // for a key, in a fresh context each time (nothing cached).
  const firstFrames = [], prompts = [];
  for (let i = 0; i < kLoads; i++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${server.url}#clock=12:00:00.00`);
    await settle(page);
    const prompt = await page.evaluate(() => Module.page.firstWait_ms);
    firstFrames.push(await page.evaluate(() => Module.page.firstFrame_ms));
    prompts.push(prompt);
    await context.close();
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  console.log(`load navigation to first frame: median ${median(firstFrames).toFixed(0)} ms ` +
              `(${firstFrames.map((v) => v.toFixed(0)).join(", ")})`);
  console.log(`load navigation to the mode prompt waiting for a key: median ` +
              `${median(prompts).toFixed(0)} ms (${prompts.map((v) => v.toFixed(0)).join(", ")})`);

} finally {
  await stop();
  await server.stop();
}
