// The page's service worker: keeps a copy of every file of the game, so that it
// starts without a network after the first visit. The network comes first, so a
// new build reaches players as soon as they are online; the copy answers when it
// cannot.
'use strict';
const CACHE = 'kovra';
const FILES = ['./', 'index.html', 'kovra.js', 'kovra.wasm', 'kovra.data',
               'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true}).then((cached) => cached || Response.error())));
});
