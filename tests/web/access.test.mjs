// The page under axe-core at WCAG 2.2 AA, in every state a player meets: the
// mode prompt, play, the help, the summary, the closing notice, and the notes
// beside the board; on a phone and on a desktop.
//
//   node tests/web/access.test.mjs SITE_DIR
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { findOnPath, launch, pagePointFor, serve, settle } from "./harness.mjs";

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: node access.test.mjs SITE_DIR");
  process.exit(2);
}
const kAxe = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
// With axe-core's best practices: a main landmark, a first heading, all
// content in landmarks.
const kTags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"];
const kSizes = {
  phone: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 },
  desktop: { viewport: { width: 1366, height: 768 } },
};

// The violations axe-core finds, one line each: the rule, what it says and
// where.
async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.addScriptTag({ path: kAxe });
  const found = await page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: "tag", values: tags } });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})` +
                                        (v.nodes[0]?.failureSummary ? ` - ${v.nodes[0].failureSummary.replace(/\s+/g, " ")}` : ""));
  }, kTags);
  return found;
}

// Every state, in the order a game meets them.
const states = [
  ["the mode prompt", async () => {}],
  ["play", async (page) => {
    await page.keyboard.press("1");
    await settle(page);
    const point = await pagePointFor(page, 112, 87);
    await page.mouse.click(point.x, point.y);
    await settle(page);
  }],
  ["the help", async (page) => {
    await page.keyboard.press("F1");
    await page.waitForSelector("#help[open]");
  }],
  ["the summary, with Continue", async (page) => {
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.getElementById("help").open);
    await page.keyboard.press("Escape");
    await settle(page);
    assert.equal(await page.isVisible("#continue"), true);
  }],
  ["the closing notice", async (page) => {
    await page.keyboard.press("x");
    await page.waitForFunction(() => Module.page.ended);
  }],
];

const server = await serve(siteDir);
const { browser, stop: stopBrowser } = await launch(findOnPath("chromium"));
let failed = false;
try {
  for (const [size, options] of Object.entries(kSizes)) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(`${server.url}#clock=12:00:00.00`);
    await settle(page);
    for (const [state, reach] of states) {
      try {
        await reach(page);
        assert.deepEqual(await violations(page), [], `${state} on a ${size}`);
        console.log(`ok - no axe-core violation at WCAG 2.2 AA: ${state} on a ${size}`);
      } catch (error) {
        failed = true;
        console.error(`not ok - ${state} on a ${size}: ${error.message}`);
      }
    }
    await context.close();
  }

  // The notes the page adds: a link it does not follow, kept results it
  // set aside, and a new version ready.
  const context = await browser.newContext(kSizes.phone);
  const first = await context.newPage();
  await first.goto(`${server.url}#clock=12:00:00.00`);
  await settle(first);
  await first.evaluate(() => localStorage.setItem("tessaro.results", "not a result\n"));
  await first.close();
  const page = await context.newPage();
  await page.goto(`${server.url}#clock=12:00:00.00&mode=hard&moves=z9`);
  await settle(page);
  await page.evaluate(() => { document.getElementById("update").hidden = false; });
  try {
    assert.notEqual(await page.textContent("#note"), "");
    assert.notEqual(await page.textContent("#keptNote"), "");
    assert.deepEqual(await violations(page), [], "the notes");
    console.log("ok - no axe-core violation at WCAG 2.2 AA: the notes beside the board");
  } catch (error) {
    failed = true;
    console.error(`not ok - the notes beside the board: ${error.message}`);
  }
  await context.close();
} finally {
  await stopBrowser();
  await server.stop();
}
process.exit(failed ? 1 : 0);
