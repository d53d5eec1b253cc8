// One page start-up at 4x CPU (phone), traced: the renderer main thread's tasks up to the first
// frame, the longest events inside them by name, the other threads' work, and a table of the
// game's parts (between its marks) with what of each went into compiling WebAssembly functions
// on their first call and into waiting for the GPU process. For finding what the parts are made of.
//   node bench/web/startup-trace.mjs SITE_FOLDER [OUT.json]
import fs from 'node:fs';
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
