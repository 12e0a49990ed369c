// The player's page in headless Chromium: a whole game by touch alone on a
// phone, the layout, the focus and Tab order, the hidden tab's pause, and
// offline play after one visit. What the canvas shows is compared with the
// headless host's shots of the same clicks.
//
//   node tests/web/player.test.mjs SITE_DIR TESSARO_BINARY
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  canvasPixels, decodePng, firstDifference, pagePointFor, runCases, serve, settle,
} from "./harness.mjs";

const [siteDir, tessaro] = process.argv.slice(2);
if (!siteDir || !tessaro) {
  console.error("usage: node player.test.mjs SITE_DIR TESSARO_BINARY");
  process.exit(2);
}
const kClock = "12:00:00.00";
const kPhone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const kDesktop = { viewport: { width: 1280, height: 800 } };
const kCoins = [[112, 87], [187, 37], [62, 162]];

const work = mkdtempSync(path.join(os.tmpdir(), "tessaro-player-test-"));
let shots = 0;
// The headless host's picture after `lines` (a script without its shot).
function headlessShot(lines, clock = kClock) {
  const shot = path.join(work, `shot-${shots++}.png`);
  const script = path.join(work, `script-${shots}.txt`);
  writeFileSync(script, [...lines, `shot ${shot}`, ""].join("\n"));
  try {
    execFileSync(tessaro, ["--headless", "--clock", clock, "--script", script], { encoding: "utf8" });
  } catch (error) {
    // A script that stops before the game ends exits with 3.
    if (error.status !== 3) throw error;
  }
  return decodePng(readFileSync(shot));
}
function clickLines(mode, coins) {
  return ["settle", `key ${mode}`, "settle", ...coins.flatMap(([x, y]) => [`click ${x} ${y}`, "settle"])];
}

async function state(page) { return page.evaluate(() => Module.page.readState()); }
async function assertCanvas(page, expected, what) {
  const difference = firstDifference(await canvasPixels(page), expected);
  assert.equal(difference, null, `${what}: ${difference}`);
}
async function noHorizontalScroll(page, what) {
  const [scroll, client] = await page.evaluate(() => [document.documentElement.scrollWidth,
                                                      document.documentElement.clientWidth]);
  assert.ok(scroll <= client, `${what}: the page scrolls sideways (${scroll} > ${client})`);
}
function watchProblems(page, server) {
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("request", (request) => {
    if (!request.url().startsWith(server.url) && !request.url().startsWith("data:")) {
      problems.push(`request outside the site: ${request.url()}`);
    }
  });
  return problems;
}

const cases = [];
function test(name, body) { cases.push({ name, body }); }

// A desktop page at the tests' clock, at its mode prompt or, with a mode
// key, at that mode's board.
async function openPage(browser, server, modeKey) {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  if (modeKey) {
    await page.keyboard.press(modeKey);
    await settle(page);
  }
  return { context, page };
}

