// The page talks to the player, not to the console: bad address parameters are told on the page,
// one line each; the console gets the game's info lines only when asked (?verbose), warnings and
// errors at their own levels; a phone held sideways is asked to be turned upright and the game
// waits; every control is at least 48 x 48 CSS pixels; while loading the title and a growing bar
// show, never a blank screen.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, phone, waitForState } from './lib/gamePage.js';
import { decodePng } from './lib/png.js';
import { siteFolder } from './lib/site.js';

let session;
before(async () => { session = await gameSession(); });
after(async () => { await session?.close(); });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('bad address parameters are told on the page, one line per problem in the address\'s words', { timeout: 180_000 }, async () => {
  await session.run(async () => {
    const cases = [
      [{ seed: 'abc' }, [/^seed: expected a whole number/]],
      [{ step: '0', frames: 'many' }, [/^step: expected a number from 0\.0001 to 1, got '0'$/, /^frames: expected a whole number above 0, got 'many'$/]],
      [{ screen: '10', 'trace-every': 'x', seed: '-1' }, [/^screen: /, /^trace-every: /, /^seed: expected /]],
    ];
    for (const [params, lines] of cases) {
      const { page, log } = await session.open();
      await page.goto(gameUrl(session.server.origin, params));
      await page.waitForFunction(() => document.body.dataset.state === 'error', { timeout: 120_000 });
      const shown = await page.$eval('#message', (m) => ({ text: m.innerText, visible: m.getBoundingClientRect().height > 0 }));
      assert.ok(shown.visible, 'the message is on the screen');
      const [head, ...problems] = shown.text.split('\n');
      assert.equal(head, "The page's address has a bad setting:");
      assert.equal(problems.length, lines.length, `one line per problem: ${shown.text}`);
      for (const line of lines) assert.ok(problems.some((p) => line.test(p)), `${line} among ${JSON.stringify(problems)}`);
      assert.ok(!/console|--help/.test(shown.text), 'no pointer to what a phone player cannot see');
      assert.ok(log.messages.some((m) => m.type === 'error' && /bumper-rush: --/.test(m.text)), 'the console has them as errors');
    }
  });
});

test('the console: info lines only with ?verbose (as info), never as warnings', { timeout: 240_000 }, async () => {
  await session.run(async () => {
    const run = { input: 'autopilot', step: 0.05, frames: 900, seed: 7 };
    const quiet = await session.open();
    await quiet.page.goto(gameUrl(session.server.origin, run));
    await waitForState(quiet.page, 'done', 180_000);
    const infoAsWarning = quiet.log.messages.filter((m) => m.type !== 'info' && m.type !== 'debug' && /^\[(info|debug)\]/.test(m.text));
    assert.deepEqual(infoAsWarning.map((m) => m.text).slice(0, 3), [], 'no info line at another level');
    assert.equal(quiet.log.messages.filter((m) => /^\[info\]/.test(m.text)).length, 0, 'without ?verbose no info lines');

    const verbose = await session.open();
    await verbose.page.goto(gameUrl(session.server.origin, { ...run, verbose: true }));
    await waitForState(verbose.page, 'done', 180_000);
    const info = verbose.log.messages.filter((m) => /^\[info\]/.test(m.text));
    assert.ok(info.length > 5, `with ?verbose the info lines: ${info.length}`);
    assert.ok(info.every((m) => m.type === 'info'), `as console.info: ${[...new Set(info.map((m) => m.type))]}`);
    assert.ok(info.some((m) => /vibrat/.test(m.text)), 'among them the vibrations');
  });
});

test('a phone held sideways is asked to turn upright and the game waits; a desktop window in landscape keeps the centred game', { timeout: 240_000 }, async () => {
  await session.run(async () => {
    const sideways = { ...phone, width: phone.height, height: phone.width, isLandscape: true };
    const { page, log } = await session.open({ emulate: sideways });
    await page.goto(gameUrl(session.server.origin, { trace: true, input: 'autopilot' }));
    await waitForState(page, 'running');
    await page.waitForFunction(() => document.body.dataset.sideways === 'yes');
    const prompt = await page.$eval('#turn', (t) => ({ text: t.innerText.trim(), box: t.getBoundingClientRect().toJSON() }));
    assert.match(prompt.text, /Turn your phone upright/);
    assert.equal(prompt.box.width, sideways.width, 'the request covers the screen');
    await sleep(300);
    const held = log.states().at(-1);
    await sleep(2000);
    assert.equal(log.states().at(-1).frame, held.frame, 'no frame runs while the phone is sideways');

    await page.setViewport(phone);
    await page.waitForFunction(() => document.body.dataset.sideways === 'no');
    const upright = await log.framesLater(30);
    assert.ok(upright.frame >= held.frame + 30, 'the game goes on once the phone is upright');
    assert.ok(held.countdown - upright.countdown < 1.5, `no time passed while held: ${held.countdown} to ${upright.countdown}`);

    const desktop = await session.open({ emulate: { width: 1280, height: 720, deviceScaleFactor: 1 } });
    await desktop.page.goto(gameUrl(session.server.origin, { trace: true }));
    await waitForState(desktop.page, 'running');
    const box = await desktop.page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
    assert.equal(await desktop.page.evaluate(() => document.body.dataset.sideways), 'no');
    assert.ok(Math.abs(box.width - 720 * 9 / 16) <= 1 && Math.abs(box.x + box.width / 2 - 640) <= 1, `the portrait game in the middle: ${JSON.stringify(box)}`);
    await desktop.log.framesLater(10);
  });
});

