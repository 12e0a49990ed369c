// Figures for the web page in headless Chromium: what a player downloads,
// how soon the start screen shows, what the page costs while the game only
// waits for the player (with every control of the page shown), and how soon
// a hint answers.
//
//   node bench/web/page_bench.mjs SITE_DIR [SECONDS [REFERENCE_SITE_DIR]]
//
// REFERENCE_SITE_DIR: another build of the page (the page as it was) whose
// first frame is measured in turn with this one's.
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { findOnPath, launch, pagePointFor, serve, settle } from "../../tests/web/harness.mjs";

const [siteDir, secondsText = "10", referenceDir] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: node page_bench.mjs SITE_DIR [SECONDS [REFERENCE_SITE_DIR]]");
  process.exit(2);
}
const kSeconds = Number(secondsText);
const kLoads = referenceDir ? 11 : 7;

// Download size: every file of the site, icons included.
let gzipTotal = 0;
let gameGzip = 0;
for (const name of readdirSync(siteDir).sort()) {
  const bytes = readFileSync(path.join(siteDir, name));
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  gzipTotal += gzipped;
  // The game's script and WebAssembly carry a hash of their content in their names.
  if (/^tessaro\.[0-9a-f]+\.(wasm|js)$/.test(name)) gameGzip += gzipped;
  console.log(`size ${name.padEnd(31)} ${String(bytes.length).padStart(7)} bytes, ` +
              `${String(gzipped).padStart(6)} gzipped`);
}
console.log(`size tessaro.wasm + tessaro.js gzipped ${(gameGzip / 1024).toFixed(1)} KB`);
console.log(`size whole site gzipped ${(gzipTotal / 1024).toFixed(1)} KB`);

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

// A tap on a phone, from the finger's lift (the moment it clicks) to the
// first animation frame whose canvas differs from the picture before it, read
// back in that frame: what the player sees, not what the page thinks it drew.
const kTaps = 40;
async function tapLatency(browser) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                             isMobile: true, deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.goto(`${server.url}#clock=12:00:00.00`);
  await settle(page);
  await page.tap("#normal");
  await settle(page);
  await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const context2d = canvas.getContext("2d");
    const picture = () => context2d.getImageData(0, 0, canvas.width, canvas.height).data;
    window.tapTimes = [];
    canvas.addEventListener("pointerup", (event) => {
      const before = picture();
      const handled = performance.now();
      const look = () => {
        const now = picture();
        for (let i = 0; i < now.length; i += 4) {
          if (now[i] !== before[i] || now[i + 1] !== before[i + 1] || now[i + 2] !== before[i + 2]) {
            const seen = performance.now();
            window.tapTimes.push({ handled: seen - handled, input: seen - event.timeStamp });
            return;
          }
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }, true);
  });
  const times = [];
  for (let i = 0; i < kTaps; i++) {
    const column = (i * 5) % 12, row = (i * 3) % 8;
    const point = await pagePointFor(page, column * 25 + 12, row * 25 + 12);
    await page.touchscreen.tap(point.x, point.y);
    await page.waitForFunction((n) => window.tapTimes.length > n, i);
    await settle(page);
  }
  times.push(...(await page.evaluate(() => window.tapTimes)));
  // From the page's handling of the lift, and from the event's own time
  // stamp (which adds the browser's delivery of the touch to the page).
  for (const [from, key] of [["the page's lift handler", "handled"], ["the touch event's time stamp", "input"]]) {
    const sorted = times.map((t) => t[key]).sort((a, b) => a - b);
    const at = (share) => sorted[Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1)];
    console.log(`latency tap to the first changed canvas pixel, from ${from} (requestAnimationFrame ` +
                `readback, 390 x 844 touch): median ${at(0.5).toFixed(1)} ms, 95th percentile ` +
                `${at(0.95).toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms over ` +
                `${sorted.length} taps (one display frame: 16.7 ms)`);
  }
  await context.close();
}

const server = await serve(siteDir);
const reference = referenceDir ? await serve(referenceDir) : null;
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
  // The solver's par is searched for in a worker at the start of play: the
  // idle figure is taken once it is done.
  const hasSolver = await page.evaluate(() => Boolean(Module.page.game));
  if (hasSolver) {
    await page.waitForFunction(() => Module.page.game.par >= 0 && !Module.page.game.improving, null,
                               { timeout: 120000 });
    console.log(`par of the board found in ${(await page.evaluate(() => Module.page.par_ms)).toFixed(0)} ms` +
                ` (the par so far first shown after ` +
                `${(await page.evaluate(() => Module.page.par_first_ms)).toFixed(0)} ms)`);
    const hidden = await page.evaluate(() =>
      [...document.querySelectorAll("button")].filter((b) => b.hidden).map((b) => b.id).join(" "));
    console.log(`buttons shown in still play: all but those for other phases (${hidden})`);
  }
  const playCost = await idleCost(pid, page, "still play");

  // Hints: H after the player has looked at the board for a second (the
  // hint for the position was asked for when the game began to wait), and
  // H at once after a click (the search still runs), each followed by a
  // click on the hinted coin.
  if (hasSolver) {
    for (const [label, pause_ms] of [["after 1 s", 1000], ["at once", 0]]) {
      const times = [], searches = [];
      for (let i = 0; i < 9; i++) {
        if (pause_ms) await new Promise((resolve) => setTimeout(resolve, pause_ms));
        const hints = await page.evaluate(() => Module.page.game.hints);
        await page.keyboard.press("h");
        await page.waitForFunction((n) => Module.page.game.hints > n, hints, { timeout: 10000 });
        times.push(await page.evaluate(() => Module.page.hint_ms));
        searches.push(await page.evaluate(() => Module.page.hintSearch_ms));
        await page.keyboard.press("Space");
        await settle(page);
      }
      const order = (values) => [...values].sort((a, b) => a - b);
      console.log(`hint ${label}: H to the pointer's move, median ${order(times)[4].toFixed(1)} ms, ` +
                  `worst ${order(times)[8].toFixed(1)} ms; the search in its worker, median ` +
                  `${order(searches)[4].toFixed(0)} ms over 9 hints`);
    }
  }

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
  await tapLatency(browser);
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
  // for a key, in a fresh context each time (nothing cached). With a
  // reference site (the page as it was), the two are loaded in turn, so
  // that the machine's load weighs on both alike.
  const sites = [{ label: "this page", url: server.url, firstFrames: [], prompts: [] }];
  if (reference) sites.push({ label: "reference", url: reference.url, firstFrames: [], prompts: [] });
  for (let i = 0; i < kLoads; i++) {
    for (const site of sites) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(`${site.url}#clock=12:00:00.00`);
      await settle(page);
      site.prompts.push(await page.evaluate(() => Module.page.firstWait_ms));
      site.firstFrames.push(await page.evaluate(() => Module.page.firstFrame_ms));
      await context.close();
    }
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  for (const site of sites) {
    console.log(`load ${site.label}: navigation to first frame: median ${median(site.firstFrames).toFixed(0)} ms ` +
                `(${site.firstFrames.map((v) => v.toFixed(0)).join(", ")})`);
    console.log(`load ${site.label}: navigation to the mode prompt waiting for a key: median ` +
                `${median(site.prompts).toFixed(0)} ms (${site.prompts.map((v) => v.toFixed(0)).join(", ")})`);
  }
  if (reference) {
    console.log(`load first frame against the reference: ` +
                `${(median(sites[0].firstFrames) / median(sites[1].firstFrames)).toFixed(2)} times`);
  }

} finally {
  await stop();
  await server.stop();
  if (reference) await reference.stop();
}
