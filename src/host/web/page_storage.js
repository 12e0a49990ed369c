// What the page keeps in the browser: localStorage for the results and the
// game in play, and the service worker's copy of the site for playing
// offline (sw.js), with the offer of a new version once it is fetched.
(function (page, shared) {
  "use strict";
  const $ = function (id) { return document.getElementById(id); };

  // ---- localStorage, for the results the session keeps
  // (host::web::PageStorage): what the browser refuses is none.
  page.load = function (key) {
    try {
      const value = localStorage.getItem(key);
      page.loaded = typeof value === "string" ? value : "";
      return value === null ? null : page.loaded;
    } catch (error) {
      return null;
    }
  };
  page.store = function (key, value) {
    try {
      localStorage.setItem(key, value);
      return 1;
    } catch (error) {
      return 0;
    }
  };
  page.forget = function (key) {
    try {
      localStorage.removeItem(key);
    } catch (error) {
      // Storage refused: nothing kept to forget.
    }
  };
  page.showKeptNote = function (text) { $("keptNote").textContent = text; };
  // A quit held at the closing notice (U may take it back) is kept once the
  // page is hidden: a phone may evict the tab unseen from there.
  function keepAtHide() {
    // Not before the program has started.
    if (Module["_tessaro_page_hidden"]) Module["_tessaro_page_hidden"]();
  }
  window.addEventListener("pagehide", keepAtHide);
  document.addEventListener("visibilitychange", function () { if (document.hidden) keepAtHide(); });

  // A copy of the site for playing offline (sw.js), made once the game
  // first waits for the player: its downloads never hold up the first frame.
  let workerRegistered = false;
  shared.registerServiceWorker = function () {
    if (workerRegistered || !("serviceWorker" in navigator)) return;
    workerRegistered = true;
    navigator.serviceWorker.register("sw.js").then(offerNewVersions, function () {});
  };

  // ---- New versions of the site. The build that made this page; every
  // file of the page is of this build (tools/web/stamp-site.mjs).
  page.version = "@TESSARO_VERSION@";
  // A new version's worker fetches it whole beside this one and then waits:
  // the page says it is ready, and the player's reload takes it on.
  function offerNewVersions(registration) {
    const offer = function () {
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      $("update").hidden = false;
    };
    offer();
    registration.addEventListener("updatefound", function () {
      const installing = registration.installing;
      if (!installing) return;
      installing.addEventListener("statechange", function () {
        if (installing.state === "installed") offer();
      });
    });
    // A tab left open looks again when it is shown again.
    document.addEventListener("visibilitychange", function () {
      if (!document.hidden) registration.update().catch(function () {});
    });
    $("reload").addEventListener("click", function () {
      if (!registration.waiting) {
        location.reload();
        return;
      }
      navigator.serviceWorker.addEventListener("controllerchange", function () { location.reload(); });
      registration.waiting.postMessage("activate");
    });
  }
})(Module.page, TessaroPage);
