// The offline cache: every file of the game is kept after the first visit, so the game starts
// without a network. A new build (another package digest) replaces the cached set.
"use strict";
var FILES = ["./", "index.html", "page.js", "ironleap.js", "ironleap.wasm", "ironleap.data", "ironleap.data.sha256",
             "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png"];

function cacheName() {
  return fetch("ironleap.data.sha256", { cache: "no-cache" }).then(function (r) { return r.text(); })
    .then(function (t) { return "ironleap-" + t.trim().slice(0, 16); });
}

self.addEventListener("install", function (e) {
  e.waitUntil(cacheName().then(function (name) {
    return caches.open(name).then(function (c) { return c.addAll(FILES); });
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (e) {
  e.waitUntil(cacheName().then(function (name) {
    return caches.keys().then(function (keys) {
      return Promise.all(keys.filter(function (k) { return k.indexOf("ironleap-") === 0 && k !== name; })
        .map(function (k) { return caches.delete(k); }));
    });
  }).catch(function () {}).then(function () { return self.clients.claim(); }));
});

// Network first (a new build shows at once), the cache when the network is not there.
self.addEventListener("fetch", function (e) {
  if (e.request.method !== "GET") return;
  e.respondWith(fetch(e.request).catch(function () {
    return caches.match(e.request, { ignoreSearch: true });
  }));
});
