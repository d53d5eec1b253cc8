// A page of the game under test: phone emulation, the address with the run's parameters, and
// everything the page writes to the console (the trace lines parsed), with waits on its state.
import { launchBrowser, uncappedFrameFlags } from './browser.js';
import { startServer } from './server.js';
import { siteFolder } from './site.js';

export const phone = {
  width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: false,
};
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36';

// The page address: `true` values are bare flags (`trace`), others key=value.
export function gameUrl(origin, params = {}) {
  const parts = [];
  for (const [key, value] of Object.entries(params)) {
    if (value === undefined || value === false) continue;
    parts.push(value === true ? key : `${key}=${encodeURIComponent(value)}`);
  }
  return `${origin}/index.html${parts.length ? '?' + parts.join('&') : ''}`;
}

// The console of one page: every message in order, the trace lines among them, and waits for a
// trace line that matches.
export class ConsoleLog {
  constructor(page) {
    this.messages = [];
    this.trace = [];
    this.traceText = [];
    this.waiters = [];
    page.on('console', (msg) => this.add(msg.type(), msg.text()));
    page.on('pageerror', (err) => this.add('pageerror', String(err?.stack ?? err)));
    page.on('requestfailed', (req) => this.add('requestfailed', `${req.url()} ${req.failure()?.errorText ?? ''}`));
  }

  add(type, text) {
    // traceBefore: how many trace lines came before this message.
    this.messages.push({ type, text, traceBefore: this.trace.length });
    if (type !== 'log' || !text.startsWith('{')) return;
    let line;
    try {
      line = JSON.parse(text);
    } catch {
      return;
    }
    if (typeof line !== 'object' || line === null || !('frame' in line) || !('type' in line)) return;
    this.trace.push(line);
    this.traceText.push(text);
    this.waiters = this.waiters.filter((w) => {
      if (!w.match(line)) return true;
      clearTimeout(w.timer);
      w.resolve(line);
      return false;
    });
  }

  // Resolves with the first trace line from index `from` on that matches.
  waitForTrace(match, { from = 0, timeout = 120_000, what = 'a trace line' } = {}) {
    const seen = this.trace.slice(from).find(match);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { match, resolve };
      waiter.timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`timed out after ${timeout} ms waiting for ${what}`));
      }, timeout);
      this.waiters.push(waiter);
    });
  }

  // Resolves once `count` more frames have ended (their state snapshots are in the trace).
  framesLater(count = 1, options = {}) {
    const last = this.trace.findLast((l) => l.type === 'state')?.frame ?? -1;
    return this.waitForTrace((l) => l.type === 'state' && l.frame >= last + count, { what: `${count} more frames`, ...options });
  }

  // Resolves with the first console message from index `from` on that matches.
  async waitForMessage(match, { from = 0, timeout = 120_000, what = 'a console message' } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const found = this.messages.slice(from).find((m) => match(m.text, m.type));
      if (found) return found;
      if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  states(from = 0) {
    return this.trace.slice(from).filter((l) => l.type === 'state');
  }

  // The console as the failure report shows it: the last `count` messages.
  tail(count = 25) {
    return this.messages.slice(-count).map((m) => `  [${m.type}] ${m.text.length > 240 ? m.text.slice(0, 240) + '…' : m.text}`).join('\n');
  }
}

// Waits until document.body.dataset.state is `state` (or "error", which fails at once).
// Stands in for the device's vibrator before the page's own script runs: each call is logged to
// the console as "navigator.vibrate PATTERN". For `open({ beforeLoad })`.
export function recordVibrations(page) {
  return page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      writable: true,
      value(pattern) {
        console.log('navigator.vibrate ' + JSON.stringify(pattern));
        return true;
      },
    });
  });
}

export async function waitForState(page, state, timeout = 120_000) {
  const got = await page.waitForFunction(
    (want) => {
      const s = document.body?.dataset.state;
      return (s === want || s === 'error') && s;
    },
    { timeout, polling: 50 },
    state,
  ).then((h) => h.jsonValue());
  if (got === 'error') {
    const message = await page.$eval('#message', (e) => e.textContent).catch(() => '(no #message)');
    throw new Error(`the page reports an error: ${message}`);
  }
}

// One browser and one server for a test file; `open` makes a new page with its console log.
// Every failure inside `run` prints the page's console before it is reported. `uncapped` runs
// animation frames as fast as they are drawn (no screenshots then). `root` serves another folder
// than the built site, `plainHost` as a server without cache headers does (see startServer).
export async function gameSession({ uncapped = false, browserFlags = [], root = siteFolder(), plainHost = false } = {}) {
  const server = await startServer(root, { plainHost });
  const browser = await launchBrowser([...(uncapped ? uncappedFrameFlags : []), ...browserFlags]);
  const logs = [];
  const contexts = [];
  return {
    server,
    browser,
    async open({ emulate = phone, beforeLoad } = {}) {
      const context = await browser.createBrowserContext();
      contexts.push(context);
      const page = await context.newPage();
      // A loaded machine (CI on two cores, several test files at once) can take far longer than
      // puppeteer's 30 s to load the page; the page's own state says when it has started.
      page.setDefaultNavigationTimeout(180_000);
      if (emulate) {
        await page.setViewport(emulate);
        if (emulate.isMobile) await page.setUserAgent(phoneAgent);
      }
      const log = new ConsoleLog(page);
      logs.push(log);
      if (beforeLoad) await beforeLoad(page);
      return { page, log, context };
    },
    async run(body) {
      try {
        return await body();
      } catch (err) {
        for (const [i, log] of logs.entries()) {
          process.stderr.write(`--- console of page ${i + 1} (last messages)\n${log.tail()}\n`);
        }
        throw err;
      }
    },
    async close() {
      // A page still running its game at full speed makes a plain browser close slow: stop it first.
      const timer = setTimeout(() => browser.process()?.kill('SIGKILL'), 3000);
      await Promise.all(contexts.map((c) => c.close().catch(() => {})));
      await browser.close().catch(() => {});
      clearTimeout(timer);
      await server.close();
    },
  };
}
