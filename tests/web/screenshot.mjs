// A picture of the page in play for the documentation: the board after
// a few clicks, in a 1280 x 800 window.
//
//   node tests/web/screenshot.mjs SITE_DIR OUTPUT_PNG
import { findOnPath, launch, pagePointFor, serve, settle } from "./harness.mjs";

const [siteDir, output] = process.argv.slice(2);
if (!siteDir || !output) {
  console.error("usage: node screenshot.mjs SITE_DIR OUTPUT_PNG");
  process.exit(2);
}
const server = await serve(siteDir);
const { browser, stop } = await launch(findOnPath("chromium"));
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(`${server.url}#clock=12:00:00.00`);
  await settle(page);
  await page.keyboard.press("1");
  await settle(page);
  for (const [x, y] of [[112, 87], [187, 37], [62, 162], [237, 112]]) {
    const point = await pagePointFor(page, x, y);
    await page.mouse.move(point.x, point.y);
    await page.mouse.down();
    await page.mouse.up();
    await settle(page);
  }
  const point = await pagePointFor(page, 150, 60);
  await page.mouse.move(point.x, point.y);
  await settle(page);
  await page.screenshot({ path: output });
  console.log(`wrote ${output}`);
} finally {
  await stop();
  await server.stop();
}
