// A static file server on a free port of 127.0.0.1, started by each test. It serves the site
// folder at the root and any extra files the test adds (touch scripts), and counts the requests
// so a test can tell that a page came from the service worker's cache.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

export function mimeType(file) {
  return types[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// `plainHost`: as a plain static server without cache headers answers (python3 -m http.server):
// a Last-Modified date long past and no Cache-Control, which lets the browser keep files for days.
export async function startServer(root, { plainHost = false } = {}) {
  const extra = new Map();
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname);
    requests.push(name);
    const send = (status, type, body) => {
      res.writeHead(status, plainHost
        ? { 'Content-Type': type, 'Last-Modified': new Date(Date.now() - 400 * 86400_000).toUTCString() }
        : { 'Content-Type': type, 'Cache-Control': 'no-cache' });
      res.end(body);
    };
    if (extra.has(name)) return send(200, mimeType(name), extra.get(name));
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (name.includes('..')) return send(403, 'text/plain', 'forbidden');
    if (!file.startsWith(path.resolve(root) + path.sep)) return send(403, 'text/plain', 'forbidden');
    fs.readFile(file, (err, body) => {
      if (err) return send(404, 'text/plain', 'not found');
      send(200, mimeType(file), body);
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    requests,
    // Serves another folder from now on (a new version of the site).
    setRoot(folder) {
      root = folder;
    },
    // Serves `body` at `urlPath` (e.g. "/scripts/run.txt") beside the site.
    addFile(urlPath, body) {
      extra.set(urlPath, body);
      return origin + urlPath;
    },
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}
