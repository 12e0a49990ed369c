// The page's service worker: it keeps a copy of the whole site, so that
// after one visit the page loads and plays with the network off. Every
// request still goes to the network first, so a page that is online always
// gets the files as they are now, and the copy follows them.
"use strict";
const kCache = "tessaro-site";
const kSite = [
  "./", "index.html", "tessaro.js", "tessaro.wasm", "manifest.webmanifest",
  "icon-192.png", "icon-512.png", "solver_worker.js", "tessaro_solver.js", "tessaro_solver.wasm",
];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(kCache).then(function (cache) {
    // One missing file (a build without icons) keeps the others.
    return Promise.all(kSite.map(function (name) {
      return cache.add(name).catch(function () {});
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then(function (cache) { return cache.put(request, copy); });
    }
    return response;
  }, function () {
    return caches.match(request, { ignoreSearch: true }).then(function (cached) {
      return cached || Response.error();
    });
  }));
});
