// Headless frames per second of several builds of the game, start-up taken off, in interleaved
// rounds (median of the rounds), each against the first given:
//   node bench/web/headless-ratio.mjs native=build/dev/bumper-rush wasm=build/web/bumper-rush-node.js ...
// A program ending in .js runs under node. BR_FIGURE_FRAMES (default 7200), BR_FIGURE_ROUNDS (default 7).
import { spawnSync } from 'node:child_process';

const frames = Number(process.env.BR_FIGURE_FRAMES ?? 7200);
const rounds = Number(process.env.BR_FIGURE_ROUNDS ?? 7);
const builds = process.argv.slice(2).map((arg) => {
  const [name, program] = arg.split(/=(.*)/s);
  return { name, program, rates: [], startups: [] };
});
if (builds.length === 0) {
  console.error('usage: node bench/web/headless-ratio.mjs NAME=PROGRAM ...');
  process.exit(2);
}

function seconds(build, n) {
  const [command, args] = build.program.endsWith('.js') ? ['node', ['--no-experimental-fetch', build.program]] : [build.program, []];
  const start = process.hrtime.bigint();
  const run = spawnSync(command, [...args, '--headless', '--input', 'autopilot', '--frames', String(n)], { stdio: 'ignore' });
  if (run.status !== 0) throw new Error(`${build.program} exited with ${run.status}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
for (let round = 0; round < rounds; ++round) {
  for (const build of builds) {
    const startup = seconds(build, 1);
    const total = seconds(build, frames);
    build.startups.push(startup);
    build.rates.push((frames - 1) / (total - startup));
  }
}
const load = (await import('node:fs')).readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
console.log(`# Headless autopilot, ${frames} frames, ${rounds} interleaved rounds, medians (load average ${load})`);
console.log('| build | frames/s | µs per frame | start-up | time per frame against the first |');
console.log('|---|---|---|---|---|');
const first = median(builds[0].rates);
for (const b of builds) {
  const rate = median(b.rates);
  console.log(`| ${b.name} | ${rate.toFixed(0)} | ${(1e6 / rate).toFixed(1)} | ${(median(b.startups) * 1000).toFixed(0)} ms | ${(first / rate).toFixed(2)} |`);
}
