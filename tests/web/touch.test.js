// Touch as on a phone: a finger held on the screen starts the countdown and speeds up, sliding it
// right steers the car right; the attempts run out; the retry button, tapped by a finger,
// reloads the play scene.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, phone, waitForState } from './lib/gamePage.js';
import { decodePng, findPixels } from './lib/png.js';

let session;
before(async () => { session = await gameSession(); });
after(async () => { await session?.close(); });

// The retry button's blue as drawn above the dark game-over panel.
const isRetryBlue = (r, g, b) => r < 90 && g > 130 && g < 200 && b > 210;

test('hold, slide right and release steer the car; the retry button tapped by touch reloads the scene', { timeout: 420_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open();
    const touch = page.touchscreen;
    // A fixed step of 0.05 s makes the attempts pass three times as fast as on a clock.
    await page.goto(gameUrl(session.server.origin, { trace: true, step: 0.05 }));
    await waitForState(page, 'running');
    const idle = await log.framesLater(5);
    assert.equal(idle.started, false, 'nothing starts before the finger');
    assert.equal(idle.countdown, 10, 'the tutorial countdown waits at 10 s');

    // Hold a finger in the middle of the screen.
    const y = phone.height * 0.7;
    let x = phone.width / 2;
    const from = log.trace.length;
    await touch.touchStart(x, y);
    const held = await log.waitForTrace((l) => l.type === 'state' && l.tap && l.started, { from, what: 'the held finger in a state snapshot' });
    // Slide right, a step a frame, hold a moment, release.
    for (; x < phone.width * 0.85; x += 12) {
      await touch.touchMove(x, y);
      await log.framesLater(1);
    }
    await log.framesLater(10);
    await touch.touchEnd();
    const released = await log.waitForTrace((l) => l.type === 'state' && !l.tap && l.frame > held.frame, { what: 'the release' });

    const during = log.states(from).filter((s) => s.frame >= held.frame && s.frame <= released.frame);
    assert.ok(during.some((s) => s.countdown < 10), 'the countdown runs once the finger is down');
    const rightmost = Math.max(...during.map((s) => s.lateral));
    assert.ok(rightmost > held.lateral + 1, `the car moves right: lateral ${held.lateral} to ${rightmost}`);
    const fastest = Math.max(...during.map((s) => s.speed));
    assert.ok(fastest > held.speed, `the held finger speeds the car up: ${held.speed} to ${fastest}`);

    // The tutorial ends into the first level, which runs out of time without a finger.
    const tutorialEnd = await log.waitForTrace((l) => l.type === 'scene' && l.name === 'Play' && l.frame > released.frame, { what: 'the scene load after the tutorial' });
    const over = await log.waitForTrace((l) => l.type === 'state' && l.gameOverPanel && l.frame > tutorialEnd.frame, { timeout: 300_000, what: 'the game-over panel' });
    assert.equal(over.mode, 'normal');
    await log.framesLater(3);

    // Find the retry button where it is drawn and tap its middle. It pops in on the real clock, so
    // a slow machine may show it still growing: look again until it has its size.
    let button;
    for (let look = 0; look < 30; ++look) {
      button = findPixels(decodePng(await page.screenshot({ type: 'png' })), isRetryBlue, { y0: 0.3, y1: 0.8 });
      if (button.count > 20000) break;
      await log.framesLater(5);
    }
    assert.ok(button.count > 20000, `the retry button is on the screen: ${button.count} pixels of its blue`);
    const tapX = (button.box.minX + button.box.maxX) / 2 / phone.deviceScaleFactor;
    const tapY = (button.box.minY + button.box.maxY) / 2 / phone.deviceScaleFactor;
    const beforeTap = log.trace.length;
    await touch.touchStart(tapX, tapY);
    await log.framesLater(3);
    await touch.touchEnd();
    const reload = await log.waitForTrace((l) => l.type === 'scene' && l.name === 'Play', { from: beforeTap, what: 'the scene load after the retry tap' });
    const fresh = await log.waitForTrace((l) => l.type === 'state' && l.frame > reload.frame, { what: 'the first state of the new attempt' });
    assert.equal(fresh.mode, 'normal');
    assert.equal(fresh.levelIndex, 1, 'a retry starts again from the first level');
    assert.equal(fresh.gameOverPanel, false);
    assert.equal(fresh.timeScale, 1);
  });
});
