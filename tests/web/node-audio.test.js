// The WebAssembly build under node mixes the same sound as the native program: the --audio WAV of
// the same drive, byte for byte (the synth and the mixer use the engine's own arithmetic only).
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { nativeProgram, wasmNodeProgram } from './lib/site.js';

const runs = [
  { name: 'the autopilot to its game over', args: ['--input', 'autopilot', '--seed', '42', '--seconds', '90'] },
  { name: 'the autopilot at 1/30 s steps', args: ['--input', 'autopilot', '--seed', '9', '--step', '0.033333335', '--seconds', '60'] },
];

for (const run of runs) {
  test(`wasm under node sounds ${run.name} as the native program does`, { timeout: 300_000 }, () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'br-node-audio-'));
    try {
      const sound = (program, name) => {
        const file = path.join(dir, name);
        const [command, ...rest] = program;
        execFileSync(command, [...rest, '--headless', ...run.args, '--audio', file], { stdio: ['ignore', 'ignore', 'pipe'] });
        return fs.readFileSync(file);
      };
      const wasm = sound(['node', '--no-experimental-fetch', wasmNodeProgram()], 'wasm.wav');
      const native = sound([nativeProgram()], 'native.wav');
      assert.ok(native.length > 1_000_000, `a whole run's sound (${native.length} bytes)`);
      assert.equal(wasm.length, native.length, 'as long');
      assert.ok(wasm.equals(native), `the same bytes (first difference at byte ${wasm.findIndex((b, i) => b !== native[i])})`);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}
