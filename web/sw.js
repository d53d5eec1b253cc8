// Keeps every file of the page so the game installs to the home screen and plays offline after
// the first visit. scripts/web fills in the files and a version that changes with their contents;
// a new version replaces the old copy.
'use strict';
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'bumper-rush-' + VERSION;

// Files under fixed names (the page, the manifest, the icons) come from the server
// itself, never from the browser's HTTP cache: a host that sends no cache headers lets the browser
// keep a page for days, and a new version must not keep old files. A file whose name carries its
// content's hash is the same wherever it comes from, so the copy the page just loaded does.
const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => (HASHED.test(file) ? file : new Request(file, { cache: 'reload' })))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('bumper-rush-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's own files from the copy (whatever the query says), anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
