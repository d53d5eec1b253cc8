// Spacing of animation frames of the page on the phone (412 x 915 CSS px at DPR 2.625, touch),
// autopilot play, two sites side by side in one run: at 1x and at 4x CPU throttling, in
// interleaved rounds, the share of intervals over 17.5 ms (a frame a 60 Hz display missed) and
// over 33.4 ms (two missed), their median and 95th percentile.
//   node bench/web/frame-intervals.mjs NAME=SITE_FOLDER[?QUERY] NAME=SITE_FOLDER[?QUERY] ...
// e.g. before=/tmp/base/build/web/site after=build/web/site full=build/web/site?render-scale=1
// BR_FIGURE_SECONDS: seconds measured per page (default 10); BR_FIGURE_ROUNDS: rounds (default 2).
import { gameUrl, phone, waitForState } from '../../tests/web/lib/gamePage.js';
import { launchBrowser } from '../../tests/web/lib/browser.js';
import { startServer } from '../../tests/web/lib/server.js';

const seconds = Number(process.env.BR_FIGURE_SECONDS ?? 10);
const rounds = Number(process.env.BR_FIGURE_ROUNDS ?? 2);
const warmUp = 3;  // seconds after the first frame before measuring: the tutorial's start and the first scale steps

const sites = process.argv.slice(2).map((arg) => {
  const [name, rest] = arg.split(/=(.*)/s);
  const [folder, query = ''] = rest.split('?');
  return { name, folder, params: Object.fromEntries(new URLSearchParams(query)) };
});
if (sites.length === 0) {
  console.error('usage: node bench/web/frame-intervals.mjs NAME=SITE_FOLDER[?QUERY] ...');
  process.exit(2);
}

// Every animation frame's spacing from the one before, from the moment `measuring` is set.
const recordIntervals = () => {
  window.intervals = [];
  let last = null;
  const tick = (t) => {
    if (last !== null && window.measuring) window.intervals.push(t - last);
    last = t;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const quantile = (xs, q) => sorted(xs)[Math.min(xs.length - 1, Math.floor(q * xs.length))];
const share = (xs, over) => xs.filter((x) => x > over).length / xs.length;

async function measure(browser, site, throttle) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.setDefaultNavigationTimeout(180_000);
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(recordIntervals);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.goto(gameUrl(site.server.origin, { input: 'autopilot', ...site.params }));
    await waitForState(page, 'running', 180_000);
    await new Promise((r) => setTimeout(r, warmUp * 1000));
    await page.evaluate(() => { window.measuring = true; });
    await new Promise((r) => setTimeout(r, seconds * 1000));
    return await page.evaluate(() => window.intervals);
  } finally {
    await context.close();
  }
}

const browser = await launchBrowser();
for (const site of sites) site.server = await startServer(site.folder);
const results = new Map();  // "name x throttle" -> intervals
try {
  for (let round = 0; round < rounds; ++round) {
    for (const throttle of [1, 4]) {
      for (const site of sites) {
        const key = `${site.name} ${throttle}x`;
        results.set(key, [...(results.get(key) ?? []), ...(await measure(browser, site, throttle))]);
      }
    }
  }
} finally {
  await browser.close();
  for (const site of sites) await site.server.close();
}

const load = (await import('node:fs')).readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
console.log(`# Animation-frame intervals, ${phone.width} x ${phone.height} at DPR ${phone.deviceScaleFactor}, autopilot, ` +
            `${rounds} interleaved rounds of ${seconds} s per page (${new Date().toISOString()}; load average ${load})`);
console.log('| site | CPU | intervals | > 17.5 ms | > 33.4 ms | median | p95 |');
console.log('|---|---|---|---|---|---|---|');
for (const throttle of [1, 4]) {
  for (const site of sites) {
    const xs = results.get(`${site.name} ${throttle}x`);
    const pct = (x) => `${(100 * x).toFixed(1)} %`;
    console.log(`| ${site.name} | ${throttle}x | ${xs.length} | ${pct(share(xs, 17.5))} | ${pct(share(xs, 33.4))} | ` +
                `${quantile(xs, 0.5).toFixed(1)} ms | ${quantile(xs, 0.95).toFixed(1)} ms |`);
  }
}
