// A new version reaches a player who has the page installed, from a plain host whose files carry
// old dates and no cache headers (the browser may then keep them for days): the new service
// worker takes every file from the server itself, so the second reload shows the new page and
// the old copy is gone.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl, waitForState } from './lib/gamePage.js';
import { siteFolder } from './lib/site.js';

let session, folders;
before(async () => {
  // Two versions of the site: the built one and one with another page and service worker.
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'br-update-'));
  folders = { old: path.join(scratch, 'old'), new: path.join(scratch, 'new') };
  for (const folder of Object.values(folders)) fs.cpSync(siteFolder(), folder, { recursive: true });
  const page = path.join(folders.new, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>', '<head>\n<meta name="site-version" content="new">'));
  const worker = path.join(folders.new, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'new'"));
  for (const folder of Object.values(folders)) for (const f of fs.readdirSync(folder)) if (/\.(gz|br)$/.test(f)) fs.rmSync(path.join(folder, f));
  session = await gameSession({ root: folders.old, plainHost: true });
});
after(async () => {
  await session?.close();
  if (folders) fs.rmSync(path.dirname(folders.old), { recursive: true, force: true });
});

const version = (page) => page.evaluate(() => document.querySelector('meta[name="site-version"]')?.content ?? 'old');
const cacheNames = (page) => page.evaluate(() => caches.keys());

test('an installed page updated on a plain host shows the new version within two reloads and drops the old copy', { timeout: 300_000 }, async () => {
  await session.run(async () => {
    const { page } = await session.open();
    const url = gameUrl(session.server.origin);
    await page.goto(url);
    await waitForState(page, 'running');
    await page.waitForFunction(() => document.body.dataset.offline === 'ready', { timeout: 120_000 });
    const oldCaches = await cacheNames(page);
    assert.equal(oldCaches.length, 1, `one copy of the page: ${oldCaches}`);
    // A visit from the copy, so the browser's HTTP cache holds the old files too.
    await page.reload();
    await waitForState(page, 'running');
    assert.equal(await version(page), 'old');

    session.server.setRoot(folders.new);
    await page.reload();
    await waitForState(page, 'running');
    // The new worker installs in the background; once it is active only its copy is left.
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'bumper-rush-new';
    }, { timeout: 120_000, polling: 250 });
    const kept = await page.evaluate(async () => (await (await caches.open('bumper-rush-new')).match('index.html')).text());
    assert.match(kept, /site-version" content="new"/, 'the new copy holds the new page, not the one in the HTTP cache');

    await page.reload();
    await waitForState(page, 'running');
    assert.equal(await version(page), 'new', 'the second reload shows the new page');
    assert.ok(!(await cacheNames(page)).includes(oldCaches[0]), 'the old copy is deleted');
  });
});
