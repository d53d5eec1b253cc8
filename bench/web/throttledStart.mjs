// One first visit of the page on the phone (412 x 915 at DPR 2.625) under CPU throttling
// (BR_FIGURE_THROTTLE, default 4), from a local server: `before(page, cdp)` runs before the page
// is opened, `after(page, cdp)` once its first frame is drawn; gives what `after` gives.
import { gameUrl, phone, waitForState } from '../../tests/web/lib/gamePage.js';
import { launchBrowser } from '../../tests/web/lib/browser.js';
import { startServer } from '../../tests/web/lib/server.js';

export async function throttledStart(folder, before, after) {
  const browser = await launchBrowser();
  const server = await startServer(folder);
  try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(process.env.BR_FIGURE_THROTTLE ?? 4) });
    await before(page, cdp);
    await page.goto(gameUrl(server.origin));
    await waitForState(page, 'running', 180_000);
    return await after(page, cdp);
  } finally {
    await browser.close();
    await server.close();
  }
}
