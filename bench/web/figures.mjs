// Figures of the web build, measured side by side in one run:
//   download size of the page's files (raw and gzip),
//   page load to the first drawn frame in headless Chromium (first visit and from the offline copy),
//   frame time of the page (SwiftShader) against the native window (llvmpipe) at the same size,
//   headless frames per second of the WebAssembly build under node against the native build.
// Run by bench/web/figures (which builds everything first); arguments come from its environment.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { gameSession, gameUrl, waitForState } from '../../tests/web/lib/gamePage.js';
import { nativeProgram, siteFolder, wasmNodeProgram } from '../../tests/web/lib/site.js';

const size = { width: 412, height: 915 };
const frameSeconds = Number(process.env.BR_FIGURE_SECONDS ?? 10);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

function downloadSizes() {
  const site = siteFolder();
  // The game's files carry a hash of their contents in their names (bumper-rush.HASH.wasm).
  const rows = ['wasm', 'js', 'data'].map((ext) => fs.readdirSync(site).find((f) => f.startsWith('bumper-rush.') && f.endsWith('.' + ext))).map((name) => {
    const body = fs.readFileSync(path.join(site, name));
    return { name, raw: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length };
  });
  rows.push({ name: 'total', raw: rows.reduce((s, r) => s + r.raw, 0), gzip: rows.reduce((s, r) => s + r.gzip, 0) });
  console.log('\n## Download size (gzip -9)');
  for (const r of rows) console.log(`${r.name.padEnd(18)} ${(r.raw / 1e6).toFixed(3)} MB raw  ${(r.gzip / 1e6).toFixed(3)} MB gzip`);
}

