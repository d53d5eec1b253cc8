// The first minute on a slow mobile connection, measured side by side in one run: time from
// navigation to the page's first drawn frame (first visit, and again from the offline copy) and
// the bytes that came over the wire (as sent, and decoded), with Chromium's network throttled
// through the DevTools protocol to 1.6 Mbit/s down, 750 kbit/s up and 150 ms latency.
// Configurations:
//   before: BR_BEFORE_SITE (a site folder built from an earlier version) from python3 -m http.server,
//           the server the README suggested (nothing compressed, no cache headers)
//   after, plain host: this site from python3 -m http.server (no compressed copies sent)
//   after: this site from scripts/web-serve (Brotli copies, cache headers)
// Run by bench/web/first-load (which builds the site first). BR_LOAD_RUNS sets the runs per
// configuration (default 3); the figures are medians.
import { spawn } from 'node:child_process';
import path from 'node:path';

import { launchBrowser } from '../../tests/web/lib/browser.js';
import { gameUrl, phone, waitForState } from '../../tests/web/lib/gamePage.js';
import { repoRoot, siteFolder } from '../../tests/web/lib/site.js';

const runs = Number(process.env.BR_LOAD_RUNS ?? 3);
const network = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// A server in its own process; resolves with its origin once it listens.
function serve(kind, folder) {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const command = kind === 'web-serve'
    ? [path.join(repoRoot, 'scripts/web-serve'), ['--port', String(port), folder]]
    : ['python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)]];
  const child = spawn(command[0], command[1], { stdio: 'ignore' });
  const origin = `http://127.0.0.1:${port}`;
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const poll = () => fetch(origin + '/index.html').then(() => resolve({ origin, close: () => child.kill() }), () => {
      if (Date.now() - started > 10_000) reject(new Error(`${kind} did not start`));
      else setTimeout(poll, 100);
    });
    poll();
  });
}

// performance.now() when the page's state turns "running" (its first drawn frame).
const recordFirstFrame = () => {
  new MutationObserver(() => {
    if (document.body?.dataset.state === 'running' && !window.firstFrameAt) window.firstFrameAt = performance.now();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
};

// Counts what the page's own requests bring in: bytes as sent (headers and body) and decoded.
function countBytes(cdp) {
  const count = { wire: 0, decoded: 0 };
  cdp.on('Network.loadingFinished', (e) => { count.wire += e.encodedDataLength; });
  cdp.on('Network.dataReceived', (e) => { count.decoded += e.dataLength; });
  return count;
}

async function visit(browser, origin) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.setDefaultNavigationTimeout(180_000);
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(recordFirstFrame);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
    let bytes = countBytes(cdp);
    await page.goto(gameUrl(origin));
    await waitForState(page, 'running', 180_000);
    const first = { ms: await page.evaluate(() => window.firstFrameAt), ...bytes };
    await page.waitForFunction(() => document.body.dataset.offline === 'ready', { timeout: 180_000 });
    // Later visits: a new count, the same throttled network.
    cdp.removeAllListeners('Network.loadingFinished');
    cdp.removeAllListeners('Network.dataReceived');
    bytes = countBytes(cdp);
    await page.reload();
    await waitForState(page, 'running', 180_000);
    const cached = { ms: await page.evaluate(() => window.firstFrameAt), ...bytes };
    return { first, cached };
  } finally {
    await context.close();
  }
}

const configurations = [];
if (process.env.BR_BEFORE_SITE) configurations.push({ name: 'before (python3 -m http.server)', server: 'python', folder: process.env.BR_BEFORE_SITE });
configurations.push({ name: 'after, plain host (python3 -m http.server)', server: 'python', folder: siteFolder() });
configurations.push({ name: 'after (scripts/web-serve)', server: 'web-serve', folder: siteFolder() });

const browser = await launchBrowser();
const results = [];
try {
  for (const c of configurations) {
    const server = await serve(c.server, c.folder);
    const visits = [];
    try {
      for (let i = 0; i < runs; ++i) visits.push(await visit(browser, server.origin));
    } finally {
      server.close();
    }
    results.push({ ...c, visits });
  }
} finally {
  await browser.close();
}

const kb = (x) => `${(x / 1000).toFixed(0)} kB`;
const s = (x) => `${(x / 1000).toFixed(2)} s`;
console.log(`\n## First frame on 1.6 Mbit/s down, 150 ms latency (headless Chromium, phone 412 x 915; median of ${runs})`);
console.log('| site | first visit | over the wire | decoded | again (offline copy) | over the wire |');
console.log('|---|---|---|---|---|---|');
for (const r of results) {
  const m = (key, field) => median(r.visits.map((v) => v[key][field]));
  console.log(`| ${r.name} | ${s(m('first', 'ms'))} | ${kb(m('first', 'wire'))} | ${kb(m('first', 'decoded'))} | ${s(m('cached', 'ms'))} | ${kb(m('cached', 'wire'))} |`);
}
console.log('\nEvery run (first visit ms / again ms):');
for (const r of results) console.log(`${r.name}: ${r.visits.map((v) => `${v.first.ms.toFixed(0)}/${v.cached.ms.toFixed(0)}`).join(', ')}`);
