// Life on a phone: when the browser takes the GPU away (a lost WebGL context) the game goes on
// undrawn and draws again once the context is back, instead of freezing on a black canvas.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, waitForState } from './lib/gamePage.js';
import { decodePng, findPixels } from './lib/png.js';

let session;
before(async () => { session = await gameSession(); });
after(async () => { await session?.close(); });

const isRoad = (r, g, b) => Math.abs(r - g) < 14 && b >= r && b - r < 30 && r > 50 && r < 125;

test('a lost WebGL context is waited out and the game draws again when it is back', { timeout: 180_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open();
    await page.goto(gameUrl(session.server.origin, { trace: true, input: 'autopilot' }));
    await waitForState(page, 'running');
    await log.framesLater(10);

    // The canvas's own context: the one the game draws with.
    await page.evaluate(() => {
      window.__lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.__lose.loseContext();
    });
    await page.waitForFunction(() => document.getElementById('canvas').getContext('webgl2').isContextLost(), { timeout: 10_000 });
    const lost = await log.framesLater(1);
    const during = await log.framesLater(20);
    assert.ok(during.frame >= lost.frame + 20, 'the game runs on while the context is lost');

    await page.evaluate(() => window.__lose.restoreContext());
    await page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl2').isContextLost(), { timeout: 10_000 });
    await log.framesLater(20);
    const image = decodePng(await page.screenshot({ type: 'png' }));
    const road = findPixels(image, isRoad, { x0: 0.2, x1: 0.8, y0: 0.45, y1: 0.95 });
    assert.ok(road.share > 0.4, `the road is drawn again: ${(road.share * 100).toFixed(1)} % road colour`);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    const glErrors = log.messages.filter((m) => /WebGL: INVALID|GL_INVALID/.test(m.text));
    assert.deepEqual(glErrors, [], 'no WebGL errors from the old context');
  });
});
