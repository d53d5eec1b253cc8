// Writes docs/web-phone.png: the page on a phone (412 x 915 CSS pixels at 2.625 device pixels
// each) in headless Chromium, the autopilot driving the first level at frame 1400.
//   BR_WEB_SITE=$(scripts/web --build-only | tail -n 1) node tests/web/tools/phone-screenshot.mjs [FILE]
import path from 'node:path';

import { gameSession, gameUrl, waitForState } from '../lib/gamePage.js';
import { repoRoot } from '../lib/site.js';

const file = process.argv[2] ?? path.join(repoRoot, 'docs/web-phone.png');
const session = await gameSession();
try {
  await session.run(async () => {
    const { page } = await session.open();
    await page.goto(gameUrl(session.server.origin, { input: 'autopilot', step: '0.016666668', frames: 1400 }));
    await waitForState(page, 'done', 300_000);
    await page.screenshot({ path: file, type: 'png' });
  });
  console.log(file);
} finally {
  await session.close();
}
