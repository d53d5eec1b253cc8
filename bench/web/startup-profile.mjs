// The page's start-up at 4x CPU (phone) under the sampling profiler, up to the first frame: each
// function's inclusive and self time over the whole start-up (TOP of each), and with
// BR_PROFILE_FOCUS the callee tree of the functions named. A site built with --profiling-funcs
// names the WebAssembly functions (the profiler itself slows the page: compare shares, not ms).
//   node bench/web/startup-profile.mjs SITE_FOLDER [TOP]
import { throttledStart } from './throttledStart.mjs';

const [folder, topArg] = process.argv.slice(2);
const top = Number(topArg ?? 25);
const { profile, marks } = await throttledStart(folder, async (page, cdp) => {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
}, async (page, cdp) => {
  const marks = await page.evaluate(() => [['start', 0], ...performance.getEntriesByType('mark').filter((m) => m.name.startsWith('bumper-rush: '))
    .map((m) => [m.name.slice('bumper-rush: '.length), m.startTime])]);
  return { profile: (await cdp.send('Profiler.stop')).profile, marks };
});
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
for (const n of profile.nodes) for (const c of n.children ?? []) byId.get(c).parent = n.id;
const name = (n) => (n.callFrame.functionName || '(anon)').replace(/std::__2::/g, '').replace(/\(anonymous namespace\)/g, 'anon').replace(/\(.*$/, '').slice(0, 90);
// Sample times in ms since navigation (the profiler's clock is the monotonic one, in µs).
let t = profile.startTime;
const samples = profile.samples.map((id, i) => {
  t += profile.timeDeltas[i];
  return { id, at: t / 1000, dt: (profile.timeDeltas[i + 1] ?? 0) / 1000 };
});
const report = (title, ss) => {
  const incl = new Map();
  const self = new Map();
  for (const s of ss) {
    const dt = s.dt;
    let n = byId.get(s.id);
    if (['(idle)', '(program)', '(garbage collector)'].includes(n.callFrame.functionName)) {
      self.set(n.callFrame.functionName, (self.get(n.callFrame.functionName) ?? 0) + dt);
      continue;
    }
    self.set(name(n), (self.get(name(n)) ?? 0) + dt);
    const seen = new Set();
    while (n) {
      const k = name(n);
      if (!seen.has(k)) { incl.set(k, (incl.get(k) ?? 0) + dt); seen.add(k); }
      n = n.parent ? byId.get(n.parent) : undefined;
    }
  }
  console.log(`\n## ${title}: ${ss.length} samples`);
  console.log('inclusive: ' + [...incl].sort((a, b) => b[1] - a[1]).slice(0, top).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(' | '));
  console.log('self: ' + [...self].sort((a, b) => b[1] - a[1]).slice(0, top).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(' | '));
};
console.log('marks: ' + marks.map(([n, at]) => `${n}@${at.toFixed(0)}`).join(' '));

report('whole start-up', samples);

// BR_PROFILE_FOCUS=regex: the callee tree under the functions whose name matches, merged by
// name, to BR_PROFILE_DEPTH levels, children above 1 % of the focus.
if (process.env.BR_PROFILE_FOCUS) {
  const focus = new RegExp(process.env.BR_PROFILE_FOCUS);
  const depth = Number(process.env.BR_PROFILE_DEPTH ?? 4);
  const time = new Map();
  for (const s of samples) time.set(s.id, (time.get(s.id) ?? 0) + s.dt);
  const total = (n) => (time.get(n.id) ?? 0) + (n.children ?? []).reduce((sum, c) => sum + total(byId.get(c)), 0);
  const merge = (nodes) => {
    const groups = new Map();
    for (const n of nodes) {
      const k = name(n);
      if (!groups.has(k)) groups.set(k, []);
      groups.get(k).push(n);
    }
    return [...groups].map(([k, ns]) => ({ k, ns, t: ns.reduce((s, n) => s + total(n), 0) })).sort((a, b) => b.t - a.t);
  };
  const roots = profile.nodes.filter((n) => focus.test(name(n)) && !(n.parent && focus.test(name(byId.get(n.parent)))));
  const print = (group, level, whole) => {
    console.log(`${'  '.repeat(level)}${group.t.toFixed(1)} ${group.k}`);
    if (level >= depth) return;
    for (const c of merge(group.ns.flatMap((n) => (n.children ?? []).map((id) => byId.get(id)))))
      if (c.t >= whole * 0.01) print(c, level + 1, whole);
  };
  for (const g of merge(roots)) print(g, 0, g.t);
}
