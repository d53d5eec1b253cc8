// The site as scripts/web-serve sends it, as a player's host should: each file's compressed copy
// the browser accepts (Brotli, then gzip) with its Content-Encoding and the same bytes once
// decoded, application/wasm for the WebAssembly, hashed names kept for a year and the page, the
// service worker and the manifest asked for again (304 when unchanged).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';

import { repoRoot, siteFolder } from './lib/site.js';

let server, origin;
before(async () => {
  server = spawn(path.join(repoRoot, 'scripts/web-serve'), ['--port', '0', siteFolder()], { stdio: ['ignore', 'pipe', 'ignore'] });
  origin = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const url = /Bumper Rush: (http:\/\/\S+?)\/? /.exec(out);
      if (url) resolve(url[1]);
    });
    server.on('exit', (code) => reject(new Error(`scripts/web-serve exited with ${code}`)));
  });
});
after(() => server?.kill());

function get(name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(`${origin}/${name}`, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };
const site = () => fs.readdirSync(siteFolder()).filter((f) => !/\.(gz|br)$/.test(f));
const gameFile = (ext) => site().find((f) => new RegExp(`^bumper-rush\\.[0-9a-f]{10}\\.${ext}$`).test(f));

test('every file of the site has gzip and Brotli copies of the same bytes (PNGs aside)', () => {
  const files = site();
  for (const ext of ['js', 'wasm', 'data']) assert.ok(gameFile(ext), `a bumper-rush.HASH.${ext} in ${files.join(', ')}`);
  for (const file of files.filter((f) => !f.endsWith('.png'))) {
    const raw = fs.readFileSync(path.join(siteFolder(), file));
    assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(siteFolder(), file + '.gz'))).equals(raw), `${file}.gz`);
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(siteFolder(), file + '.br'))).equals(raw), `${file}.br`);
  }
});

test('each file comes in the coding the browser accepts, with its type and cache rule', async () => {
  const cases = [
    // [file, Accept-Encoding, coding sent, type, kept for good]
    [gameFile('wasm'), 'gzip, deflate, br', 'br', 'application/wasm', true],
    [gameFile('wasm'), 'gzip', 'gzip', 'application/wasm', true],
    [gameFile('wasm'), '', undefined, 'application/wasm', true],
    [gameFile('wasm'), 'br;q=0, gzip', 'gzip', 'application/wasm', true],
    [gameFile('js'), 'br', 'br', 'text/javascript; charset=utf-8', true],
    [gameFile('data'), 'gzip, br', 'br', 'application/octet-stream', true],
    ['', 'br', 'br', 'text/html; charset=utf-8', false],
    ['index.html', 'gzip', 'gzip', 'text/html; charset=utf-8', false],
    ['sw.js', 'br', 'br', 'text/javascript; charset=utf-8', false],
    ['manifest.webmanifest', 'br', 'br', 'application/manifest+json', false],
    ['icon-maskable-512.png', 'br', undefined, 'image/png', false],
  ];
  for (const [file, accept, coding, type, immutable] of cases) {
    const res = await get(file, { 'Accept-Encoding': accept });
    const what = `${file || '/'} with Accept-Encoding '${accept}'`;
    assert.equal(res.status, 200, what);
    assert.equal(res.headers['content-encoding'], coding, what);
    assert.equal(res.headers['content-type'], type, what);
    assert.match(res.headers.vary ?? '', /Accept-Encoding/, what);
    assert.equal(res.headers['cache-control'], immutable ? 'public, max-age=31536000, immutable' : 'no-cache', what);
    const raw = fs.readFileSync(path.join(siteFolder(), file || 'index.html'));
    assert.ok(decode[coding](res.body).equals(raw), `${what}: the file's bytes`);
  }
});

test('an unchanged page is answered 304; a missing file or a path out of the folder 404', async () => {
  const first = await get('index.html', { 'Accept-Encoding': 'br' });
  const again = await get('index.html', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const otherCoding = await get('index.html', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
  assert.equal(otherCoding.status, 200, 'another coding is another representation');
  assert.equal((await get('nothing-here.js')).status, 404);
  assert.equal((await get('..%2f..%2fCMakeLists.txt')).status, 404);
});

// A machine without any network address has no address to print for a phone.
const networked = Object.values(os.networkInterfaces()).flat().some((i) => i.family === 'IPv4' && !i.internal);
test('--lan listens on every address and prints the address a phone opens, with a QR code of it', { timeout: 30_000, skip: !networked && 'no network address on this machine' }, async () => {
  const lan = spawn(path.join(repoRoot, 'scripts/web-serve'), ['--lan', '--port', '0', siteFolder()], { stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    let out = '';
    const url = await new Promise((resolve, reject) => {
      lan.stdout.on('data', (chunk) => {
        out += chunk;
        const found = /Bumper Rush: (http:\/\/(\S+?):(\d+)\/)/.exec(out);
        if (found && out.split('\n').length > 12) resolve(found);
      });
      lan.on('exit', (code) => reject(new Error(`scripts/web-serve --lan exited with ${code}: ${out}`)));
    });
    const [, address, host, port] = url;
    assert.notEqual(host, '127.0.0.1', `a network address, not this machine's loopback: ${address}`);
    const blocks = out.split('\n').filter((l) => /^[█▀▄ ]{20,}$/.test(l));
    assert.ok(blocks.length >= 10, `a QR code under the address:\n${out}`);
    for (const where of [host, '127.0.0.1']) {
      const res = await new Promise((resolve, reject) => http.get(`http://${where}:${port}/`, resolve).on('error', reject));
      res.resume();
      assert.equal(res.statusCode, 200, `the page at ${where}`);
    }
  } finally {
    lan.kill();
  }
});