test('every control of the page is at least 48 x 48 CSS pixels', { timeout: 180_000 }, async () => {
  await session.run(async () => {
    for (const emulate of [phone, { ...phone, width: 360, height: 640, deviceScaleFactor: 3 }]) {
      const { page } = await session.open({ emulate });
      await page.goto(gameUrl(session.server.origin));
      await waitForState(page, 'running');
      const controls = await page.$$eval('button, [role="button"], input, a[href]', (all) => all
        .filter((e) => getComputedStyle(e).display !== 'none')
        .map((e) => ({ id: e.id || e.getAttribute('aria-label'), ...e.getBoundingClientRect().toJSON() })));
      assert.ok(controls.length >= 1, 'the speaker button at least');
      for (const c of controls) assert.ok(c.width >= 48 && c.height >= 48, `${c.id}: ${c.width} x ${c.height} at ${emulate.width} x ${emulate.height}`);
    }
  });
});

test('while loading on a slow connection the title and a bar of the bytes arrived show, never a blank page', { timeout: 240_000 }, async () => {
  await session.run(async () => {
    const { page } = await session.open();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
    await page.goto(gameUrl(session.server.origin), { waitUntil: 'domcontentloaded' });
    const seen = [];
    for (;;) {
      const now = await page.evaluate(() => ({
        state: document.body?.dataset.state,
        title: document.querySelector('#loading h1')?.getBoundingClientRect().height > 0 ? document.querySelector('#loading h1').innerText : '',
        share: Number(document.getElementById('loading')?.getAttribute('aria-valuenow') ?? -1),
        fill: document.getElementById('fill')?.getBoundingClientRect().width ?? 0,
      })).catch(() => null);
      if (now) seen.push(now);
      if (now?.state === 'running' || now?.state === 'error') break;
      await sleep(100);
    }
    assert.equal(seen.at(-1).state, 'running');
    const loading = seen.filter((s) => s.state === 'loading');
    assert.ok(loading.length >= 5, `several looks while loading: ${loading.length}`);
    assert.ok(loading.every((s) => s.title === 'Bumper Rush'), 'the title shows the whole time');
    const shares = loading.map((s) => s.share);
    assert.ok(shares.every((s, i) => i === 0 || s >= shares[i - 1]), `the bar only grows: ${shares}`);
    assert.ok(shares.some((s) => s > 0 && s < 100), `it shows a share between: ${shares}`);
    const final = await page.$eval('#loading', (e) => Number(e.getAttribute('aria-valuenow')));
    assert.equal(final, 100, 'everything arrived before the first frame');
  });
});

test('the maskable icon keeps the car inside the safe zone every launcher\'s mask keeps', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(siteFolder(), 'manifest.webmanifest'), 'utf8'));
  const maskable = manifest.icons.filter((i) => i.purpose.split(' ').includes('maskable'));
  assert.equal(maskable.length, 1);
  const image = decodePng(fs.readFileSync(path.join(siteFolder(), maskable[0].src)));
  const isCar = (r, g, b) => (r > 220 && g > 90 && g < 140 && b < 50) || (r < 70 && g > 50 && g < 80 && b > 75 && b < 105);
  let car = 0, outside = 0;
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) {
      const [r, g, b] = image.pixel(x, y);
      if (!isCar(r, g, b)) continue;
      ++car;
      if (Math.hypot(x + 0.5 - image.width / 2, y + 0.5 - image.height / 2) > 0.4 * image.width) ++outside;
    }
  }
  assert.ok(car > 0.05 * image.width * image.height, `the car is in the icon: ${car} pixels`);
  assert.equal(outside, 0, `car pixels outside the safe circle: ${outside}`);
});
