// The page on a phone and beside a keyboard: taps made while the game is
// busy become its next clicks, Continue is held until the game reads it, a
// finger aims before it clicks, the focus mark stays off the picture, and the
// text around the picture stays readable at every width.
//
//   node tests/web/phone.test.mjs SITE_DIR TESSARO_BINARY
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
  console.error("usage: node phone.test.mjs SITE_DIR TESSARO_BINARY");
  process.exit(2);
}
const kClock = "12:00:00.00";
const kPhones = [
  { name: "390 x 844", viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 },
  { name: "320 x 568", viewport: { width: 320, height: 568 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 },
];
const kDesktop = { viewport: { width: 1366, height: 768 } };

const work = mkdtempSync(path.join(os.tmpdir(), "tessaro-phone-test-"));
let runs = 0;
function headless(args) {
  try {
    return execFileSync(tessaro, args, { encoding: "utf8" });
  } catch (error) {
    // A script that stops before the game ends exits with 3.
    if (error.status !== 3) throw error;
    return error.stdout;
  }
}
function headlessShot(lines) {
  const shot = path.join(work, `shot-${runs++}.png`);
  const script = path.join(work, `script-${runs}.txt`);
  writeFileSync(script, [...lines, `shot ${shot}`, ""].join("\n"));
  headless(["--headless", "--clock", kClock, "--script", script]);
  return decodePng(readFileSync(shot));
}
const middle = ([column, row]) => [column * 25 + 12, row * 25 + 12];
function clickLines(cells) {
  return ["settle", "key 1", "settle", ...cells.flatMap((cell) => [`click ${middle(cell).join(" ")}`, "settle"])];
}
async function state(page) { return page.evaluate(() => Module.page.readState()); }
async function startPlay(browser, options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  await page.tap("#normal");
  await settle(page);
  return { context, page, problems };
}
async function tapCells(page, cells) {
  for (const cell of cells) {
    const point = await pagePointFor(page, ...middle(cell));
    await page.touchscreen.tap(point.x, point.y);
  }
}
// A finger put down, slid and lifted, through the browser's own touch events.
async function finger(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, point) => session.send("Input.dispatchTouchEvent",
    { type, touchPoints: point ? [{ x: point.x, y: point.y }] : [] });
  return {
    down: (point) => send("touchStart", point),
    slide: (point) => send("touchMove", point),
    lift: () => send("touchEnd", null),
  };
}

const cases = [];
function test(name, body) { cases.push({ name, body }); }

