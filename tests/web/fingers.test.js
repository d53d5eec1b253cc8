// Fingers on a phone's page as the game receives them: a second finger takes over when the first
// lifts, a hidden page lets go of every finger, and finger numbers are small and reused. The page
// records the touch lists the game read (?record) for the checks on numbers.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, phone, waitForState } from './lib/gamePage.js';

let session;
before(async () => { session = await gameSession(); });
after(async () => { await session?.close(); });

// The touch lists of a recording (the format of --record): per frame, [finger, phase] pairs.
function recordedFrames(text) {
  const frames = [];
  for (const line of text.split('\n')) {
    const words = line.trim().split(/\s+/);
    if (words[0] === 'frame') frames.push([]);
    else if (frames.length && /^\d+$/.test(words[0]) && words.length === 6) frames.at(-1).push([Number(words[0]), words[1]]);
  }
  return frames;
}

const y = phone.height * 0.7;

test('two fingers: when the first lifts, the one still down steers the car', { timeout: 240_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open();
    await page.goto(gameUrl(session.server.origin, { trace: true, step: 0.05 }));
    await waitForState(page, 'running');
    const touch = page.touchscreen;
    const first = await touch.touchStart(phone.width * 0.5, y);
    await log.waitForTrace((l) => l.type === 'state' && l.tap, { what: 'the first finger held' });
    const second = await touch.touchStart(phone.width * 0.5, y + 40);
    await log.framesLater(5);
    await first.end();
    const lifted = await log.framesLater(5);
    assert.equal(lifted.tap, true, 'the second finger still holds');
    for (let x = phone.width * 0.5; x < phone.width * 0.9; x += 12) {
      await second.move(x, y + 40);
      await log.framesLater(1);
    }
    const steered = await log.framesLater(10);
    assert.equal(steered.tap, true);
    assert.ok(steered.lateral > lifted.lateral + 1, `the second finger steers right: lateral ${lifted.lateral} to ${steered.lateral}`);
    await second.end();
    const released = await log.framesLater(3);
    assert.equal(released.tap, false, 'no finger left');
  });
});

// Two ways away from the page: another tab in front (the page also loses the focus), and a
// hidden page that keeps the focus (as a locked phone's can), where only the visibility tells.
const hideWays = {
  'another tab': async (page, context) => {
    const other = await context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden');
    return async () => {
      await page.bringToFront();
      await page.waitForFunction(() => document.visibilityState === 'visible');
      await other.close();
    };
  },
  'hidden, still focused': async (page) => {
    const flip = (hidden) => page.evaluate((h) => {
      for (const [name, value] of [['hidden', h], ['visibilityState', h ? 'hidden' : 'visible']])
        Object.defineProperty(document, name, { configurable: true, get: () => value });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await flip(true);
    return () => flip(false);
  },
};

for (const [way, hide] of Object.entries(hideWays)) {
  test(`hold, hide the page (${way}), show it again: the held finger is gone`, { timeout: 240_000 }, async () => {
    await session.run(async () => {
      const { page, log, context } = await session.open();
      await page.goto(gameUrl(session.server.origin, { trace: true, step: 0.05 }));
      await waitForState(page, 'running');
      const finger = await page.touchscreen.touchStart(phone.width * 0.5, y);
      await log.waitForTrace((l) => l.type === 'state' && l.tap, { what: 'the held finger' });
      const show = await hide(page, context);
      await new Promise((resolve) => setTimeout(resolve, 300));
      const hidden = log.states().at(-1);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.equal(log.states().at(-1).frame, hidden.frame, 'the game holds while the page is hidden');
      await show();
      const shown = await log.framesLater(5);
      assert.equal(shown.tap, false, 'the game no longer sees a finger after the page was hidden');
      await finger.end();
    });
  });
}

test('many fingers down and up: numbers stay small and are used again; the first finger is the game\'s first touch', { timeout: 400_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open();
    const frames = 400;
    await page.goto(gameUrl(session.server.origin, { trace: true, step: 0.05, record: true, frames }));
    await waitForState(page, 'running');
    const touch = page.touchscreen;
    // Twenty rounds of two overlapping fingers, then one finger alone.
    for (let round = 0; round < 20; ++round) {
      const a = await touch.touchStart(phone.width * 0.3, y);
      await log.framesLater(1);
      const b = await touch.touchStart(phone.width * 0.7, y);
      await log.framesLater(1);
      await a.end();
      await log.framesLater(1);
      await b.end();
      await log.framesLater(1);
    }
    const alone = await touch.touchStart(phone.width * 0.5, y);
    await log.framesLater(2);
    await alone.end();
    await waitForState(page, 'done', 360_000);
    const text = await page.evaluate(() => Module.FS.readFile('/record.touches', { encoding: 'utf8' }));
    const lists = recordedFrames(text);
    assert.ok(lists.length >= frames - 1, `a recording of the run: ${lists.length} frames`);
    const began = lists.flat().filter(([, phase]) => phase === 'began');
    assert.equal(began.length, 41, 'every finger began once');
    const numbers = new Set(lists.flat().map(([finger]) => finger));
    assert.deepEqual([...numbers].sort(), [1, 2], 'two fingers at a time take the numbers 1 and 2, over and over');
    // The page's first finger is finger 1 (the mouse is 0), first in the game's touch list
    // whenever it is down, as on the game's devices.
    const firstList = lists.find((l) => l.length > 0);
    assert.deepEqual(firstList, [[1, 'began']]);
    for (const list of lists.filter((l) => l.length === 2 && l.every(([, p]) => p !== 'ended'))) {
      assert.equal(list[0][0], 1, `the first finger leads the list: ${JSON.stringify(list)}`);
    }
    assert.ok(began.at(-1)[0] === 1, 'a finger alone after all were up is finger 1 again');
  });
});
