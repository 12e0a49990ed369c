// The page's statistics in headless Chromium: the figures of the results
// kept in the browser, the plot of each mode's last games as SVG, the clock
// stopped while they are shown, any key closing them, and a game just
// finished counted at once; and the daily board of the page's date, its
// result marked daily, and its line to share.
//
//   node tests/web/statistics.test.mjs SITE_DIR
import assert from "node:assert/strict";
import {
  pagePointFor, runCases, serve, settle,
} from "./harness.mjs";

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: node statistics.test.mjs SITE_DIR");
  process.exit(2);
}
const kClock = "12:00:00.00";
const kDesktop = { viewport: { width: 1280, height: 800 } };
const kHeader = "date\tclock\tmode\toutcome\tclicks\tflips\thints\tpar";

// The daily board's clock of a date, by the rule the guide gives.
function dailyClock(date) {
  const [year, month, day] = date.split("-").map(Number);
  const n = Math.round((Date.UTC(year, month - 1, day) - Date.UTC(2000, 0, 1)) / 86400000);
  const k = Number((BigInt(((n % 65536) + 65536) % 65536) * 40503n) % 65536n);
  const cs = 3276800 + Math.floor((50 * k + 33) / 16);
  const two = (v) => String(v).padStart(2, "0");
  return `${two(Math.floor(cs / 360000))}:${two(Math.floor(cs / 6000) % 60)}:` +
         `${two(Math.floor(cs / 100) % 60)}.${two(cs % 100)}`;
}
assert.equal(dailyClock("2026-12-24"), "09:07:20.58");

// The page's local date, and the day before it.
async function dates(page) {
  return page.evaluate(() => {
    const text = (d) => d.getFullYear() + "-" + String(d.getMonth() + 1).padStart(2, "0") + "-" +
                        String(d.getDate()).padStart(2, "0");
    const now = new Date();
    const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
    return [text(now), text(yesterday)];
  });
}

async function statisticsOpen(page) {
  return page.evaluate(() => document.getElementById("statistics").open);
}
async function tableRows(page) {
  return page.$$eval("#statistics tbody tr", (rows) => rows.map((row) =>
    Array.from(row.children).map((cell) => cell.textContent)));
}
// The SVG's marks of one mode's plot: each game's class and height, left
// to right.
async function plotMarks(page, mode) {
  return page.$$eval(`#plot-${mode} rect[class]`, (rects) => rects.map((rect) =>
    [rect.getAttribute("class"), Number(rect.getAttribute("height"))]));
}

const cases = [];
function test(name, body) { cases.push({ name, body }); }

test("an empty history says so; any key closes it, the clock stopped meanwhile",
     async ({ browser, server }) => {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  await page.keyboard.press("F4");
  assert.equal(await statisticsOpen(page), true);
  assert.match(await page.textContent("#statisticsBody"), /^No games kept yet\.\s+Each game finished is counted here/);
  assert.equal(await page.locator("#statistics table").count(), 0);
  const clock = () => page.evaluate(() => Module.page.now());
  const stopped = await clock();
  await page.waitForTimeout(400);
  assert.equal(await clock(), stopped, "the clock stands still under the statistics");
  await page.keyboard.press("1");
  assert.equal(await statisticsOpen(page), false);
  assert.equal((await page.evaluate(() => Module.page.readState())).phase, 1,
               "the key that closed the statistics did not reach the game");
  await page.waitForFunction((t) => Module.page.now() > t + 100, stopped);
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
  await context.close();
});

