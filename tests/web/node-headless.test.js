// The WebAssembly build under node runs the same headless game as the native program: the same
// trace for the same drive, byte for byte (no browser: a quick check of the compiled code alone).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { nativeProgram, wasmNodeProgram } from './lib/site.js';
import { weavingDrive } from './lib/touchScript.js';
import { assertSameTrace } from './lib/traceCompare.js';

const runs = [
  { name: 'the autopilot for 120 s', args: ['--input', 'autopilot', '--seconds', '120'] },
  { name: 'a scripted drive at 1/30 s steps on seed 9', script: true, args: ['--seed', '9', '--step', '0.033333335', '--seconds', '90'] },
];

for (const run of runs) {
  test(`wasm under node traces ${run.name} as the native program does`, { timeout: 300_000 }, () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'br-node-headless-'));
    try {
      const args = ['--headless', ...run.args];
      if (run.script) {
        const file = path.join(dir, 'drive.touches');
        fs.writeFileSync(file, weavingDrive({ width: 1080, height: 1920, seconds: 90 }));
        args.push('--input', file);
      }
      const trace = (program, name) => {
        const file = path.join(dir, name);
        const [command, ...rest] = program;
        execFileSync(command, [...rest, ...args, '--trace', file], { stdio: ['ignore', 'ignore', 'pipe'], maxBuffer: 64 << 20 });
        return fs.readFileSync(file, 'utf8').split('\n');
      };
      assertSameTrace(trace(['node', '--no-experimental-fetch', wasmNodeProgram()], 'wasm.jsonl'), trace([nativeProgram()], 'native.jsonl'), 'wasm against native');
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}
