// The service worker: the page, its scripts, the core's wasm and the icons
// kept in one cache per build, so the page opens and calculates without a
// network once it was loaded. scripts/web writes the build's version into
// VERSION (a hash of the files): a new build installs a new cache whole and
// drops the old one, so old script and new wasm never mix.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'pelminar-' + VERSION;
const FILES = ['./', 'index.html', 'pelminar.js', 'worker.js', 'pelminar-core.wasm', 'page.css', 'icon.svg',
  'icon-128.png', 'icon-256.png', 'manifest.webmanifest'];

self.addEventListener('install', (event) => {
  // 'reload': the files from the server, never from the browser's HTTP cache.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pelminar-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files come from its cache; a link's job rides in the
// address, so the page is found whatever follows the "?" or "#".
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? 'index.html' : request, { ignoreSearch: true })
      .then((hit) => hit || fetch(request).then((response) => {
        // pdf-lib is fetched when the imposed sheet is first asked for,
        // then kept with the build for offline use.
        if (response.ok && new URL(request.url).pathname.endsWith('/pdf-lib.min.js')) cache.put(request, response.clone());
        return response;
      }))));
});
