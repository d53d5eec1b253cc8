// Life on a phone: when the browser takes the GPU away (a lost WebGL context) nothing could be
// seen, so the game holds where it is, as in a hidden tab, and goes on from there, drawn again,
// once the context is back.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, waitForState } from './lib/gamePage.js';
import { decodePng, findPixels } from './lib/png.js';

let session;
before(async () => { session = await gameSession(); });
after(async () => { await session?.close(); });

const isRoad = (r, g, b) => Math.abs(r - g) < 14 && b >= r && b - r < 30 && r > 50 && r < 125;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('while the WebGL context is lost the game holds; it goes on where it was once the context is back', { timeout: 180_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open();
    // The real clock: the tutorial's countdown runs while the autopilot holds the finger.
    await page.goto(gameUrl(session.server.origin, { trace: true, input: 'autopilot' }));
    await waitForState(page, 'running');
    await log.waitForTrace((l) => l.type === 'state' && l.started && l.countdown < 9.5, { what: 'the countdown running' });

    // The canvas's own context: the one the game draws with.
    await page.evaluate(() => {
      window.__lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.__lose.loseContext();
    });
    await page.waitForFunction(() => document.getElementById('canvas').getContext('webgl2').isContextLost(), { timeout: 10_000 });
    await sleep(200);
    const lost = log.states().at(-1);
    await sleep(3000);
    const still = log.states().at(-1);
    assert.equal(still.frame, lost.frame, 'no frame runs while the context is lost');

    await page.evaluate(() => window.__lose.restoreContext());
    await page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl2').isContextLost(), { timeout: 10_000 });
    const back = await log.waitForTrace((l) => l.type === 'state' && l.frame > lost.frame, { what: 'a frame after the context is back' });
    assert.equal(back.mode, lost.mode, 'still the same part of the game');
    assert.ok(lost.countdown - back.countdown < 0.5, `the countdown goes on from ${lost.countdown} (now ${back.countdown}), the 3 s lost are not played`);
    await log.framesLater(20);
    const image = decodePng(await page.screenshot({ type: 'png' }));
    const road = findPixels(image, isRoad, { x0: 0.2, x1: 0.8, y0: 0.45, y1: 0.95 });
    assert.ok(road.share > 0.4, `the road is drawn again: ${(road.share * 100).toFixed(1)} % road colour`);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    const glErrors = log.messages.filter((m) => /WebGL: INVALID|GL_INVALID/.test(m.text));
    assert.deepEqual(glErrors, [], 'no WebGL errors from the old context');
  });
});
