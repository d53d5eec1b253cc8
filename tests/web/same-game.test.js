// Same game everywhere: a scripted minute in the page, at a fixed step, gives the trace of the
// native headless program with the same step, seed, screen and touch script, byte for byte; so
// does a run without input, which the page plays one frame per animation frame.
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

// The native headless trace of a run, and the touch script it played (if any).
function nativeTrace(run, script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'br-same-game-'));
  const traceFile = path.join(dir, 'native.jsonl');
  const args = ['--headless', '--seed', String(run.seed), '--step', run.step, '--screen', run.screen,
    '--frames', String(run.frames), '--trace', traceFile];
  if (script) {
    const scriptFile = path.join(dir, 'drive.touches');
    fs.writeFileSync(scriptFile, script);
    args.push('--input', scriptFile);
  }
  execFileSync(nativeProgram(), args, { stdio: ['ignore', 'ignore', 'pipe'], maxBuffer: 64 << 20 });
  const native = fs.readFileSync(traceFile, 'utf8').split('\n').filter(Boolean);
  fs.rmSync(dir, { recursive: true, force: true });
  return native;
}

// The page's trace of the same run, once it is done.
async function pageTrace(run, script, timeout) {
  let trace;
  await session.run(async () => {
    const { page, log } = await session.open({ emulate: { width: 240, height: 427, deviceScaleFactor: 1.5 } });
    const input = script ? session.server.addFile('/test/drive.touches', script) : undefined;
    await page.goto(gameUrl(session.server.origin, { ...run, input, trace: true }));
    await waitForState(page, 'done', timeout);
    trace = log.traceText;
  });
  return trace;
}

// A small screen keeps the software renderer quick; the game scales its UI to any screen.
const run = { seed: 5, step: '0.016666668', screen: '360x640', frames: 3600 };

test('a scripted 60-second run in the page gives the native headless trace byte for byte', { timeout: 900_000 }, async () => {
  const script = weavingDrive({ width: 360, height: 640, seconds: 60 });
  const native = nativeTrace(run, script);
  const kinds = new Set(native.map((l) => JSON.parse(l).type));
  for (const kind of ['scene', 'state', 'vibrate', 'label', 'analytics']) assert.ok(kinds.has(kind), `the drive's trace has ${kind} lines`);
  assert.equal(native.filter((l) => l.includes('"type":"state"')).length, run.frames, 'a state snapshot every frame');
  assertSameTrace(await pageTrace(run, script, 840_000), native, 'page against native');
});

test('a fixed-step run without input, a frame per animation frame, gives the native trace and ends at its last frame', { timeout: 600_000 }, async () => {
  const untouched = { seed: 42, step: '0.016666668', screen: '360x640', frames: 900 };
  const native = nativeTrace(untouched);
  assert.equal(native.filter((l) => l.includes('"type":"state"')).length, untouched.frames, 'a state snapshot every frame');
  assertSameTrace(await pageTrace(untouched, undefined, 540_000), native, 'page against native');
});