test("a whole game by touch alone on a phone, then a new board", async ({ browser, server }) => {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const problems = watchProblems(page, server);
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  await page.evaluate(() => { window.sameDocument = true; });
  // The picture as wide as the screen, 4:3, the controls under it.
  const box = await page.locator("#screen").boundingBox();
  assert.equal(box.x, 0);
  assert.equal(box.width, 390);
  assert.ok(Math.abs(box.height - 292.5) < 0.01, `height ${box.height}`);
  const normal = await page.locator("#normal").boundingBox();
  assert.ok(normal.y >= box.y + box.height, "the buttons stand under the picture");
  await noHorizontalScroll(page, "390 px");
  assert.equal(await page.isVisible("#quit"), false);

  await page.tap("#normal");
  await settle(page);
  assert.equal((await state(page)).phase, 2);
  assert.equal(await page.isVisible("#normal"), false);
  assert.match(await page.textContent("#directionText"), /up$/);
  for (const [x, y] of kCoins) {
    const point = await pagePointFor(page, x, y);
    await page.touchscreen.tap(point.x, point.y);
    await settle(page);
  }
  await assertCanvas(page, headlessShot(clickLines(1, kCoins)), "after three taps");
  assert.deepEqual(await page.evaluate(() => Module.page.clicks()), [[4, 3], [7, 1], [2, 6]]);
  const played = await state(page);
  assert.equal(played.clicks, 3);
  assert.match(await page.textContent("#says"), /^Normal play: 3 clicks, \d+ flips, next flip right$/);
  assert.match(await page.textContent("#statusFirst"), /^Normal {2}Clicks 3 {2}Flips \d+ {2}Next →$/);
  assert.equal(await page.title(), "Tessaro - 3 clicks");
  assert.match(await page.textContent("#directionText"), /right$/);
  assert.match(await page.getAttribute("#screen", "aria-label"), /3 clicks/);
  assert.equal(await page.getAttribute("#says", "aria-live"), "polite");

  await page.tap("#quit");
  await settle(page);
  assert.match(await page.evaluate(() => Module.screenText()), /Hit any key!/);
  assert.equal((await state(page)).phase, 3);
  await page.tap("#continue");
  await page.waitForFunction(() => Module.page.ended);
  assert.match(await page.evaluate(() => Module.screenText()), /Tessaro! 2026 Tessaro Project/);
  assert.equal(await page.isVisible("#continue"), false);

  await page.tap("#newBoard");
  await settle(page);
  const fresh = await state(page);
  assert.equal(fresh.phase, 1, "the mode prompt of the new board");
  assert.equal(fresh.clicks, 0);
  assert.equal(await page.evaluate(() => [window.sameDocument, Module.page.games]).then(String), "true,2",
               "a new board without a reload");
  assert.doesNotMatch(await page.textContent("#link"), /#clock=12:00:00\.00$/);
  assert.deepEqual(problems, []);
  await context.close();
});

test("no sideways scrolling at 320 px, and landscape fits the picture beside the controls",
     async ({ browser, server }) => {
  const context = await browser.newContext({ viewport: { width: 320, height: 640 }, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  await noHorizontalScroll(page, "320 px");
  assert.equal((await page.locator("#screen").boundingBox()).width, 320);
  await page.tap("#normal");
  await settle(page);
  await noHorizontalScroll(page, "320 px in play");
  const lines = await page.evaluate(() => [...document.querySelectorAll("#status span[id]")]
    .map((line) => line.getClientRects().length));
  assert.deepEqual(lines, [1, 1], "each status line on one line");
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById("app").classList.contains("beside"));
  const picture = await page.locator("#screen").boundingBox();
  assert.ok(picture.height <= 390 && picture.height >= 300, `landscape picture ${picture.height} px tall`);
  await noHorizontalScroll(page, "844 x 390");
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.waitForFunction(() => document.getElementById("screen").getBoundingClientRect().width === 960);
  await context.close();
});

test("Tab leaves the picture for the buttons and comes back; a click beside it gives the keys back",
     async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server);
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  assert.equal(await focused(), "screen", "the picture has the focus on load");
  const order = [];
  for (let i = 0; i < 8; i++) {
    await page.keyboard.press("Tab");
    order.push(await focused());
  }
  assert.deepEqual(order, ["normal", "hard", "daily", "newBoard", "sameBoard", "helpButton",
                           "statisticsButton", "link"]);
  const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.notEqual(outline, "none", "a visible focus outline");
  for (let i = 0; i < 8; i++) await page.keyboard.press("Shift+Tab");
  assert.equal(await focused(), "screen");

  // A click on the empty page beside the picture, then the mode key.
  await page.keyboard.press("Tab");
  await page.mouse.click(1270, 790);
  await page.waitForFunction(() => document.activeElement.id === "screen");
  await page.keyboard.press("1");
  await settle(page);
  assert.equal((await state(page)).phase, 2, "1 still reaches the game");
  // Keys for the pointer: one coin right and down from where it is, and
  // Space as the button.
  const coin = await pagePointFor(page, 112, 87);
  await page.mouse.move(coin.x, coin.y);
  await settle(page);
  const before = await state(page);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowDown");
  await settle(page);
  const moved = await state(page);
  assert.equal(Math.floor(moved.pointerX / 50), Math.floor(before.pointerX / 50) + 1);
  assert.equal(Math.floor(moved.pointerY / 25), Math.floor(before.pointerY / 25) + 1);
  await page.keyboard.press("Space");
  await settle(page);
  assert.equal((await state(page)).clicks, 1);

  // Copy link puts the board's link on the clipboard.
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.click("#copy");
  await page.waitForFunction(() => document.getElementById("copied").textContent === "Copied");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
               `${server.url}#clock=${kClock}`);
  await context.close();
});

test("F1 shows the help with the clock stopped, any key closes it; N and R at the closing notice",
     async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server);
  await page.keyboard.press("F1");
  assert.equal(await page.evaluate(() => document.getElementById("help").open), true);
  // The help lists every key of the program's table that the page has, and
  // the buttons name their keys from it.
  const listed = await page.evaluate(() => {
    const shown = Array.from(document.querySelectorAll("#helpKeys dt"), (term) =>
      term.textContent + ": " + term.nextElementSibling.textContent);
    return TessaroFacts.keys.filter((row) => !shown.includes(row.names + ": " + row.what))
      .map((row) => row.names);
  });
  assert.deepEqual(listed, [], "keys of the table missing from the help");
  assert.equal(await page.evaluate(() => document.getElementById("helpButton").textContent), "Help (F1)");
  // The clock the host follows.
  const clock = () => page.evaluate(() => Module.page.now());
  const stopped = await clock();
  await page.waitForTimeout(600);
  assert.equal(await clock(), stopped, "the clock stands still under the help");
  await page.keyboard.press("1");
  assert.equal(await page.evaluate(() => document.getElementById("help").open), false);
  assert.equal((await state(page)).phase, 1, "the key that closed the help did not reach the game");
  await page.waitForFunction((t) => Module.page.now() > t + 100, stopped);
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");

  // F3 in the middle of a flip: the same board again, from the start.
  await page.keyboard.press("1");
  await settle(page);
  const coin = await pagePointFor(page, 112, 87);
  await page.mouse.click(coin.x, coin.y);
  await page.waitForFunction(() => Module.page.readState().clicks === 1);
  await page.keyboard.press("F3");
  await settle(page);
  const again = await state(page);
  assert.deepEqual([again.phase, again.clicks, again.clock_cs], [1, 0, 12 * 3600 * 100]);
  assert.equal(await page.evaluate(() => Module.page.games), 2);

  await page.keyboard.press("0");
  await settle(page);
  assert.equal((await state(page)).mode, 0);
  await page.keyboard.press("Escape");
  await settle(page);
  await page.keyboard.press("x");
  await page.waitForFunction(() => Module.page.ended);
  await page.keyboard.press("x");
  assert.equal(await page.evaluate(() => Module.page.ended), true, "another key leaves the notice");
  await page.keyboard.press("r");
  await settle(page);
  assert.equal((await state(page)).clock_cs, 12 * 3600 * 100, "R: the same board");
  await page.keyboard.press("1");
  await settle(page);
  await page.keyboard.press("Escape");
  await settle(page);
  await page.keyboard.press("x");
  await page.waitForFunction(() => Module.page.ended);
  await page.keyboard.press("n");
  await settle(page);
  assert.notEqual((await state(page)).clock_cs, 12 * 3600 * 100, "N: a new board");
  assert.equal(await page.evaluate(() => Module.page.games), 4);
  await context.close();
});

