// The page's pause button and vibration switch, beside the speaker: the pause holds the game as a
// hidden page does and its screen says how to go on; the switch silences navigator.vibrate and
// is kept in local storage with the best.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, recordVibrations, waitForState } from './lib/gamePage.js';

let session;
before(async () => { session = await gameSession(); });
after(async () => { await session?.close(); });

const box = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height, shown: getComputedStyle(e).display !== 'none' };
});
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('the pause button holds the game until the paused screen is tapped', { timeout: 180_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open();
    await page.goto(gameUrl(session.server.origin, { trace: true }));  // played by hand: the real clock
    await waitForState(page, 'running');
    await log.framesLater(10);

    const mute = await box(page, '#mute');
    const pause = await box(page, '#pause');
    assert.ok(pause.shown && pause.width >= 48 && pause.height >= 48, `a fingertip's size: ${pause.width} x ${pause.height}`);
    assert.ok(pause.x >= mute.x + mute.width && pause.x - (mute.x + mute.width) < 40, 'just right of the speaker');
    assert.ok(Math.abs(pause.y + pause.height - (mute.y + mute.height)) < 8, 'on its line');

    await page.click('#pause');
    assert.equal(await page.evaluate(() => 'paused' in document.body.dataset), true);
    const paused = await box(page, '#paused');
    assert.ok(paused.shown, 'the paused screen shows');
    assert.match(await page.$eval('#paused', (e) => e.textContent), /Paused\s*Tap to play on/);
    await sleep(300);  // a frame under way when the button was hit may still end
    const heldAt = log.trace.at(-1).frame;
    await sleep(1500);
    assert.equal(log.trace.at(-1).frame, heldAt, 'no frame runs while paused');

    await page.click('#paused');
    const next = await log.framesLater(10);
    assert.ok(next.frame > heldAt, 'the game goes on');
    assert.equal(await page.evaluate(() => 'paused' in document.body.dataset), false);
    // No time passed in the game meanwhile: the frame after the pause is a frame's time later.
    const states = log.states().filter((s) => s.frame > heldAt - 1).slice(0, 2);
    if (states.length === 2) assert.ok(states[1].t - states[0].t < 0.2, `no long frame after the pause: ${states[1].t - states[0].t} s`);
  });
});

test('the vibration switch silences navigator.vibrate and is kept for the next visit', { timeout: 240_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open({
      beforeLoad: recordVibrations,
    });
    await page.goto(gameUrl(session.server.origin, { trace: true }));
    await waitForState(page, 'running');
    const vibrate = await box(page, '#vibrate');
    assert.ok(vibrate.shown && vibrate.width >= 48 && vibrate.height >= 48);
    assert.equal(await page.$eval('#vibrate', (e) => e.getAttribute('aria-pressed')), 'true', 'on at first');
    await page.click('#vibrate');
    assert.equal(await page.$eval('#vibrate', (e) => e.getAttribute('aria-pressed')), 'false');
    assert.match(await page.evaluate(() => localStorage.getItem('bumper-rush-record')), /^bumper-rush record 1\n(.*\n)*vibration off\n$/);

    // A finger held through the tutorial rams its cars: the game vibrates, the phone does not.
    const canvas = await box(page, '#canvas');
    await page.touchscreen.touchStart(canvas.x + canvas.width / 2, canvas.y + canvas.height * 0.6);
    await log.waitForTrace((l) => l.type === 'vibrate', { timeout: 120_000, what: 'a vibration of the game' });
    await log.framesLater(5);
    await page.touchscreen.touchEnd();
    assert.deepEqual(log.messages.filter((m) => m.text.startsWith('navigator.vibrate')), [], 'nothing reached the motor');

    await page.reload();
    await waitForState(page, 'running');
    assert.deepEqual(log.messages.filter((m) => m.text.startsWith('bumper-rush: ')), [], 'nothing to report of the storage');
    assert.equal(await page.$eval('#vibrate', (e) => e.getAttribute('aria-pressed')), 'false', 'kept off');
  });
});
