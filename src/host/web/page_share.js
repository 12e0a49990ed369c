// Sharing: a daily game's line to share and the board's link, to the
// clipboard or the browser's own share sheet.
(function (page, shared) {
  "use strict";
  const $ = function (id) { return document.getElementById(id); };
  const link = $("link");

  // ---- Sharing a daily game: its line to the clipboard, the session's
  // word on how it went in the live text; where the browser refuses, the
  // line beside the link, to select.
  shared.copyShareText = function () {
    const text = UTF8ToString(Module["_tessaro_share_text"]());
    const done = function (copied) {
      Module["_tessaro_shared"](text ? 1 : 0, copied ? 1 : 0);
      if (text && !copied) $("note").textContent = "Select it to share: " + text;
      shared.showState(true);
    };
    if (text && navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () { done(true); }, function () { done(false); });
    } else {
      done(false);
    }
  };

  // ---- Sharing the link.
  $("copy").addEventListener("click", function () {
    const address = link.href;
    const done = function (text) { $("copied").textContent = text; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(address).then(function () { done("Copied"); },
                                                  function () { done("Copy failed: select the link"); });
    } else {
      done("Select the link to copy it");
    }
  });
  if (navigator.share) {
    $("share").hidden = false;
    $("share").addEventListener("click", function () {
      navigator.share({ title: document.title, url: link.href }).catch(function () {});
    });
  }
})(Module.page, TessaroPage);