// The page's keys come from the program's key table (TessaroFacts.browserKeys):
// each browser key it names reaches the session as its player key; the keys
// with Ctrl or Alt the page reads itself, and the rest are the game's.
test("each key the key table names for the browser reaches the session as its player key",
     async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server);
  const pressed = await page.evaluate(() => {
    const heard = [];
    const real = Module._tessaro_press;
    // The session hears the key and says the page has nothing to do.
    Module._tessaro_press = (playerKey) => {
      heard.push(playerKey);
      return TessaroFacts.KeyAction.togglePlain;
    };
    const canvas = document.getElementById("screen");
    const keyOf = (init) => {
      heard.length = 0;
      canvas.dispatchEvent(new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init }));
      return heard.length === 1 ? heard[0] : `${heard.length} presses`;
    };
    const named = Object.entries(TessaroFacts.browserKeys).map(([key, playerKey]) =>
      [key, keyOf({ key }), playerKey]);
    const K = TessaroFacts.PlayerKey;
    const own = [
      ["Alt+Enter", keyOf({ key: "Enter", altKey: true }), K.fullScreen],
      ["Ctrl+Z", keyOf({ key: "z", ctrlKey: true }), K.undo],
      ["Ctrl+Shift+Z", keyOf({ key: "Z", ctrlKey: true, shiftKey: true }), K.redo],
      ["Ctrl+Y", keyOf({ key: "y", ctrlKey: true }), K.redo],
      ["Ctrl+H", keyOf({ key: "h", ctrlKey: true }), K.other],
      ["Alt+F4", keyOf({ key: "F4", altKey: true }), K.other],
      ["Ctrl+F4", keyOf({ key: "F4", ctrlKey: true }), K.other],
      ["x", keyOf({ key: "x" }), K.other],
      ["F12", keyOf({ key: "F12" }), K.other],
    ];
    Module._tessaro_press = real;
    return [...named, ...own];
  });
  assert.ok(pressed.length > 20, `the table names the page's keys: ${JSON.stringify(pressed)}`);
  for (const [key, heard, wanted] of pressed) assert.equal(heard, wanted, `key ${JSON.stringify(key)}`);
  for (const key of ["F1", "?", "ArrowUp", " ", "Enter", "h", "H", "u", "c", "F4"]) {
    assert.ok(pressed.some(([name]) => name === key), `the table names ${JSON.stringify(key)}`);
  }
  await context.close();
});

// Waits until the help is open or closed: the page answers a key at its
// next poll, not at once.
async function helpIs(page, open) {
  await page.waitForFunction((wanted) => document.getElementById("help").open === wanted, open,
                             { timeout: 20000 }).catch((error) => {
    throw new Error(`the help is not ${open ? "open" : "closed"}: ${error.message}`);
  });
}

test("the Help button's help is closed by a key the game never sees; a game left for another board is kept as left",
     async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server);
  await page.click("#helpButton");
  await helpIs(page, true);
  await page.keyboard.press("1");
  await helpIs(page, false);
  await settle(page);
  assert.equal((await state(page)).phase, 1, "the key that closed the help did not reach the game");
  // The help's own Close button, then F1 again at once, before the dialog's
  // close event: the session knows it closed.
  await page.keyboard.press("F1");
  await helpIs(page, true);
  await page.evaluate(() => {
    document.querySelector("#help button[type=submit]").click();
    document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key: "F1", bubbles: true,
                                                                         cancelable: true }));
  });
  await helpIs(page, true);
  // A key typed at once after the one that closes the help reaches the game,
  // before the browser gets round to the dialog's close event.
  await page.evaluate(() => {
    for (const key of ["x", "1"]) {
      document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true,
                                                                          cancelable: true }));
    }
  });
  await helpIs(page, false);
  await page.waitForFunction(() => Module.page.readState().phase === 2, null, { timeout: 20000 });
  await settle(page);
  const point = await pagePointFor(page, 112, 87);
  await page.mouse.click(point.x, point.y);
  await page.waitForFunction(() => Module.page.readState().clicks === 1, null, { timeout: 20000 });
  await settle(page);
  await page.keyboard.press("F2");
  // The page may still say it waits from before it read F2: the new board's
  // prompt, with the game left kept, is what F2 is seen by.
  await page.waitForFunction(() => localStorage.getItem("tessaro.results") !== null, null,
                             { timeout: 20000 });
  await settle(page);
  const lines = (await page.evaluate(() => localStorage.getItem("tessaro.results"))).trimEnd().split("\n");
  assert.match(lines[lines.length - 1],
               /^\d{4}-\d\d-\d\d\t12:00:00\.00\tnormal\tleft\t1\t\d+\t0\t(\d+|-)\t0\t0$/);
  assert.equal((await state(page)).phase, 1, "the new board stops at the mode prompt");
  await context.close();
});

// A keydown as the browser sends a held key's: true when the page left it
// to the browser.
function sendKey(page, key, repeat) {
  return page.evaluate(([key, repeat]) => document.activeElement.dispatchEvent(
    new KeyboardEvent("keydown", { key, repeat, bubbles: true, cancelable: true })), [key, repeat]);
}