// performance.now() at the moment the page's state turns "running" (its first drawn frame).
const recordFirstFrame = () => {
  new MutationObserver(() => {
    if (document.body?.dataset.state === 'running' && !window.firstFrameAt) window.firstFrameAt = performance.now();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
};

async function pageLoad() {
  const session = await gameSession();
  const first = [], again = [];
  try {
    for (let i = 0; i < 3; ++i) {
      const { page, context } = await session.open({ beforeLoad: (p) => p.evaluateOnNewDocument(recordFirstFrame) });
      await page.goto(gameUrl(session.server.origin));
      await waitForState(page, 'running');
      first.push(await page.evaluate(() => window.firstFrameAt));
      await page.waitForFunction(() => document.body.dataset.offline === 'ready', { timeout: 60_000 });
      await page.reload();
      await waitForState(page, 'running');
      again.push(await page.evaluate(() => window.firstFrameAt));
      await context.close();
    }
  } finally {
    await session.close();
  }
  console.log('\n## Page load to first frame, headless Chromium, phone emulation (median of 3)');
  console.log(`first visit          ${ms(median(first))}   (${first.map(ms).join(', ')})`);
  console.log(`again, from the copy ${ms(median(again))}   (${again.map(ms).join(', ')})`);
}

// Frame times in the page, two ways, on the real clock:
//   interval: the spacing of animation frames at the display's 60 Hz (16.7 ms when the page keeps
//             up; uncapped, Chromium drops most frames it does not present, so the spacing says
//             nothing there);
//   synced:   from the start of an animation frame until its picture is drawn, as the native loop
//             counts, the frame rate not capped (a one-pixel read waits for the GPU process; the
//             round trip adds to it).
const recordFrames = (synced) => {
  window.frameTimes = [];
  const request = window.requestAnimationFrame.bind(window);
  const pixel = new Uint8Array(4);
  let last = null;
  window.requestAnimationFrame = (callback) => request((t) => {
    const start = performance.now();
    if (!synced && last !== null) window.frameTimes.push(start - last);
    last = start;
    callback(t);
    if (!synced) return;
    const gl = document.getElementById('canvas')?.getContext('webgl2');
    if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    window.frameTimes.push(performance.now() - start);
  });
};

async function pageFrameTime(synced) {
  const session = await gameSession({ uncapped: synced });
  try {
    const { page } = await session.open({ emulate: { ...size, deviceScaleFactor: 1 }, beforeLoad: (p) => p.evaluateOnNewDocument(recordFrames, synced) });
    await page.goto(gameUrl(session.server.origin, { input: 'autopilot' }));
    await waitForState(page, 'running');
    await new Promise((resolve) => setTimeout(resolve, frameSeconds * 1000));
    const times = (await page.evaluate(() => window.frameTimes)).slice(10);
    return { frames: times.length, mean: times.reduce((s, g) => s + g, 0) / times.length, median: median(times), late: times.filter((t) => t > 20).length };
  } finally {
    await session.close();
  }
}

function nativeFrameTime(frames) {
  const args = ['-a', '-s', '-screen 0 1280x1024x24', nativeProgram(), '--window', `${size.width}x${size.height}`, '--stats', '--frames', String(frames), '--input', 'autopilot'];
  const out = execFileSync('xvfb-run', args, { encoding: 'utf8', maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'ignore'] });
  const renderer = out.match(/^renderer: (.*)$/m)?.[1] ?? '?';
  const times = [...out.matchAll(/^frame \d+: \d+ draw calls, ([\d.]+) ms, scale [\d.]+$/gm)].map((m) => Number(m[1])).slice(10);
  return { renderer, frames: times.length, mean: times.reduce((s, t) => s + t, 0) / times.length, median: median(times) };
}

async function frameTimes() {
  const interval = await pageFrameTime(false);
  const synced = await pageFrameTime(true);
  const native = nativeFrameTime(Math.round(frameSeconds * 60));
  console.log(`\n## Frame time at ${size.width} x ${size.height}, autopilot`);
  console.log(`page, Chromium SwiftShader, interval  mean ${ms(interval.mean)}  median ${ms(interval.median)}  (${interval.frames} frames, ${interval.late} over 20 ms: spacing of animation frames at 60 Hz)`);
  console.log(`page, Chromium SwiftShader, synced    mean ${ms(synced.mean)}  median ${ms(synced.median)}  (${synced.frames} frames: frame start to its picture read back)`);
  console.log(`native window, ${native.renderer}\n                                       mean ${ms(native.mean)}  median ${ms(native.median)}  (${native.frames} frames: frame start to the swap, fixed step, under Xvfb)`);
  console.log(`page / native, means: interval ${(interval.mean / native.mean).toFixed(2)}, synced ${(synced.mean / native.mean).toFixed(2)}`);
}

function headlessRate(command, args, frames) {
  const run = (n) => {
    const start = process.hrtime.bigint();
    const result = spawnSync(command, [...args, '--headless', '--input', 'autopilot', '--frames', String(n)], { stdio: 'ignore' });
    if (result.status !== 0) throw new Error(`${command} ${args.join(' ')} exited with ${result.status}`);
    return Number(process.hrtime.bigint() - start) / 1e9;
  };
  const startup = median([run(1), run(1), run(1)]);
  const total = median([run(frames), run(frames), run(frames)]);
  return { fps: (frames - 1) / (total - startup), startup };
}

function headless() {
  const frames = 7200;
  const native = headlessRate(nativeProgram(), [], frames);
  const wasm = headlessRate('node', ['--no-experimental-fetch', wasmNodeProgram()], frames);
  console.log(`\n## Headless frames per second, autopilot, ${frames} frames (start-up taken off; median of 3)`);
  console.log(`native        ${native.fps.toFixed(0)} frames/s  (start-up ${(native.startup * 1000).toFixed(0)} ms)`);
  console.log(`wasm in node  ${wasm.fps.toFixed(0)} frames/s  (start-up ${(wasm.startup * 1000).toFixed(0)} ms)`);
  console.log(`wasm / native ${(wasm.fps / native.fps).toFixed(2)}`);
}

const load = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
console.log(`# Bumper Rush web figures (${new Date().toISOString()}; load average ${load}; ${process.env.BR_FIGURE_NOTE ?? ''})`);
downloadSizes();
await pageLoad();
await frameTimes();
headless();
