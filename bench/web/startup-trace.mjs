// One page start-up at 4x CPU (phone), traced: the renderer main thread's tasks up to the first
// frame, the longest events inside them by name, the other threads' work, and a table of the
// game's parts (between its marks) with what of each went into compiling WebAssembly functions
// on their first call and into waiting for the GPU process. For finding what the parts are made of.
//   node bench/web/startup-trace.mjs SITE_FOLDER [OUT.json]
// BR_TRACE_FUNCTIONS=N: also the N functions whose first-call compiling took longest, with their
// code size and part, and the total code compiled (names need a site linked with --profiling-funcs).
import fs from 'node:fs';
import path from 'node:path';
import { throttledStart } from './throttledStart.mjs';

const [folder, out] = process.argv.slice(2);
const { events, marks } = await throttledStart(folder, async (page) => {
  await page.tracing.start({ categories: ['devtools.timeline', 'v8', 'v8.wasm', 'blink', 'gpu', 'disabled-by-default-devtools.timeline', 'toplevel', 'loading', 'blink.user_timing'] });
}, async (page) => {
  const marks = await page.evaluate(() => performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
  const buffer = await page.tracing.stop();
  if (out) fs.writeFileSync(out, buffer);
  return { events: JSON.parse(Buffer.from(buffer).toString()).traceEvents, marks };
});
// The renderer's main thread: the one with the page's script evaluation.
const named = events.filter((e) => e.name === 'thread_name');
const mains = named.filter((e) => e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`);
const eval_ = events.find((e) => e.name === 'EvaluateScript' && mains.includes(`${e.pid}:${e.tid}`));
const key = `${eval_.pid}:${eval_.tid}`;
const nav = events.find((e) => e.name === 'navigationStart' && `${e.pid}:${e.tid}` === key) ?? events.find((e) => e.name === 'navigationStart');
const t0 = nav.ts;
const onMain = events.filter((e) => `${e.pid}:${e.tid}` === key && e.ph === 'X');
const ms = (us) => (us / 1000).toFixed(1);
console.log('marks', marks.map(([n, t]) => `${n.replace('bumper-rush: ', '')}@${t.toFixed(0)}`).join(' '));
const tasks = onMain.filter((e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask').filter((e) => e.dur > 3000);
for (const t of tasks) {
  const inside = onMain.filter((e) => e !== t && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur && e.dur > 2000 && e.name !== 'RunTask');
  const top = inside.sort((a, b) => b.dur - a.dur).slice(0, 6).map((e) => `${e.name}${e.args?.data?.url ? '(' + e.args.data.url.split('/').pop().slice(0, 30) + ')' : ''}${e.args?.data?.functionName ? '(' + e.args.data.functionName + ')' : ''} ${ms(e.dur)}`);
  console.log(`@${ms(t.ts - t0)} ${ms(t.dur)} ms: ${top.join(', ')}`);
}
// Other threads' work between navigation and the first frame (compile threads, GPU).
const end = t0 + 1000 * Math.max(...marks.map(([, t]) => t));
const byThread = new Map();
for (const e of events) {
  if (e.ph !== 'X' || e.ts < t0 || e.ts > end || `${e.pid}:${e.tid}` === key) continue;
  const thread = named.find((n) => n.pid === e.pid && n.tid === e.tid)?.args?.name ?? `${e.pid}:${e.tid}`;
  const k = `${thread} ${e.name}`;
  byThread.set(k, (byThread.get(k) ?? 0) + e.dur);
}
console.log([...byThread].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([k, d]) => `${k} ${ms(d)}`).join('\n'));

// Each part of the start-up (between the game's marks): how long it took, and how much of that
// the page's thread spent compiling WebAssembly functions on their first call and waiting for
// the GPU process.
const userMarks = events.filter((e) => e.cat?.includes('blink.user_timing') && e.name.startsWith('bumper-rush: '))
  .map((e) => [e.name.slice('bumper-rush: '.length), e.ts]).filter((m, i, all) => all.findIndex((x) => x[0] === m[0]) === i)
  .sort((a, b) => a[1] - b[1]);
const bounds = [['navigation', t0], ...userMarks];
const within = (list, a, b) => list.reduce((sum, e) => sum + Math.max(0, Math.min(e.ts + e.dur, b) - Math.max(e.ts, a)), 0);
const lazy = onMain.filter((e) => e.name === 'wasm.CompileLazy');
const gpuWaits = onMain.filter((e) => e.name === 'CommandBufferProxyImpl::WaitForGetOffset' || e.name === 'CommandBufferProxyImpl::Initialize');
console.log('\n| part | ms | of which compiling WebAssembly on first call | waiting for the GPU process |');
console.log('|---|---|---|---|');
for (let i = 1; i < bounds.length; ++i) {
  const [a, b] = [bounds[i - 1][1], bounds[i][1]];
  console.log(`| ${bounds[i - 1][0]} to ${bounds[i][0]} | ${ms(b - a)} | ${ms(within(lazy, a, b))} | ${ms(within(gpuWaits, a, b))} |`);
}

if (process.env.BR_TRACE_FUNCTIONS) {
  const { names, sizes } = wasmFunctions(fs.readFileSync(path.join(folder, fs.readdirSync(folder).find((f) => f.endsWith('.wasm')))));
  const partOf = (ts) => (userMarks.find(([, t]) => ts < t) ?? ['after the first frame'])[0];
  const compiled = lazy.map((e) => ({ ms: e.dur / 1000, bytes: sizes[e.args.func_index] ?? 0, part: partOf(e.ts),
    name: (names.get(e.args.func_index) ?? `function ${e.args.func_index}`).replace(/std::__2::/g, '') }));
  const bytes = compiled.reduce((sum, f) => sum + f.bytes, 0);
  console.log(`\nfirst-call compiling: ${compiled.length} functions, ${ms(1000 * compiled.reduce((sum, f) => sum + f.ms, 0))} ms, ` +
    `${bytes} of the module's ${sizes.reduce((sum, b) => sum + (b ?? 0), 0)} bytes of code`);
  for (const f of compiled.sort((a, b) => b.ms - a.ms).slice(0, Number(process.env.BR_TRACE_FUNCTIONS)))
    console.log(`${f.ms.toFixed(2)} ms ${f.bytes} B (${f.part}) ${f.name.slice(0, 140)}`);
}

// Each function's body size by index (imports first, as the trace counts them) and, where the
// module has a name section, its name.
function wasmFunctions(b) {
  let p = 8;
  const uint = () => {
    let r = 0, shift = 0, x;
    do { x = b[p++]; r |= (x & 0x7f) << shift; shift += 7; } while (x & 0x80);
    return r >>> 0;
  };
  const skip = () => { const length = uint(); p += length; };
  const names = new Map();
  const sizes = [];
  let imports = 0;
  while (p < b.length) {
    const id = b[p++];
    const end = uint() + p;
    if (id === 2) {
      for (let n = uint(); n > 0; --n) {
        skip(); skip();
        const kind = b[p++];
        if (kind === 0) { uint(); ++imports; }
        else if (kind === 1) { p++; if (b[p++] & 1) { uint(); } uint(); }
        else if (kind === 2) { if (b[p++] & 1) { uint(); } uint(); }
        else if (kind === 3) p += 2;
        else if (kind === 4) { p++; uint(); }
      }
    } else if (id === 10) {
      for (let n = uint(), i = 0; i < n; ++i) { const size = uint(); sizes[imports + i] = size; p += size; }
    } else if (id === 0) {
      const length = uint();
      const section = b.subarray(p, p + length).toString();
      p += length;
      while (section === 'name' && p < end) {
        const sub = b[p++];
        const subEnd = uint() + p;
        if (sub === 1) for (let n = uint(); n > 0; --n) { const index = uint(); const l = uint(); names.set(index, b.subarray(p, p + l).toString()); p += l; }
        p = subEnd;
      }
    }
    p = end;
  }
  return { names, sizes };
}