test("the help stays up for a held key's repeats, a modifier alone and full screen; a held F3 is one board again",
     async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server, "1");
  await page.keyboard.press("F1");
  await helpIs(page, true);
  for (const [key, repeat] of [["F1", true], ["Shift", false], ["Control", false], ["x", true]]) {
    await sendKey(page, key, repeat);
    assert.equal(await page.evaluate(() => document.getElementById("help").open), true,
                 `${key}${repeat ? " held" : " alone"} closed the help`);
  }
  // Full screen keeps the help up, over the picture.
  const fullScreen = () => page.evaluate(() => {
    const help = document.getElementById("help");
    const box = help.getBoundingClientRect();
    const top = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
    return [document.fullscreenElement?.id ?? null, help.open, help.contains(top)];
  });
  await page.keyboard.press("F11");
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.deepEqual(await fullScreen(), ["app", true, true], "F11 under the help");
  await page.keyboard.press("F11");
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.deepEqual(await fullScreen(), [null, true, true], "F11 again under the help");
  await page.keyboard.press("x");
  await helpIs(page, false);
  await settle(page);
  assert.equal((await state(page)).phase, 2, "the key that closed the help did not reach the game");

  // The first F3 asks for the board again; its repeats are the page's too
  // (no find bar), and ask for nothing more.
  const games = await page.evaluate(() => Module.page.games);
  assert.equal(await sendKey(page, "F3", false), false, "F3 is the page's");
  for (let k = 0; k < 4; k++) assert.equal(await sendKey(page, "F3", true), false, "F3 held is the page's");
  await settle(page);
  await page.waitForTimeout(300);
  await settle(page);
  assert.equal(await page.evaluate(() => Module.page.games), games + 1, "one board again");
  assert.equal((await state(page)).phase, 1, "at its mode prompt");
  await context.close();
});

test("a hidden tab stops the emulated clock; the game goes on where it was", async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server, "1");
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    Object.defineProperty(document, "visibilityState", { configurable: true,
                                                         get: () => (value ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  // Hidden in the middle of a flip.
  const point = await pagePointFor(page, 112, 87);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.mouse.up();
  await page.waitForFunction(() => Module.page.readState().flips === 0 &&
                                   Module.page.readState().clicks === 1);
  await setHidden(true);
  // A tick that fell due before the tab was hidden may still be taken by a
  // timer already running; give it time, then count.
  await page.waitForTimeout(200);
  const hidden = await page.evaluate(() => [Module.page.readState().ticks, Module.page.frames]);
  await page.waitForTimeout(1500);
  const after = await page.evaluate(() => [Module.page.readState().ticks, Module.page.frames,
                                           Module.page.timerWakeups]);
  assert.equal(after[0], hidden[0], "no tick while hidden");
  assert.equal(after[1], hidden[1], "no frame while hidden");
  await setHidden(false);
  await settle(page);
  await assertCanvas(page, headlessShot(clickLines(1, [[112, 87]])), "the flip finished after the pause");
  await context.close();
});

test("after one visit the page loads and plays with the server gone", async ({ browser }) => {
  const server = await serve(siteDir);
  try {
    const context = await browser.newContext(kDesktop);
    const page = await context.newPage();
    await page.goto(`${server.url}#clock=${kClock}`);
    await settle(page);
    assert.equal(await page.evaluate(() => document.querySelector("link[rel=manifest]").href),
                 `${server.url}manifest.webmanifest`);
    const manifest = await (await fetch(`${server.url}manifest.webmanifest`)).json();
    assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ["192x192", "512x512"]);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The whole version: its files and "./".
    const { version, files } = JSON.parse(readFileSync(path.join(siteDir, "version.json"), "utf8"));
    await page.waitForFunction(async ([name, count]) => (await caches.has(name)) &&
                                 (await (await caches.open(name)).keys()).length === count,
                               [`tessaro-${version}`, Object.keys(files).length + 1],
                               { timeout: 20000, polling: 100 });
    await server.stop();
    await page.reload();
    await settle(page);
    await page.keyboard.press("1");
    await settle(page);
    const point = await pagePointFor(page, 112, 87);
    await page.mouse.click(point.x, point.y);
    await settle(page);
    await assertCanvas(page, headlessShot(clickLines(1, [[112, 87]])), "offline");
    // The solver's worker comes from the copy too.
    await page.waitForFunction(() => Module.page.game.par >= 0 && !Module.page.game.improving, null, { timeout: 30000 });
    await context.close();
  } finally {
    await server.stop();
  }
});

test("par when the solver has it, and a hint moves the pointer without holding up the game",
     async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server, "1");
  // The par's search runs in its worker while the page goes on drawing.
  const framesBefore = await page.evaluate(() => Module.page.frames);
  const point = await pagePointFor(page, 112, 87);
  await page.mouse.click(point.x, point.y);
  await settle(page);
  assert.ok(await page.evaluate(() => Module.page.frames) > framesBefore);
  await page.waitForFunction(() => Module.page.game.par >= 0 && !Module.page.game.improving, null, { timeout: 90000 });
  assert.match(await page.textContent("#statusSecond"), /^Par \d+ {1,2}Best -/);
  await page.keyboard.press("h");
  await page.waitForFunction(() => Module.page.game.hints === 1, null, { timeout: 60000 });
  await settle(page);
  const hinted = await state(page);
  assert.equal(hinted.pointerX % 50, 24, "the pointer on the middle of a coin");
  assert.equal(hinted.pointerY % 25, 12);
  assert.match(await page.textContent("#statusSecond"), /Hints 1/);
  // The hint's cell is a click of the shortest game the solver knows: the
  // solver still finds a game from there.
  await page.keyboard.press("Space");
  await settle(page);
  assert.equal((await state(page)).clicks, 2);
  await context.close();
});

