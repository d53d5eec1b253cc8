// Vibration through navigator.vibrate: every vibration the game makes reaches the browser, and a
// lost attempt ends with the very long one, 720 ms, one second after the failure is reported.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, recordVibrations, waitForState } from './lib/gamePage.js';

let session;
before(async () => { session = await gameSession({ uncapped: true }); });
after(async () => { await session?.close(); });

const step = 0.05;

test('a lost attempt vibrates 720 ms one second after the fail event, through navigator.vibrate', { timeout: 420_000 }, async () => {
  await session.run(async () => {
    const { page, log } = await session.open({
      beforeLoad: recordVibrations,
    });
    // A finger held through the tutorial rams its cars; the first level then runs out of time.
    const input = session.server.addFile('/test/lose.touches', '0.2 down 540 700\n10.5 up\n');
    await page.goto(gameUrl(session.server.origin, { trace: true, step, screen: '1080x1920', input }));
    await waitForState(page, 'running');
    const fail = await log.waitForTrace((l) => l.type === 'analytics' && l.status === 'fail', { timeout: 360_000, what: 'the failed level' });
    const call = await log.waitForMessage((text) => text === 'navigator.vibrate 720', { what: 'navigator.vibrate(720)' });
    await log.framesLater(5);

    // The frame of the call: the trace lines written before it.
    const atCall = log.trace[call.traceBefore - 1];
    const delay = atCall.t - fail.t;
    assert.ok(delay >= 1.0 - step / 2 && delay <= 1.0 + 3 * step, `720 ms ${delay.toFixed(3)} s after the fail event (frame ${fail.frame} to ${atCall.frame})`);

    const recorded = log.messages.filter((m) => m.text.startsWith('navigator.vibrate ')).map((m) => Number(m.text.split(' ')[1]));
    const traced = log.trace.filter((l) => l.type === 'vibrate').map((l) => l.ms);
    assert.ok(traced.length > 3, `the drive vibrates on its rams and hits: ${traced.length} vibrations`);
    assert.deepEqual(recorded, traced, 'every vibration of the trace reached navigator.vibrate, in order');
    assert.equal(recorded.filter((ms) => ms === 720).length, 1, 'one very long vibration');
    assert.equal(recorded.at(-1), 720, 'and it is the last');
  });
});