test("the figures and plots of the results kept; a game quit is counted once the next begins",
     async ({ browser, server }) => {
  const context = await browser.newContext(kDesktop);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  const [today, yesterday] = await dates(page);
  // Normal: a win 3 over par, a quit, daily wins at par yesterday and 6
  // over par today. Hard: a win whose par was not known.
  const lines = [
    kHeader,
    "2026-12-01\t10:00:00.00\tnormal\twin\t41\t300\t0\t38",
    "2026-12-02\t10:00:00.00\tnormal\tquit\t12\t90\t0\t38",
    `${yesterday}\t${dailyClock(yesterday)}\tnormal\twin\t38\t300\t0\t38`,
    `${today}\t${dailyClock(today)}\tnormal\twin\t44\t300\t0\t38`,
    "2026-12-03\t10:00:00.00\thard\twin\t50\t300\t0\t-",
  ];
  await page.evaluate((text) => localStorage.setItem("tessaro.results", text), lines.join("\n") + "\n");
  await page.click("#statisticsButton");
  assert.equal(await statisticsOpen(page), true);
  assert.deepEqual(await tableRows(page), [
    ["Games played", "4", "1"],
    ["Games won", "3", "1"],
    ["Best over par", "0", "-"],
    ["Median over par", "+3", "-"],
    ["Daily wins in a row", "2", "0"],
    ["Longest daily run", "2", "0"],
  ]);
  // +6 is the top of the scale, 36 high; +3 halfway and the zero line; at
  // par two units on the line; the quit a mark under it.
  assert.deepEqual(await plotMarks(page, "normal"),
                   [["won", 19], ["notWon", 2], ["won", 2], ["won", 36]]);
  assert.deepEqual(await plotMarks(page, "hard"), [["noPar", 2]]);
  assert.equal(await page.getAttribute("#plot-normal", "aria-label"),
               "Normal: last 4 games, clicks over par: +3, not won, 0, +6");
  assert.match(await page.textContent("#statisticsBody"), /Hard: last game, clicks over par/);
  await page.keyboard.press("Escape");
  assert.equal(await statisticsOpen(page), false);

  // A game quit after a click: not counted at its notice, where U may
  // still take the Escape back; counted once the next game begins.
  await page.keyboard.press("1");
  await settle(page);
  const coin = await pagePointFor(page, 112, 87);
  await page.mouse.click(coin.x, coin.y);
  await settle(page);
  await page.keyboard.press("Escape");
  await settle(page);
  await page.keyboard.press("x");
  await page.waitForFunction(() => Module.page.ended);
  await page.keyboard.press("F4");
  assert.equal(await statisticsOpen(page), true);
  assert.deepEqual((await tableRows(page))[0], ["Games played", "4", "1"], "counted at its notice");
  await page.keyboard.press("x");
  assert.equal(await statisticsOpen(page), false);
  assert.equal(await page.evaluate(() => Module.page.ended), true, "the notice stays");
  await page.keyboard.press("n");
  await page.waitForFunction(() => Module.page.games === 2);
  await settle(page);
  await page.keyboard.press("F4");
  assert.equal(await statisticsOpen(page), true);
  assert.deepEqual((await tableRows(page))[0], ["Games played", "5", "1"]);
  assert.deepEqual((await plotMarks(page, "normal")).at(-1), ["notWon", 2]);
  await page.keyboard.press("x");
  assert.deepEqual(problems, []);
  await context.close();
});

// The page's clock moved to 10:00 on `date` (YYYY-MM-DD), running on from
// there: the page's date is that date.
function onDate(date) {
  const [year, month, day] = date.split("-").map(Number);
  return `(() => {
    const Real = Date;
    const offset = new Real(${year}, ${month - 1}, ${day}, 10, 0, 0).getTime() - Real.now();
    globalThis.Date = class extends Real {
      constructor(...args) { super(...(args.length ? args : [Real.now() + offset])); }
      static now() { return Real.now() + offset; }
    };
  })();`;
}
const kDay = "2027-03-05";
async function shareShown(page) { return page.isVisible("#shareText"); }
// A game quit after one click, in normal play, to its closing notice.
async function quitAfterAClick(page) {
  await page.keyboard.press("1");
  await settle(page);
  const coin = await pagePointFor(page, 112, 87);
  await page.mouse.click(coin.x, coin.y);
  await settle(page);
  assert.equal(await shareShown(page), false, "no share while the game is played");
  await page.keyboard.press("Escape");
  await settle(page);
  await page.keyboard.press("x");
  await page.waitForFunction(() => Module.page.ended);
}

