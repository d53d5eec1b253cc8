// Headless Chromium with a WebGL2 context on the CPU (SwiftShader through ANGLE), a fresh
// profile, and nothing that reaches out to the network on its own.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// BR_CHROMIUM names the browser; otherwise the first of the usual names found on PATH.
export function findChromium() {
  if (process.env.BR_CHROMIUM) return process.env.BR_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no Chromium found on PATH: install it (scripts/setup-deps) or set BR_CHROMIUM');
}

export const chromiumFlags = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
  '--no-first-run',
  '--no-default-browser-check',
];

// Animation frames as fast as the page draws them, so long fixed-step runs take no longer than
// they must. Screenshots never finish in this mode: tests that take them run at the display's rate.
export const uncappedFrameFlags = ['--disable-gpu-vsync', '--disable-frame-rate-limit'];

export async function launchBrowser(extraFlags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'br-chromium-'));
  const args = [...chromiumFlags, ...extraFlags, `--user-data-dir=${profile}`];
  // Chromium will not start as root inside its sandbox; users are not root, so only then.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    protocolTimeout: 300_000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
