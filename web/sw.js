// The page's service worker: keeps a copy of every file of the game, so that it
// starts without a network after the first visit. The network comes first, so a
// new build reaches players as soon as they are online; the copy answers when it
// cannot. Only the page's own files are kept: a services server on the page's
// origin must never have its answers (sign-in, leaderboards) replayed from a copy.
'use strict';
const CACHE = 'kovra';
const FILES = ['./', 'index.html', 'kovra.js', 'kovra.wasm', 'kovra.data',
               'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];
const PAGE_PATHS = new Set(FILES.map((file) => new URL(file, self.location).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !PAGE_PATHS.has(url.pathname)) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true}).then((cached) => cached || Response.error())));
});
