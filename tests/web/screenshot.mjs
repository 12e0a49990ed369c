// Pictures of the page in play for the documentation: the board after a
// few clicks in a 1280 x 800 window, and the same game by touch on a phone
// (390 x 844 CSS pixels, three device pixels each) once the par is known.
//
//   node tests/web/screenshot.mjs SITE_DIR DESKTOP_PNG [PHONE_PNG]
import { findOnPath, launch, pagePointFor, serve, settle } from "./harness.mjs";

const [siteDir, output, phoneOutput] = process.argv.slice(2);
if (!siteDir || !output) {
  console.error("usage: node screenshot.mjs SITE_DIR DESKTOP_PNG [PHONE_PNG]");
  process.exit(2);
}
const kCoins = [[112, 87], [187, 37], [62, 162], [237, 112]];
const server = await serve(siteDir);
const { browser, stop } = await launch(findOnPath("chromium"));
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(`${server.url}#clock=12:00:00.00`);
  await settle(page);
  await page.keyboard.press("1");
  await settle(page);
  for (const [x, y] of kCoins) {
    const point = await pagePointFor(page, x, y);
    await page.mouse.move(point.x, point.y);
    await page.mouse.down();
    await page.mouse.up();
    await settle(page);
  }
  const point = await pagePointFor(page, 150, 60);
  await page.mouse.move(point.x, point.y);
  await settle(page);
  await page.waitForFunction(() => !Module.page.game || Module.page.game.par >= 0 && !Module.page.game.improving, null, { timeout: 60000 });
  await page.screenshot({ path: output });
  console.log(`wrote ${output}`);

  if (phoneOutput) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                               isMobile: true, deviceScaleFactor: 3 });
    const phone = await context.newPage();
    await phone.goto(`${server.url}#clock=12:00:00.00`);
    await settle(phone);
    await phone.tap("#normal");
    await settle(phone);
    for (const [x, y] of kCoins) {
      const at = await pagePointFor(phone, x, y);
      await phone.touchscreen.tap(at.x, at.y);
      await settle(phone);
    }
    await phone.waitForFunction(() => Module.page.game.par >= 0 && !Module.page.game.improving, null, { timeout: 60000 });
    await phone.tap("#hint");
    await phone.waitForFunction(() => Module.page.game.hints === 1);
    await settle(phone);
    await phone.screenshot({ path: phoneOutput });
    console.log(`wrote ${phoneOutput}`);
    await context.close();
  }
} finally {
  await stop();
  await server.stop();
}
