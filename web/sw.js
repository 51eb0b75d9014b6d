// The service worker of the netzlabor bundle: after the first visit the page
// starts without a network. Every file of the bundle is cached under the
// bundle's version; a bundle with other content has another version, so its
// worker fetches it anew and drops the old cache.
'use strict';

// Written by `./web.sh --dist`: a hash over the bundle's files.
const VERSION = 'dev';
const CACHE = 'netzlabor-' + VERSION;
const FILES = ['index.html', 'netzlabor.js', 'netzlabor.wasm', 'netzlabor.png',
               'manifest.webmanifest', 'sprache_en.js', 'messreihe.js', 'messreihe_worker.js',
               'netzlabor_messreihe.js', 'netzlabor_messreihe.wasm', 'scorm.js'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // past the HTTP cache, which may still hold the files of the old version
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    // the folder's own address, where the server answers it (not every one does)
    try {
      await cache.add(new Request('./', { cache: 'reload' }));
    } catch (e) {
      await cache.put('./', (await cache.match('index.html')).clone());
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('netzlabor-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The bundle's own files from the cache (the page with any query, such as
// ?start=9); everything else from the network.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(req, { ignoreSearch: req.mode === 'navigate' });
    return hit || fetch(req);
  })());
});
