// The page on a phone-sized screen: it loads, draws its first frame, and the picture is the game
// (sky, road, the tutorial's heads-up texts), not a blank canvas.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, phone, waitForState } from './lib/gamePage.js';
import { colourCount, decodePng, findPixels } from './lib/png.js';

let session;
before(async () => { session = await gameSession(); });
after(async () => { await session?.close(); });

// Colours as the renderer draws them lit: the road's dark blue-grey, the sky's blue, the tutorial
// title's yellow.
const isRoad = (r, g, b) => Math.abs(r - g) < 14 && b >= r && b - r < 30 && r > 50 && r < 125;
const isSky = (r, g, b) => b > 200 && g > 140 && r < 170 && b - r > 60;
const isTitleYellow = (r, g, b) => r > 200 && g > 170 && b < 110;

test('on a phone the page loads, draws its first frame and shows the road and the heads-up texts', { timeout: 180_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open();
    await page.goto(gameUrl(session.server.origin, { trace: true }));
    await waitForState(page, 'running');
    await log.waitForTrace((l) => l.type === 'state' && l.frame >= 10, { what: 'the tenth frame' });

    const canvas = await page.$eval('#canvas', (c) => ({ width: c.width, height: c.height, css: c.getBoundingClientRect().width }));
    assert.equal(canvas.css, phone.width, 'the canvas fills the portrait screen');
    assert.ok(Math.abs(canvas.width - phone.width * phone.deviceScaleFactor) <= 1, `drawn at device pixels: ${canvas.width}`);
    const message = await page.$eval('#message', (m) => getComputedStyle(m).display);
    assert.equal(message, 'none', 'the loading message is gone');

    const image = decodePng(await page.screenshot({ type: 'png' }));
    assert.equal(image.width, Math.round(phone.width * phone.deviceScaleFactor));
    assert.ok(colourCount(image) > 50, `a drawn scene has many colours, this has ${colourCount(image)}`);
    const road = findPixels(image, isRoad, { x0: 0.2, x1: 0.8, y0: 0.45, y1: 0.95 });
    assert.ok(road.share > 0.4, `the road fills the lower middle: ${(road.share * 100).toFixed(1)} % road colour`);
    const sky = findPixels(image, isSky, { y1: 0.12 });
    assert.ok(sky.share > 0.5, `sky above: ${(sky.share * 100).toFixed(1)} %`);
    const title = findPixels(image, isTitleYellow, { y1: 0.2 });
    assert.ok(title.count > 2000, `the yellow TUTORIAL title at the top: ${title.count} pixels`);
    const centre = (title.box.minX + title.box.maxX) / 2 / image.width;
    assert.ok(Math.abs(centre - 0.5) < 0.05, `the title is centred: ${centre.toFixed(3)}`);
  });
});
