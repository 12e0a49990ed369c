// The page's service worker: it keeps one version of the whole site, so
// that after one visit the page loads and plays with the network off, and
// never mixes the files of two versions.
//
// Each version of the site has a worker of its own (the build writes the
// version and its files in here). It fetches the whole set from the server,
// past any HTTP cache, into a cache of its own before it takes over, and then
// answers every request for the site from it. A new version is fetched whole
// beside the old one; the page says that it is ready and takes it on at a
// reload, when the player chooses ("activate"). The first version takes over
// at once, from the next load on.
"use strict";
const kVersion = "@TESSARO_VERSION@";
const kCache = "tessaro-" + kVersion;
const kCachePrefix = "tessaro-";
const kSite = "@TESSARO_SITE_FILES@";

self.addEventListener("install", function (event) {
  // All or nothing: a version that cannot be fetched whole is not installed,
  // and the one before it stays.
  event.waitUntil(caches.open(kCache).then(function (cache) {
    return Promise.all(kSite.map(function (name) {
      return fetch(new Request(name, { cache: "reload" })).then(function (response) {
        if (!response.ok) throw new Error(name + ": " + response.status);
        return cache.put(name, response);
      });
    }));
  }).then(function () {
    if (!self.registration.active) return self.skipWaiting();
    return undefined;
  }).catch(function (error) {
    return caches.delete(kCache).then(function () { throw error; });
  }));
});

self.addEventListener("message", function (event) {
  if (event.data === "activate") self.skipWaiting();
  else if (event.data === "version" && event.source) event.source.postMessage({ version: kVersion });
});

// Once this version serves, the copies of the others go.
self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name !== kCache && name.startsWith(kCachePrefix);
    }).map(function (name) { return caches.delete(name); }));
  }));
});

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then(function (cache) {
    return cache.match(request, { ignoreSearch: true });
  }).then(function (cached) {
    // Anything else of the site (not one of this version's files) from the
    // network, and from any copy when the network is off.
    return cached || fetch(request).catch(function () {
      return caches.match(request, { ignoreSearch: true }).then(function (other) {
        return other || Response.error();
      });
    });
  }));
});
