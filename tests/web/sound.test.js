// Sound in the page: the game's mixer streams through the browser's audio (emscripten's OpenAL
// over Web Audio), audible once a finger has touched the page, and the speaker button mutes it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, waitForState } from './lib/gamePage.js';

let session;
before(async () => { session = await gameSession({ browserFlags: ['--autoplay-policy=user-gesture-required'] }); });
after(async () => { await session?.close(); });

test('the page plays the engine after the first touch, and the speaker button mutes it', { timeout: 180_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open({
      beforeLoad: (p) => p.evaluateOnNewDocument(() => {
        // Every buffer the page hands to Web Audio, and the state of its audio contexts.
        window.__audio = { contexts: [], buffers: [] };
        const Context = window.AudioContext || window.webkitAudioContext;
        const createBuffer = Context.prototype.createBuffer;
        Context.prototype.createBuffer = function (...args) {
          if (!window.__audio.contexts.includes(this)) window.__audio.contexts.push(this);
          const buffer = createBuffer.apply(this, args);
          window.__audio.buffers.push(buffer);
          return buffer;
        };
      }),
    });
    await page.goto(gameUrl(session.server.origin, { trace: true }));
    await waitForState(page, 'running');
    // Where the touch lands does not matter: the tutorial starts, and the browser allows sound.
    await page.touchscreen.tap(206, 600);
    await log.waitForTrace((l) => l.type === 'state' && l.started, { what: 'the started tutorial' });

    // Loudest sample of the buffers filled since `from`, and how many there were.
    const heard = (from) => page.evaluate((start) => {
      const fresh = window.__audio.buffers.slice(start);
      let peak = 0;
      for (const b of fresh) for (const s of b.getChannelData(0)) peak = Math.max(peak, Math.abs(s));
      return { count: fresh.length, peak, total: window.__audio.buffers.length, running: window.__audio.contexts.map((c) => c.state) };
    }, from);
    await page.waitForFunction(() => window.__audio.buffers.length > 40, { timeout: 60_000, polling: 100 });
    const playing = await heard(20);
    assert.deepEqual(playing.running, ['running'], 'one audio context, running after the touch');
    assert.ok(playing.peak > 0.05, `the engine is heard: peak ${playing.peak.toFixed(3)}`);
    assert.ok(playing.peak < 1.0, `and never clips: peak ${playing.peak.toFixed(3)}`);
    assert.ok(!log.messages.some((m) => m.text.includes('without sound')), 'no complaint about sound');

    // Buffers are filled about 43 times a second, so they are counted once the click has muted
    // the mix, not before it; the few still queued then were mixed before it.
    const filled = () => page.evaluate(() => window.__audio.buffers.length);
    await page.click('#mute');
    assert.equal(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'true');
    const mutedFrom = (await filled()) + 4;
    await page.waitForFunction((n) => window.__audio.buffers.length > n + 20, { timeout: 60_000, polling: 100 }, mutedFrom);
    const muted = await heard(mutedFrom);
    assert.equal(muted.peak, 0, `muted, every buffer is silent (${muted.count} buffers)`);

    await page.click('#mute');
    assert.equal(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'false');
    const againFrom = (await filled()) + 4;
    await page.waitForFunction((n) => window.__audio.buffers.length > n + 20, { timeout: 60_000, polling: 100 }, againFrom);
    assert.ok((await heard(againFrom)).peak > 0.05, 'and heard again after the second press');
  });
});