test("Daily and D at the mode prompt deal the board of the page's date, its result marked daily",
     async ({ browser, server }) => {
  for (const how of ["button", "key"]) {
    const context = await browser.newContext(kDesktop);
    await context.addInitScript(onDate(kDay));
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    await page.goto(`${server.url}#clock=${kClock}`);
    await settle(page);
    assert.equal(await page.textContent("#daily"), "Daily (D)");
    assert.equal(await shareShown(page), false);
    if (how === "button") await page.click("#daily");
    else await page.keyboard.press("d");
    await page.waitForFunction(() => Module.page.games === 2);
    await settle(page);
    assert.ok((await page.textContent("#link")).endsWith(`#clock=${dailyClock(kDay)}`),
              `${how}: ${await page.textContent("#link")}`);
    assert.equal((await page.evaluate(() => Module.page.readState())).phase, 1,
                 `${how}: the daily board's mode prompt is the player's`);
    await quitAfterAClick(page);
    // Kept once the game is left: here for the same board again.
    await page.keyboard.press("F3");
    await page.waitForFunction(() => Module.page.games === 3);
    await settle(page);
    const kept = (await page.evaluate(() => localStorage.getItem("tessaro.results"))).trim().split("\n");
    assert.equal(kept.length, 3, kept.join("|"));
    const fields = kept[2].split("\t");
    assert.deepEqual([fields[0], fields[1], fields[2], fields[3], fields.at(-1)],
                     [kDay, dailyClock(kDay), "normal", "quit", "1"], kept[2]);
    if (how === "key") {
      // The same board again is the daily board still.
      await quitAfterAClick(page);
      await page.keyboard.press("F3");
      await page.waitForFunction(() => Module.page.games === 4);
      await settle(page);
      const again = (await page.evaluate(() => localStorage.getItem("tessaro.results"))).trim().split("\n");
      assert.deepEqual(again.at(-1).split("\t").slice(0, 2).concat(again.at(-1).split("\t").at(-1)),
                       [kDay, dailyClock(kDay), "1"], again.at(-1));
    }
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test("Share result after a daily game copies its line and says so; a refusal leaves it to select",
     async ({ browser, server }) => {
  const context = await browser.newContext(kDesktop);
  await context.addInitScript(onDate(kDay));
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server.url });
  const page = await context.newPage();
  // A game not daily has nothing to share.
  await page.goto(`${server.url}#clock=${kClock}`);
  await settle(page);
  await quitAfterAClick(page);
  assert.equal(await shareShown(page), false, "a game not daily has no share");
  await page.keyboard.press("F2");
  await page.waitForFunction(() => Module.page.games === 2);
  await settle(page);
  await page.keyboard.press("d");
  await page.waitForFunction(() => Module.page.games === 3);
  await settle(page);
  await quitAfterAClick(page);
  assert.equal(await shareShown(page), true);
  assert.equal(await page.textContent("#shareText"), "Share result (S)");
  await page.click("#shareText");
  await page.waitForFunction(() => /Share text copied$/.test(document.getElementById("says").textContent));
  const line = await page.evaluate(() => navigator.clipboard.readText());
  const fragment = await page.evaluate(() => UTF8ToString(Module._tessaro_replay_fragment()));
  assert.match(fragment, /^#g=/);
  assert.equal(line, `Tessaro ${kDay} normal: quit after 1 click ${fragment}`);
  // The browser refuses: the live text says so, the line is there to select.
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new Error("refused"));
  });
  await page.keyboard.press("s");
  await page.waitForFunction(() =>
    /The share text could not be copied$/.test(document.getElementById("says").textContent));
  assert.equal(await page.textContent("#note"), `Select it to share: ${line}`);
  await context.close();
});

const server = await serve(siteDir);
await runCases(cases, server);
