// Content changed after the page was built (one file of the page's data changed in place) is
// checked on the page before the game starts, and its errors are shown as the command line gives
// them for the same files (file: object path: field: what), also for a scene and a template the
// start scene never builds.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { gameSession, gameUrl } from './lib/gamePage.js';
import { nativeProgram, repoRoot, siteFolder } from './lib/site.js';

let session;
before(async () => { session = await gameSession(); });
after(async () => { await session?.close(); });

const gameFile = (ext) => fs.readdirSync(siteFolder()).find((f) => new RegExp(`^bumper-rush\\.[0-9a-f]{10}\\.${ext}$`).test(f));

// Where each preloaded file lies in the data file, from the game's script.
function dataLayout() {
  const script = fs.readFileSync(path.join(siteFolder(), gameFile('js')), 'utf8');
  const files = /loadPackage\(\{"files":(\[[^\]]*\])/.exec(script);
  assert.ok(files, 'the data file layout in the game script');
  return JSON.parse(files[1]);
}

// [what, content file, text, replacement of the same length]
const cases = [
  ['an unknown component type in the start scene', 'scenes/Play.json', '"type": "Yawing"', '"type": "Yawinq"'],
  ['an unknown component type in a scene the start never builds', 'scenes/Sample.json', '"type": "Spinner"', '"type": "Spinnex"'],
  ['a number field given true in a template the start never builds', 'templates/SampleBlock.json', '"degreesPerSecond": -120', '"degreesPerSecond": true'],
];

for (const [what, file, text, replacement] of cases) {
  test(`changed content is checked on the page: ${what}`, { timeout: 180_000 }, async () => {
    assert.equal(replacement.length, text.length);
    // The command line's errors for the same change.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'br-content-'));
    try {
      fs.cpSync(path.join(repoRoot, 'content'), dir, { recursive: true });
      const source = fs.readFileSync(path.join(dir, file), 'utf8');
      assert.ok(source.includes(text), `${file} holds ${text}`);
      fs.writeFileSync(path.join(dir, file), source.replace(text, replacement));
      const native = spawnSync(nativeProgram(), ['--headless', '--frames', '1', '--content', dir], { encoding: 'utf8' });
      assert.equal(native.status, 2, native.stderr);
      const expected = native.stderr.trim().split('\n').map((line) => line.split(dir).join('/content'));
      assert.ok(expected.some((line) => line.startsWith(`/content/${file}: `)), expected.join('\n'));

      // The page's data with the same change, served in place of the built one.
      const data = fs.readFileSync(path.join(siteFolder(), gameFile('data')));
      const entry = dataLayout().find((f) => f.filename === `/content/${file}`);
      const at = data.subarray(entry.start, entry.end).indexOf(text);
      assert.ok(at >= 0, `${text} in the data of ${file}`);
      Buffer.from(replacement).copy(data, entry.start + at);
      session.server.addFile(`/${gameFile('data')}`, data);

      await session.run(async () => {
        const { page } = await session.open();
        await page.goto(gameUrl(session.server.origin));
        await page.waitForFunction(() => ['running', 'error'].includes(document.body.dataset.state), { timeout: 120_000, polling: 50 });
        const shown = await page.evaluate(() => ({ state: document.body.dataset.state, message: document.getElementById('message').textContent }));
        assert.equal(shown.state, 'error', 'the page does not start the changed content');
        assert.equal(shown.message.trim(), `Bumper Rush cannot start: ${expected.join('\n')}`);
        await page.close();
      });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}
