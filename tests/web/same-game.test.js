// Same game everywhere: a scripted minute in the page, at a fixed step, gives the trace of the
// native headless program with the same step, seed, screen and touch script, byte for byte.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, waitForState } from './lib/gamePage.js';
import { nativeProgram } from './lib/site.js';
import { weavingDrive } from './lib/touchScript.js';
import { assertSameTrace } from './lib/traceCompare.js';

let session;
before(async () => { session = await gameSession({ uncapped: true }); });
after(async () => { await session?.close(); });

// A small screen keeps the software renderer quick; the game scales its UI to any screen.
const run = { seed: 5, step: '0.016666668', screen: '360x640', frames: 3600 };

test('a scripted 60-second run in the page gives the native headless trace byte for byte', { timeout: 900_000 }, async () => {
  const script = weavingDrive({ width: 360, height: 640, seconds: 60 });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'br-same-game-'));
  const scriptFile = path.join(dir, 'drive.touches');
  const traceFile = path.join(dir, 'native.jsonl');
  fs.writeFileSync(scriptFile, script);
  execFileSync(nativeProgram(), ['--headless', '--seed', String(run.seed), '--step', run.step, '--screen', run.screen,
    '--input', scriptFile, '--frames', String(run.frames), '--trace', traceFile], { stdio: ['ignore', 'ignore', 'pipe'], maxBuffer: 64 << 20 });
  const native = fs.readFileSync(traceFile, 'utf8').split('\n').filter(Boolean);
  fs.rmSync(dir, { recursive: true, force: true });

  await session.run(async () => {
    const { page, log } = await session.open({ emulate: { width: 240, height: 427, deviceScaleFactor: 1.5 } });
    const input = session.server.addFile('/test/drive.touches', script);
    await page.goto(gameUrl(session.server.origin, { ...run, input, trace: true }));
    await waitForState(page, 'done', 840_000);

    const kinds = new Set(native.map((l) => JSON.parse(l).type));
    for (const kind of ['scene', 'state', 'vibrate', 'label', 'analytics']) assert.ok(kinds.has(kind), `the drive's trace has ${kind} lines`);
    assert.equal(native.filter((l) => l.includes('"type":"state"')).length, run.frames, 'a state snapshot every frame');
    assertSameTrace(log.traceText, native, 'page against native');
  });
});
