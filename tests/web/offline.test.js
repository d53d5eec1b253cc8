// Offline: after one visit the service worker keeps every file, and the page loads and plays
// again with the network cut.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, waitForState } from './lib/gamePage.js';

let session;
before(async () => { session = await gameSession({ uncapped: true }); });
after(async () => { await session?.close(); });

test('after a first visit the page loads and plays offline', { timeout: 240_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open();
    const url = gameUrl(session.server.origin, { trace: true, 'trace-every': 10 });
    await page.goto(url);
    await waitForState(page, 'running');
    await page.waitForFunction(() => document.body.dataset.offline === 'ready', { timeout: 120_000, polling: 100 });

    await page.setOfflineMode(true);
    const served = session.server.requests.length;
    const before = log.trace.length;
    await page.reload();
    await waitForState(page, 'running');
    const scene = await log.waitForTrace((l) => l.type === 'scene', { from: before, what: 'the scene load of the offline visit' });
    const later = await log.waitForTrace((l) => l.type === 'state' && l.frame >= scene.frame + 30, { from: before, what: '30 frames offline' });
    assert.equal(later.gameState, 'Playing');
    assert.equal(session.server.requests.length, served, `nothing reached the server: ${session.server.requests.slice(served).join(', ')}`);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the service worker served the page');
    assert.equal(await page.evaluate(() => navigator.onLine), false, 'the network was cut');
  });
});