test("hints follow the solver's shortest game, and the hinted cell is marked over the picture",
     async ({ browser, server }) => {
  const clock = "09:30:00.00";
  const solution = path.join(work, "won.script");
  execFileSync(tessaro, ["--solve", "normal", "--clock", clock, "--solution", solution]);
  const cells = readFileSync(solution, "utf8").split("\n").filter((line) => line.startsWith("click "))
    .map((line) => line.split(" ").slice(1).map(Number)).map(([x, y]) => [Math.floor(x / 25), Math.floor(y / 25)]);
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  await page.goto(`${server.url}#clock=${clock}`);
  await settle(page);
  await page.keyboard.press("1");
  await settle(page);
  for (let k = 0; k < 4; k++) {
    await page.keyboard.press("h");
    await page.waitForFunction((n) => Module.page.game.hints === n, k + 1, { timeout: 30000 });
    await settle(page);
    const hinted = await state(page);
    const [column, row] = cells[k];
    assert.deepEqual([Math.floor(hinted.pointerX / 50), Math.floor(hinted.pointerY / 25)], [column, row],
                     `hint ${k + 1} is the solver's click ${k + 1}`);
    // The mark lies over the cell, outside the game's screen: the canvas
    // is the game's picture alone.
    const [mark, screen] = await page.evaluate(() => [document.getElementById("hintMark"),
      document.getElementById("screen")].map((e) => (e.hidden ? null : e.getBoundingClientRect())));
    assert.ok(mark, `hint ${k + 1}: no mark`);
    assert.ok(Math.abs(mark.left - (screen.left + column * 25 * screen.width / 320)) < 1);
    assert.ok(Math.abs(mark.top - (screen.top + row * 25 * screen.height / 200)) < 1);
    await page.keyboard.press("Space");
    await page.waitForFunction((n) => Module.page.readState().clicks === n, k + 1);
    await settle(page);
    assert.ok(await page.evaluate(() => document.getElementById("hintMark").hidden),
              "the mark goes once the game takes the click");
  }
  await context.close();
});

test("a click off the par's game leaves the hint worker idle, and a hint from there is still answered",
     async ({ browser, server }) => {
  const solution = path.join(work, "par.script");
  execFileSync(tessaro, ["--solve", "normal", "--clock", kClock, "--solution", solution]);
  const first = readFileSync(solution, "utf8").split("\n").find((line) => line.startsWith("click "))
    .split(" ").slice(1).map((v) => Math.floor(Number(v) / 25));
  const own = [0, 1, 2].map((column) => [column, 7]).find(([c, r]) => c !== first[0] || r !== first[1]);
  const { context, page } = await openPage(browser, server, "1");
  const point = await pagePointFor(page, own[0] * 25 + 12, own[1] * 25 + 12);
  await page.mouse.click(point.x, point.y);
  await settle(page);
  await page.waitForFunction(() => Module.page.game.par >= 0 && !Module.page.game.improving, null,
                             { timeout: 90000 });
  // The position after the click was asked ahead; its hint, once given, is
  // the worker's last answer.
  await page.keyboard.press("h");
  await page.waitForFunction(() => Module.page.game.hints === 1, null, { timeout: 60000 });
  // Off the par's game the hint is a quick search from the position; the
  // par's own search, made once by the par's workers, is never made again
  // by the hint's worker, which would keep a core busy for many seconds.
  assert.equal(await page.evaluate(() => Module.page.hintParSearches), 0,
               "the hint's worker searched for the par itself");
  await context.close();
});

test("a new board while the par is sought gets its own par, and its hints the par's game", async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server, "1");
  // The par's workers are still at the first board's searches.
  await page.keyboard.press("F2");
  await page.waitForFunction(() => Module.page.readState().phase === 1, null, { timeout: 20000 });
  await settle(page);
  await page.keyboard.press("1");
  await settle(page);
  await page.waitForFunction(() => Module.page.game.par >= 0 && !Module.page.game.improving, null,
                             { timeout: 90000 });
  await page.keyboard.press("h");
  await page.waitForFunction(() => Module.page.game.hints === 1, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => Module.page.hintParSearches), 0);
  await context.close();
});

