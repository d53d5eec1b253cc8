// Page start-up on the phone (412 x 915 at DPR 2.625) under CPU throttling, several sites side by
// side in interleaved rounds, each load a first visit from a local server: when the files are in
// (download), when the runtime is up (the WebAssembly compiled and instantiated, the preloaded
// files in its file system), the first frame drawn (main: the content, the font's atlas, the
// first frame), and the longest main-thread tasks. Where the game marks the parts of its
// start-up (performance.mark "bumper-rush: PART"), a second table gives each part's time from
// the one before. Medians of the rounds.
//   node bench/web/startup.mjs NAME=SITE_FOLDER ...
// BR_FIGURE_ROUNDS (default 5), BR_FIGURE_THROTTLE (default 4), BR_FIGURE_WARM (see below).
import { gameUrl, phone, waitForState } from '../../tests/web/lib/gamePage.js';
import { launchBrowser } from '../../tests/web/lib/browser.js';
import { startServer } from '../../tests/web/lib/server.js';

const rounds = Number(process.env.BR_FIGURE_ROUNDS ?? 5);
const throttle = Number(process.env.BR_FIGURE_THROTTLE ?? 4);
// BR_FIGURE_WARM=MS: measure the visit MS after a first one instead of the first.
const warm = Number(process.env.BR_FIGURE_WARM ?? 0);
const sites = process.argv.slice(2).map((arg) => {
  const [name, folder] = arg.split(/=(.*)/s);
  return { name, folder, runs: [] };
});

const watch = () => {
  window.startup = { tasks: [] };
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.startup.tasks.push(e.duration);
  }).observe({ type: 'longtask', buffered: true });
  // The page sets window.Module with its onRuntimeInitialized: the moment main is called.
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      const ready = value?.onRuntimeInitialized;
      if (ready) {
        value.onRuntimeInitialized = (...args) => {
          window.startup.runtime = performance.now();
          return ready(...args);
        };
      }
    },
  });
  const poll = setInterval(() => {
    if (document.body?.dataset.state === 'running') {
      window.startup.firstFrame = performance.now();
      clearInterval(poll);
    }
  }, 2);
};

async function load(browser, site) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.setDefaultNavigationTimeout(180_000);
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(watch);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.goto(gameUrl(site.server.origin));
    await waitForState(page, 'running', 180_000);
    if (warm) {
      // A player's next visit: the same browser profile a while later, the files and compiled code
      // kept by the browser and the service worker.
      await new Promise((resolve) => setTimeout(resolve, warm));
      await page.reload();
      await waitForState(page, 'running', 180_000);
    }
    return await page.evaluate(() => {
      const files = performance.getEntriesByType('resource').filter((e) => /bumper-rush\.([0-9a-f]+\.)?(js|wasm|data)$/.test(e.name));
      const tasks = [...window.startup.tasks].sort((a, b) => b - a);
      // The game's own marks of its start-up parts (sites that have them).
      const marks = Object.fromEntries(performance.getEntriesByType('mark').filter((m) => m.name.startsWith('bumper-rush: '))
        .map((m) => [m.name.slice('bumper-rush: '.length), m.startTime]));
      return {
        marks,
        download: Math.max(...files.map((e) => e.responseEnd)),
        runtime: window.startup.runtime,
        firstFrame: window.startup.firstFrame,
        longest: tasks[0] ?? 0,
        second: tasks[1] ?? 0,
        longTotal: tasks.reduce((s, t) => s + t, 0),
      };
    });
  } finally {
    await context.close();
  }
}

const browser = await launchBrowser();
for (const site of sites) site.server = await startServer(site.folder);
try {
  for (let round = 0; round < rounds; ++round) for (const site of sites) site.runs.push(await load(browser, site));
} finally {
  await browser.close();
  for (const site of sites) await site.server.close();
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(0)} ms`;
const load_ = (await import('node:fs')).readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
console.log(`# Page start-up, ${warm ? `a visit ${warm} ms after the first` : 'first visit'}, ${throttle}x CPU, ${rounds} interleaved rounds, medians (load average ${load_})`);
console.log('| site | files in | runtime up | first frame | first frame against the first site (median of the rounds\' ratios, range) | runtime up - files in | first frame - runtime up | longest task | 2nd | long tasks |');
console.log('|---|---|---|---|---|---|---|---|---|---|');
for (const s of sites) {
  const m = (k) => median(s.runs.map((r) => r[k]));
  const d = (a, b) => median(s.runs.map((r) => r[a] - r[b]));
  // Each round's loads came one after the other: their ratio shares the moment's load.
  const ratios = s.runs.map((r, i) => r.firstFrame / sites[0].runs[i].firstFrame).sort((a, b) => a - b);
  const ratio = `${median(ratios).toFixed(2)} (${ratios[0].toFixed(2)} to ${ratios.at(-1).toFixed(2)})`;
  console.log(`| ${s.name} | ${ms(m('download'))} | ${ms(m('runtime'))} | ${ms(m('firstFrame'))} | ${ratio} | ${ms(d('runtime', 'download'))} | ` +
              `${ms(d('firstFrame', 'runtime'))} | ${ms(m('longest'))} | ${ms(m('second'))} | ${ms(m('longTotal'))} |`);
}

const parts = ['window', 'content', 'font', 'atlas', 'game', 'first frame'];
const marked = sites.filter((site) => site.runs.every((r) => parts.every((p) => r.marks[p] !== undefined)));
if (marked.length) {
  console.log('');
  console.log(`| site | runtime up to ${parts.join(' | ')} |`);
  console.log(`|---|${parts.map(() => '---|').join('')}`);
  for (const s of marked) {
    const part = (i) => median(s.runs.map((r) => r.marks[parts[i]] - (i === 0 ? r.runtime : r.marks[parts[i - 1]])));
    console.log(`| ${s.name} | ${parts.map((_, i) => ms(part(i))).join(' | ')} |`);
  }
}
