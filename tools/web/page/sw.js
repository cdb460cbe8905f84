// Keeps the whole site in the browser's cache, so that once opened the app starts without a connection.
'use strict';
const CACHE = 'maquininha-@BUILD@';
const FILES = ['./', 'index.html', 'page.js', 'maquininha.js', 'maquininha.wasm', 'maquininha.data',
               'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png',
               'apple-touch-icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('maquininha-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cache first (the files of one build go together); the network for anything else. Without a
// connection, opening the app's address (with any query) still gives the page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request).catch((error) => {
      if (event.request.mode === 'navigate') return cache.match('index.html');
      throw error;
    }))));
});