test("a damaged results value is replaced; a finished game is kept and its board's best shown",
     async ({ browser, server }) => {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  const problems = watchProblems(page, server);
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  const kept = "2026-12-20\t12:00:00.00\tnormal\twin\t140\t900\t2\t128";
  await page.evaluate((line) => localStorage.setItem("tessaro.results",
    `{"not": "ours"}\n${line}\n2026-13-40\tgarbage\n\u0000\ufffd`), kept);
  await page.reload();
  await settle(page);
  // Kept in the form of version 3: no undos, and not a daily game.
  const header = "# tessaro results 3\ndate\tclock\tmode\toutcome\tclicks\tflips\thints\tpar\tundos\tdaily";
  assert.equal(await page.evaluate(() => localStorage.getItem("tessaro.results")), `${header}\n${kept}\t0\t0\n`);
  await page.keyboard.press("1");
  await settle(page);
  assert.match(await page.textContent("#statusSecond"), /Best 140/);
  const point = await pagePointFor(page, 112, 87);
  await page.mouse.click(point.x, point.y);
  await settle(page);
  await page.keyboard.press("Escape");
  await settle(page);
  // The quit waits while U may take the Escape back, and is kept as the
  // page goes; the game then is no longer kept to continue.
  const results = async () => (await page.evaluate(() => localStorage.getItem("tessaro.results"))).trimEnd().split("\n");
  assert.equal((await results()).length, 3, "kept at the closing notice");
  await page.reload();
  await settle(page);
  const lines = await results();
  assert.equal(lines.length, 4);
  assert.match(lines[3], /^\d{4}-\d\d-\d\d\t12:00:00\.00\tnormal\tquit\t1\t\d+\t0\t(\d+|-)\t0\t0$/);
  assert.equal(await page.evaluate(() => localStorage.getItem("tessaro.game")), null, "a game quit is still kept");
  // A value that is not text at all for this page: the page still plays.
  await page.evaluate(() => localStorage.setItem("tessaro.results", "\ud800".repeat(3)));
  await page.reload();
  await settle(page);
  assert.equal(await page.evaluate(() => localStorage.getItem("tessaro.results")), `${header}\n`);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a replay link plays its clicks in real time and ends on the headless replay's picture",
     async ({ browser, server }) => {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const problems = watchProblems(page, server);
  const cells = [[4, 3], [7, 1], [2, 6], [11, 0], [0, 7]];
  const moves = cells.map(([c, r]) => "abcdefghijkl"[c] + (r + 1)).join("");
  await page.goto(`${server.url}#clock=12:34:56.78&mode=hard&moves=${moves}`);
  await page.waitForFunction(() => /replay is over/.test(document.getElementById("note").textContent),
                             null, { timeout: 30000 });
  await settle(page);
  const expected = headlessShot(clickLines(0, cells.map(([c, r]) => [c * 25 + 12, r * 25 + 12])),
                                "12:34:56.78");
  await assertCanvas(page, expected, "the replay's last picture");
  assert.deepEqual(await page.evaluate(() => Module.page.clicks()), cells);
  // The player goes on from there.
  const point = await pagePointFor(page, 112, 87);
  await page.touchscreen.tap(point.x, point.y);
  await settle(page);
  assert.equal((await state(page)).clicks, 6);
  // The game's link is the compact one (six clicks in 13 characters), and
  // replays the same six clicks.
  const fragment = await page.evaluate(() => UTF8ToString(Module._tessaro_replay_fragment()));
  assert.match(fragment, /^#g=[A-Za-z0-9_-]{13}$/);
  const again = await context.newPage();
  await again.goto(`${server.url}${fragment}`);
  await again.waitForFunction(() => /replay is over/.test(document.getElementById("note").textContent),
                              null, { timeout: 30000 });
  assert.deepEqual(await again.evaluate(() => Module.page.clicks()), [...cells, [4, 3]]);
  assert.equal((await state(again)).clock_cs, 4529678);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a malformed link or a damaged stored result is refused, says what is wrong, plays nothing",
     async ({ browser, server }) => {
  const context = await browser.newContext(kPhone);
  const links = [
    // What is wrong, the board dealt (the link's, or one at the local time).
    ["#clock=12:34:56.78&mode=hard&moves=e4h", /moves "e4h" are an odd number of characters/, true],
    ["#clock=12:34:56.78&mode=hard&moves=e4z9", /move 2 \("z9"\) is not a cell/, true],
    ["#clock=12:34:56.78&mode=hard&moves=e4%21!", /move 2 \("!!"\) is not a cell/, true],
    ["#clock=12:34:56.78&mode=normal", /names no moves/, true],
    ["#clock=12:34:56.78%00%00garbage", /the clock "12:34:56.78%00%00garbage" is not HH:MM:SS\.CC/, false],
    ["#g=IPWAI1QA5", /does not match its check/, false],
  ];
  for (const [fragment, fault, linkBoard] of links) {
    const page = await context.newPage();
    await page.goto(`${server.url}${fragment}`);
    await settle(page);
    const note = await page.textContent("#note");
    assert.match(note, fault, fragment);
    assert.ok(await page.isVisible("#note"), `${fragment}: the note is shown`);
    if (linkBoard) {
      assert.match(note, /^This link's game is not replayed: .*\. Its board is dealt\.$/, fragment);
      assert.equal((await state(page)).clock_cs, 4529678, fragment);
    } else {
      assert.match(note, /^This link is not read: .*\. This board is dealt at the local time\.$/, fragment);
    }
    // Nothing is played: the mode prompt waits for the player.
    await page.waitForTimeout(700);
    await settle(page);
    assert.deepEqual([(await state(page)).phase, await page.evaluate(() => Module.page.replay.active)],
                     [1, false], fragment);
    await page.close();
  }

  // A stored result with counts no game shows is not a result: it is set
  // aside, said so, and not the board's best.
  const page = await context.newPage();
  const problems = watchProblems(page, server);
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  const wrapped = "2026-12-20\t12:00:00.00\tnormal\twin\t40\t-3\t0\t-";
  const kept = "2026-12-20\t12:00:00.00\tnormal\twin\t140\t900\t2\t128";
  await page.evaluate(([a, b]) => localStorage.setItem("tessaro.results", `${a}\n${b}\n`), [wrapped, kept]);
  await page.reload();
  await settle(page);
  assert.match(await page.textContent("#keptNote"), /a line that is not a result \(the first is line 1: "2026-12-20\t12:00:00\.00\tnormal\twin\t40\t-3/);
  assert.equal(await page.evaluate(() => localStorage.getItem("tessaro.results.aside")), `${wrapped}\n`);
  await page.tap("#normal");
  await settle(page);
  assert.match(await page.textContent("#statusSecond"), /Best 140/);
  assert.deepEqual(problems, []);
  await context.close();
});

// ---- Undo, redo and the game kept to continue: each picture the page
// shows after a game is played again from its log is the headless shot of
// the game that log holds.
const kUndoCoins = [[112, 87], [187, 37], [62, 162]];
async function clickCoin(page, [x, y]) {
  const point = await pagePointFor(page, x, y);
  await page.mouse.click(point.x, point.y);
  await settle(page);
}
// Waits until the game played again has `clicks` clicks and waits for the
// player.
async function clicksAre(page, clicks, what) {
  await page.waitForFunction((n) => Module.page.readState().clicks === n && Module.page.waiting,
                             clicks, { timeout: 20000 }).catch((error) => {
    throw new Error(`${what}: not ${clicks} clicks: ${error.message}`);
  });
  await settle(page);
}
// The headless picture after the first `kept` clicks of `coins` with the
// pointer moved on to the next one's coin, where an undo leaves it.
function shotAfterUndo(mode, coins, kept) {
  const next = coins[kept];
  return headlessShot([...clickLines(mode, coins.slice(0, kept)),
                       ...(next ? [`move ${next[0]} ${next[1]}`, "settle"] : [])]);
}
async function undoButtons(page) {
  return page.evaluate(() => ["undo", "redo"].map((id) => {
    const button = document.getElementById(id);
    return button.hidden ? "hidden" : button.disabled ? "off" : "on";
  }));
}

for (const [mode, name] of [[1, "normal"], [0, "hard"]]) {
  test(`in ${name} play U, Ctrl+Z and the Undo button take clicks back to the first, as headless plays the shorter game`,
       async ({ browser, server }) => {
    const context = await browser.newContext(kDesktop);
    const page = await context.newPage();
    const problems = watchProblems(page, server);
    await page.goto(`${server.url}#clock=${kClock}`);
    await settle(page);
    assert.deepEqual(await undoButtons(page), ["hidden", "hidden"], "at the mode prompt");
    await page.keyboard.press(String(mode));
    await settle(page);
    assert.deepEqual(await undoButtons(page), ["off", "off"], "before the first click");
    for (const coin of kUndoCoins) await clickCoin(page, coin);
    assert.deepEqual(await undoButtons(page), ["on", "off"]);
    const takeBack = [["u", () => page.keyboard.press("u")],
                      ["the Undo button", () => page.click("#undo")],
                      ["Ctrl+Z", () => page.keyboard.press("Control+z")]];
    for (let k = 0; k < takeBack.length; k++) {
      const [how, act] = takeBack[k];
      await act();
      const left = kUndoCoins.length - 1 - k;
      await clicksAre(page, left, how);
      await assertCanvas(page, shotAfterUndo(mode, kUndoCoins, left), `${how}: ${left} clicks left`);
      assert.equal((await state(page)).clicks, left);
      assert.equal(await page.evaluate(() => document.activeElement.id), "screen", `${how}: the keys still play`);
    }
    assert.deepEqual(await undoButtons(page), ["off", "on"], "nothing left to take back");
    await page.keyboard.press("u");
    await settle(page);
    assert.equal((await state(page)).clicks, 0, "no undo before the first click");
    assert.match(await page.textContent("#undo"), /^Undo \(U\)$/);
    assert.match(await page.textContent("#redo"), /^Redo \(R\)$/);
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test("undo, redo by R, Ctrl+Y, Ctrl+Shift+Z and the button; a new click ends the redo chain",
     async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server, "1");
  for (const coin of kUndoCoins) await clickCoin(page, coin);
  for (let left = 2; left >= 0; left--) {
    await page.keyboard.press("u");
    await clicksAre(page, left, "undo");
  }
  const again = [["Ctrl+Y", () => page.keyboard.press("Control+y")],
                 ["Ctrl+Shift+Z", () => page.keyboard.press("Control+Shift+Z")],
                 ["the Redo button", () => page.click("#redo")]];
  for (let k = 0; k < again.length; k++) {
    const [how, act] = again[k];
    await act();
    await clicksAre(page, k + 1, how);
    await assertCanvas(page, shotAfterUndo(1, kUndoCoins, k + 1), `${how}: ${k + 1} clicks`);
  }
  assert.deepEqual(await undoButtons(page), ["on", "off"], "all made again");
  await page.keyboard.press("u");
  await page.keyboard.press("u");
  await clicksAre(page, 1, "two undos");
  await page.keyboard.press("r");
  await clicksAre(page, 2, "R");
  assert.deepEqual(await undoButtons(page), ["on", "on"]);
  // Another click than the one taken back: nothing is left to redo.
  const other = [37, 137];
  await clickCoin(page, other);
  assert.deepEqual(await undoButtons(page), ["on", "off"], "after a new click");
  await page.keyboard.press("r");
  await settle(page);
  assert.equal((await state(page)).clicks, 3);
  const played = [...kUndoCoins.slice(0, 2), other];
  await assertCanvas(page, headlessShot(clickLines(1, played)), "R after a new click does nothing");
  assert.deepEqual(await page.evaluate(() => Module.page.clicks()), [[4, 3], [7, 1], [1, 5]]);
  // A click made while the last one's flip is drawn (twelve coins, more
  // than a second), taken back.
  const [x, y] = [[12, 187], [237, 12]];
  await page.mouse.click(...Object.values(await pagePointFor(page, ...x)));
  await page.waitForFunction(() => Module.page.readState().clicks === 4);
  assert.equal((await state(page)).pointerShown, 0, "the flip is drawn");
  await page.mouse.click(...Object.values(await pagePointFor(page, ...y)));
  await page.waitForFunction(() => Module.page.readState().clicks === 5 && Module.page.waiting, null,
                             { timeout: 20000 });
  await page.keyboard.press("u");
  await clicksAre(page, 4, "undo of a click made during a flip");
  await assertCanvas(page, headlessShot([...clickLines(1, [...played, x]), `move ${y[0]} ${y[1]}`, "settle"]),
                     "undo of a click made during a flip");
  await context.close();
});

test("a reload mid-game offers it; C or the button continues it as it was; U or Undo after Escape brings it back",
     async ({ browser, server }) => {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const problems = watchProblems(page, server);
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  assert.equal(await page.isVisible("#resume"), false, "nothing kept to continue");
  await page.tap("#hard");
  await settle(page);
  for (const [x, y] of kUndoCoins.slice(0, 2)) {
    const point = await pagePointFor(page, x, y);
    await page.touchscreen.tap(point.x, point.y);
    await settle(page);
  }
  const before = await canvasPixels(page);
  assert.match(await page.evaluate(() => localStorage.getItem("tessaro.game")),
               /^# tessaro unfinished game 1\n/);
  const continues = [["the Continue button", () => page.tap("#resume")],
                     ["C", () => page.keyboard.press("c")]];
  for (const [how, act] of continues) {
    await page.reload();
    await settle(page);
    assert.equal(await page.isVisible("#resume"), true, `${how}: offered`);
    assert.equal(await page.textContent("#offer"), "12:00:00.00, 2 clicks");
    await act();
    await clicksAre(page, 2, how);
    assert.equal(firstDifference(await canvasPixels(page), before), null, `${how}: as before the reload`);
    assert.equal((await state(page)).mode, 0);
    assert.equal(await page.isVisible("#resume"), false, `${how}: the offer is gone`);
  }
  // Escape ends it, but U at the closing notice takes the Escape back: the
  // game stays kept meanwhile, and the Escape costs no result, not even
  // when the page goes after it.
  const results = async () => (await page.evaluate(() => localStorage.getItem("tessaro.results"))) ?? "";
  await page.tap("#quit");
  await settle(page);
  await page.tap("#continue");
  await page.waitForFunction(() => Module.page.ended);
  assert.notEqual(await page.evaluate(() => localStorage.getItem("tessaro.game")), null,
                  "not kept at the closing notice");
  await page.keyboard.press("u");
  await clicksAre(page, 2, "U at the closing notice");
  assert.equal(await page.evaluate(() => Module.page.ended), false);
  assert.equal(firstDifference(await canvasPixels(page), before), null, "the game back as before Escape");
  assert.notEqual(await page.evaluate(() => localStorage.getItem("tessaro.game")), null, "kept again");
  // A finger has the Undo button there for it.
  await page.tap("#quit");
  await settle(page);
  await page.tap("#continue");
  await page.waitForFunction(() => Module.page.ended);
  await page.waitForSelector("#undo:not([disabled])", { state: "visible" });
  await page.tap("#undo");
  await clicksAre(page, 2, "the Undo button at the closing notice");
  assert.equal(await page.evaluate(() => Module.page.ended), false);
  assert.equal(firstDifference(await canvasPixels(page), before), null, "the game back by the button");
  // Another key than C starts anew: a new game's click takes its place.
  await page.reload();
  await settle(page);
  assert.doesNotMatch(await results(), /\tquit\t/, "the Escape taken back is kept as a result");
  await page.keyboard.press("1");
  await settle(page);
  assert.equal(await page.isVisible("#resume"), false, "any other key starts anew");
  assert.equal((await state(page)).clicks, 0);
  await page.keyboard.press("c");
  await settle(page);
  assert.deepEqual([(await state(page)).clicks, (await state(page)).mode], [0, 1], "C no longer continues");
  assert.deepEqual(problems, []);
  await context.close();
});

// The FNV-1a check a kept game ends with, over every byte before its line.
function withCheck(text) {
  const body = text.slice(0, text.lastIndexOf("check "));
  let hash = 0xcbf29ce484222325n;
  for (const byte of Buffer.from(body, "utf8")) {
    hash = ((hash ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
  }
  return `${body}check ${hash.toString(16).padStart(16, "0")}\n`;
}

test("a kept game damaged, of another version or dealing another board is refused with a note, never played",
     async ({ browser, server }) => {
  const { context, page } = await openPage(browser, server, "1");
  await clickCoin(page, kUndoCoins[0]);
  const kept = await page.evaluate(() => localStorage.getItem("tessaro.game"));
  const cases = [
    // How the text is changed, the note, and whether it is offered first
    // (the board is seen only as the game is played again).
    ["damaged", kept.replace(/^clock (\d+)/m, (line, clock) => `clock ${Number(clock) + 1}`),
     /Not continued: it is damaged\./, false],
    ["torn", kept.slice(0, kept.length - 10), /Not continued: it is damaged\./, false],
    ["another version", withCheck(kept.replace(/^version .*$/m, "version 0.0.1")),
     /Not continued: it is kept by Tessaro 0\.0\.1\./, false],
    ["another board", withCheck(kept.replace(/^board (\d)/m, (line, c) => `board ${(Number(c) + 1) % 7}`)),
     /Not continued: its board deals otherwise\./, true],
  ];
  for (const [what, text, note, offered] of cases) {
    await page.evaluate((value) => localStorage.setItem("tessaro.game", value), text);
    await page.reload();
    await settle(page);
    assert.equal(await page.isVisible("#resume"), offered, `${what}: offered`);
    if (offered) {
      await page.keyboard.press("c");
      await page.waitForFunction(() => /Not continued/.test(document.getElementById("note").textContent),
                                 null, { timeout: 20000 });
      await settle(page);
    }
    assert.match(await page.textContent("#note"), note, what);
    assert.ok(await page.isVisible("#note"), `${what}: the note is shown`);
    assert.equal(await page.evaluate(() => localStorage.getItem("tessaro.game")), null, `${what}: forgotten`);
    const now = await state(page);
    assert.deepEqual([now.phase, now.clicks], [1, 0], `${what}: the mode prompt of a new game`);
  }
  await context.close();
});

const server = await serve(siteDir);
await runCases(cases, server, () => rmSync(work, { recursive: true, force: true }));
