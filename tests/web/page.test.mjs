// The page in headless Chromium against the headless host: the same clock
// and the same input must leave the same pixels on the canvas as `shot`
// writes, and the same closing notice.
//
//   node tests/web/page.test.mjs SITE_DIR TESSARO_BINARY
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  canvasPixels, decodePng, findOnPath, firstDifference, launch, pagePointFor, serve, settle,
} from "./harness.mjs";

const [siteDir, tessaro] = process.argv.slice(2);
if (!siteDir || !tessaro) {
  console.error("usage: node page.test.mjs SITE_DIR TESSARO_BINARY");
  process.exit(2);
}
const kClock = "12:00:00.00";
const kCoin = { x: 112, y: 87 };

// What the headless host shows for the same game.
const work = mkdtempSync(path.join(os.tmpdir(), "tessaro-web-test-"));
writeFileSync(path.join(work, "game.txt"), [
  "settle", "key 1", "settle", `click ${kCoin.x} ${kCoin.y}`, "settle",
  `shot ${path.join(work, "board.png")}`,
  "key Escape", "settle", "key x", "wait 1", `shot ${path.join(work, "notice.png")}`, "",
].join("\n"));
const headlessText = execFileSync(tessaro, ["--headless", "--clock", kClock, "--script",
                                            path.join(work, "game.txt")], { encoding: "utf8" });
const expectedBoard = decodePng(readFileSync(path.join(work, "board.png")));
const expectedNotice = decodePng(readFileSync(path.join(work, "notice.png")));

const server = await serve(siteDir);
const { browser, stop: stopBrowser } = await launch(findOnPath("chromium"));
let failed = false;
try {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
  page.on("request", (request) => {
    if (!request.url().startsWith(server.url) && !request.url().startsWith("data:")) {
      problems.push(`request outside the site: ${request.url()}`);
    }
  });

  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  assert.match(await page.evaluate(() => Module.screenText()), /Press 1 for normal or 0 for hard/);
  assert.equal(await page.title(), "Tessaro");
  assert.match(await page.textContent("#link"), new RegExp(`#clock=${kClock.replace(".", "\\.")}$`));
  console.log("ok - the mode prompt");

  await page.keyboard.press("1");
  await settle(page);
  const point = await pagePointFor(page, kCoin.x, kCoin.y);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.mouse.up();
  await settle(page);
  const board = await canvasPixels(page);
  const boardDifference = firstDifference(board, expectedBoard);
  assert.equal(boardDifference, null, `the board after a click: ${boardDifference}`);
  console.log("ok - the board after a click matches the headless shot pixel for pixel");

  await page.keyboard.press("Escape");
  await settle(page);
  assert.match(await page.evaluate(() => Module.screenText()), /Hit any key!/);
  await page.keyboard.press("x");
  await page.waitForFunction(() => Module.page.ended, null, { timeout: 20000 });
  assert.equal(await page.evaluate(() => Module.page.status), 0);
  const rows = (await page.evaluate(() => Module.screenText())).split("\n").map((r) => r.trimEnd());
  while (rows.length > 0 && rows[rows.length - 1] === "") rows.pop();
  assert.equal(rows.join("\n") + "\n", headlessText, "the closing notice's text");
  const notice = await canvasPixels(page);
  const noticeDifference = firstDifference(notice, expectedNotice);
  assert.equal(noticeDifference, null, `the closing notice: ${noticeDifference}`);
  assert.equal(await page.isVisible("#newBoard"), true, "the New board button");
  assert.equal(await page.isVisible("#sameBoard"), true, "the Same board button");
  console.log("ok - the closing notice stays on the canvas, with New board and Same board");

  // A malformed clock in the address deals at the local time, and says so.
  const other = await browser.newPage();
  await other.goto(`${server.url}#clock=25:00:00.00`);
  await settle(other);
  assert.match(await other.textContent("#link"), /#clock=([01]\d|2[0-3]):[0-5]\d:[0-5]\d\.\d\d$/);
  assert.match(await other.textContent("#note"), /not HH:MM:SS\.CC/);
  await other.close();
  console.log("ok - a malformed clock in the address falls back to the local time");

  // The whole address is read: a clock after a long first entry still names
  // the board.
  const longLink = await browser.newPage();
  await longLink.goto(`${server.url}#x=${"a".repeat(400)}&clock=08:15:30.25`);
  await settle(longLink);
  assert.match(await longLink.textContent("#link"), /#clock=08:15:30\.25$/);
  assert.equal(await longLink.textContent("#note"), "");
  await longLink.close();
  console.log("ok - a clock after a long entry in the address is read");

  // Keys typed during a flip are all read when it ends, with no other input
  // to wake the page: the Escape among them quits at once. Then the page
  // waits for the player without waking at all.
  const typings = {
    "two presses": async (p) => {
      await p.keyboard.press("2");
      await p.keyboard.press("Escape");
    },
    "two keydowns in one task": (p) => p.evaluate(() => {
      const screen = document.getElementById("screen");
      for (const key of ["2", "Escape"]) {
        screen.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
      }
    }),
  };
  for (const [name, type] of Object.entries(typings)) {
    const flip = await browser.newPage();
    await flip.goto(`${server.url}#clock=${kClock}`);
    await settle(flip);
    await flip.keyboard.press("1");
    await settle(flip);
    const at = await pagePointFor(flip, kCoin.x, kCoin.y);
    await flip.mouse.move(at.x, at.y);
    await flip.mouse.down();
    await flip.mouse.up();
    await type(flip);
    await flip.waitForFunction(() => /Quitting at/.test(Module.screenText()), null,
                               { timeout: 5000 });
    await settle(flip);
    const before = await flip.evaluate(() => [Module.page.timerWakeups, Module.page.eventWakeups,
                                              Module.page.yields]);
    await flip.waitForTimeout(1000);
    const after = await flip.evaluate(() => [Module.page.timerWakeups, Module.page.eventWakeups,
                                             Module.page.yields]);
    assert.deepEqual(after, before, `${name}: woken while waiting for the player`);
    await flip.close();
    console.log(`ok - keys typed during a flip (${name}) are read at once; the wait costs nothing`);
  }

  assert.deepEqual(problems, []);
  console.log("ok - no page errors, nothing fetched from outside the site");
} catch (error) {
  failed = true;
  console.error(`not ok - ${error.message}`);
} finally {
  await stopBrowser();
  await server.stop();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