for (const phone of kPhones) {
  test(`${phone.name}: taps made during the flips are held and become the next clicks`,
       async ({ browser }) => {
    const { context, page, problems } = await startPlay(browser, phone);
    const cells = [[4, 3], [7, 1], [2, 6], [10, 2], [5, 5], [0, 0], [11, 7], [3, 4], [9, 6], [1, 2]];
    const started = Date.now();
    await tapCells(page, cells);
    assert.ok(Date.now() - started < 1500, "the taps came faster than the game flips");
    const heldSign = await page.evaluate(() => document.getElementById("held")?.textContent ?? "");
    await page.waitForFunction((n) => Module.page.readState().clicks === n && Module.page.waiting,
                               cells.length, { timeout: 30000 }).catch(() => {});
    await settle(page);
    assert.deepEqual(await page.evaluate(() => Module.page.clicks()), cells, "every tap a click, in order");
    assert.match(heldSign, /taps? held/, "the held taps are shown");
    const difference = firstDifference(await canvasPixels(page), headlessShot(clickLines(cells)));
    assert.equal(difference, null, `the held taps replayed headless: ${difference}`);
    assert.equal(await page.textContent("#held"), "");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test(`${phone.name}: a finger aims before it clicks; lifting off the board clicks nothing`,
       async ({ browser }) => {
    const { context, page } = await startPlay(browser, phone);
    const touch = await finger(page);
    const cellOf = (s) => [Math.floor(s.pointerX / 50), Math.floor(s.pointerY / 25)];
    await touch.down(await pagePointFor(page, ...middle([2, 2])));
    await settle(page);
    let now = await state(page);
    assert.deepEqual(cellOf(now), [2, 2], "the press shows the cell it will click");
    assert.equal(now.clicks, 0, "a press alone clicks nothing");
    await touch.slide(await pagePointFor(page, ...middle([5, 3])));
    await settle(page);
    now = await state(page);
    assert.deepEqual(cellOf(now), [5, 3], "sliding moves the pointer");
    assert.equal(now.clicks, 0);
    await touch.lift();
    await page.waitForFunction(() => Module.page.readState().clicks === 1);
    await settle(page);
    assert.deepEqual(await page.evaluate(() => Module.page.clicks()), [[5, 3]]);
    // Down on the board, slid off it under the picture, lifted.
    await touch.down(await pagePointFor(page, ...middle([1, 1])));
    const box = await page.locator("#screen").boundingBox();
    await touch.slide({ x: box.x + box.width / 2, y: box.y + box.height + 20 });
    await touch.lift();
    await page.waitForTimeout(300);
    await settle(page);
    assert.equal((await state(page)).clicks, 1, "sliding off the board cancels");
    await context.close();
  });

  test(`${phone.name}: the focus mark covers no pixel of the picture`, async ({ browser }) => {
    const { context, page } = await startPlay(browser, phone);
    await tapCells(page, [[0, 0]]);
    await settle(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    const clip = await page.locator("#screen").boundingBox();
    const focused = await page.screenshot({ clip });
    await page.evaluate(() => document.activeElement.blur());
    await page.waitForFunction(() => document.activeElement !== document.getElementById("screen"));
    const blurred = await page.screenshot({ clip });
    assert.ok(focused.equals(blurred), "the picture looks the same with and without the focus");
    await context.close();
  });

  test(`${phone.name}: the closing notice as text; the colour cycle in one line`, async ({ browser }) => {
    const { context, page } = await startPlay(browser, phone);
    const tops = await page.evaluate(() => [...document.querySelectorAll("#colours .coin")]
      .map((coin) => coin.getBoundingClientRect().top));
    assert.equal(tops.length, 8);
    assert.equal(new Set(tops).size, 1, `the colour cycle wraps: ${tops}`);
    assert.equal(await page.isVisible("#noticeText"), false);
    await page.tap("#quit");
    await settle(page);
    await page.tap("#continue");
    await page.waitForFunction(() => Module.page.ended);
    const text = await page.textContent("#noticeText");
    const screen = await page.evaluate(() => Module.screenText());
    const words = (t) => t.match(/[A-Za-z0-9][\w.,'!+-]*/g) || [];
    assert.ok(words(screen).length > 50);
    assert.deepEqual(words(text), words(screen), "the notice's text has every word of the screen's");
    const [size, right] = await page.evaluate(() => {
      const notice = document.getElementById("noticeText");
      return [parseFloat(getComputedStyle(notice).fontSize), notice.getBoundingClientRect().right];
    });
    assert.ok(size >= 12, `notice text ${size} px`);
    assert.ok(right <= phone.viewport.width, "the notice's text fits the width");
    const [scroll, client] = await page.evaluate(() => [document.documentElement.scrollWidth,
                                                        document.documentElement.clientWidth]);
    assert.ok(scroll <= client, "no sideways scrolling");
    await context.close();
  });
}

test("in landscape the picture is as tall as the screen", async ({ browser }) => {
  for (const phone of kPhones) {
    const { width, height } = phone.viewport;
    const context = await browser.newContext({ ...phone, viewport: { width: height, height: width } });
    const page = await context.newPage();
    await page.goto(`${server.url}#clock=${kClock}`);
    await settle(page);
    const picture = await page.locator("#screen").boundingBox();
    assert.equal(Math.round(picture.height), width, `${height} x ${width}: the picture's height`);
    assert.equal(picture.y, 0);
    await context.close();
  }
});

test("a win by held taps; Continue held until the game reads it, twice in a row", async ({ browser }) => {
  const solution = path.join(work, "solution.txt");
  headless(["--solve", "normal", "--clock", kClock, "--solution", solution]);
  const cells = readFileSync(solution, "utf8").split("\n").filter((line) => line.startsWith("click "))
    .map((line) => line.split(" ").slice(1, 3).map(Number)).map(([x, y]) => [Math.floor(x / 25), Math.floor(y / 25)]);
  const { context, page, problems } = await startPlay(browser, kPhones[0]);
  await tapCells(page, cells);
  await page.waitForFunction(() => Module.page.readState().phase === 4, null, { timeout: 240000, polling: 50 });
  assert.equal(await page.isVisible("#continue"), true);
  // Two taps at once: the first ends the celebration when the game next
  // reads a key, the second the summary that follows.
  await page.tap("#continue");
  assert.equal(await page.getAttribute("#continue", "aria-pressed"), "true", "Continue shows it is held");
  await page.tap("#continue");
  await page.waitForFunction(() => Module.page.ended, null, { timeout: 10000 });
  assert.match(await page.textContent("#noticeText"), /Tessaro/);
  assert.deepEqual(problems, []);
  await context.close();
});

test("1366 x 768: the side panel's status in two lines, the colour row in one; keys after a button go to the board",
     async ({ browser }) => {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  await page.keyboard.press("1");
  await settle(page);
  const coin = await pagePointFor(page, ...middle([4, 3]));
  await page.mouse.click(coin.x, coin.y);
  await settle(page);
  const lines = await page.evaluate(() => [...document.querySelectorAll("#status span[id]")]
    .map((line) => line.getClientRects().length));
  assert.deepEqual(lines, [1, 1], "each status line on one line");
  const row = await page.evaluate(() => [...document.querySelectorAll("#colours > span, #colours .coin")]
    .map((part) => part.getBoundingClientRect().top));
  assert.equal(new Set(row.map(Math.round)).size, 1, `the colour row wraps: ${row}`);
  // Hint by keyboard, then Space: a click on the hinted coin, not Hint again.
  await page.waitForFunction(() => !document.getElementById("hint").hidden);
  await page.focus("#hint");
  await page.keyboard.press("Enter");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "the focus goes back to the board");
  await page.waitForFunction(() => Module.page.game.hints === 1, null, { timeout: 20000 });
  await settle(page);
  await page.keyboard.press("Space");
  await page.waitForFunction(() => Module.page.readState().clicks === 2, null, { timeout: 5000 });
  await context.close();
});

const server = await serve(siteDir);
await runCases(cases, server, () => rmSync(work, { recursive: true, force: true }));
