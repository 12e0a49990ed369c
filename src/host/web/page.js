// The page around the screen. The host in C++ calls in here (browser.cpp)
// to take the player's input, to draw, to sleep until there is something
// to do, to run the solver's workers and to reach localStorage. The page's
// files each do one job, in this order, all before the module runs:
// page.js shows what the module's exported functions say (the live text,
// the buttons as the program sets them, the status line, the link and the
// end) and lays the page out;
// page_loop.js keeps the clock, the events for the game and the host's
// waits; page_panels.js the help and the statistics; page_share.js the
// clipboard; page_workers.js par and hints; page_storage.js localStorage
// and the copy for offline play; page_input.js turns the browser's events
// into player keys for the player session (tessaro_press) and into keys,
// pointer moves and buttons for the game. The page keeps no game of its own.
//
// What the page's files share among themselves, beside Module.page, which
// the host and the tests read.
const TessaroPage = {};
Module.page = (function (shared) {
  "use strict";
  // The side panel's least width when the controls stand beside the picture.
  const kPanelWidth_px = 320;
  // A whole number of device pixels a screen pixel is sharper; it is taken
  // when it keeps at least this share of the largest picture that fits.
  const kWholeScaleShare = 0.85;

  // The tables shared with the program come from it, written by the build
  // (src/host/web/page_facts.h).
  const Phase = TessaroFacts.Phase;
  // The words of host::web::PageState, in order.
  const kStateWords = TessaroFacts.stateWords;
  const kPointerRowsWord = kStateWords.length;

  const $ = function (id) { return document.getElementById(id); };
  const app = $("app");
  const canvas = $("screen");
  const directionCanvas = $("direction");
  const directionContext = directionCanvas.getContext("2d");
  const says = $("says");
  const link = $("link");
  const note = $("note");
  // The buttons for the game, by their ids: those the program sets
  // (page_buttons.h), and Same board, always there.
  const buttons = { sameBoard: $("sameBoard") };
  for (const id in TessaroFacts.Button) buttons[id] = $(id);

  const page = {
    // True while the game only waits for the player and nothing is queued.
    waiting: false,
    frames: 0,
    firstFrame_ms: -1,
    firstWait_ms: -1,
    ended: false,
    status: -1,
    // From the oldest event not yet followed by a frame to that frame.
    inputToFrame_ms: -1,
    // How often the game was woken, for the benchmark: by a timer, by an
    // event, and by a yield of a busy poll.
    timerWakeups: 0,
    eventWakeups: 0,
    yields: 0,
    // Games started in this page, the first one included.
    games: 0,
    // What the page last showed of the game (readState()).
    state: null,
  };

  // ---- What the game shows, read from the module.
  function readState() {
    const base = Module["_tessaro_state"]() >> 2;
    const state = {};
    kStateWords.forEach(function (name, i) { state[name] = HEAP32[base + i]; });
    state.pointerRows = Array.from(HEAP32.subarray(base + kPointerRowsWord, base + kPointerRowsWord + 16));
    return state;
  }
  page.readState = readState;
  page.clicks = function () {
    const count = readState().clicksRecorded;
    const base = Module["_tessaro_clicks"]() >> 2;
    const cells = [];
    for (let i = 0; i < count; i++) cells.push([HEAP32[base + 2 * i], HEAP32[base + 2 * i + 1]]);
    return cells;
  };

  // What the page showed last, to show again only what changed.
  let shownKey = "";
  shared.lookAgain = function () { shownKey = ""; };
  // again: look again even where the state is as it was shown.
  function showState(again) {
    if (again) shownKey = "";
    if (!Module["_tessaro_state"]) return;
    const state = readState();
    page.state = state;
    const bits = buttonBits();
    // The tick count alone changes nothing the page shows.
    const key = JSON.stringify(Object.assign({}, state, { ticks: 0, buttons: bits, offer: offerText() }));
    if (key === shownKey) return;
    shownKey = key;
    // The live text, the title and the next flip, from the program
    // (page_words.h).
    const words = UTF8ToString(Module["_tessaro_page_words"]()).split("\n");
    const status = words[0];
    const title = words[1];
    if (says.textContent !== status) says.textContent = status;
    if (document.title !== title) document.title = title;
    canvas.setAttribute("aria-label", "Tessaro board. " + status);
    for (const id in TessaroFacts.Button) {
      const bit = 1 << TessaroFacts.Button[id];
      buttons[id].hidden = (bits.shown & bit) === 0;
      buttons[id].disabled = (bits.live & bit) === 0;
      buttons[id].classList.toggle("main", (bits.main & bit) !== 0);
    }
    showOffer();
    showHeld(state);
    showDirection(state, words);
    shared.followHintMark(state);
    showStatus();
  }

  // Presses the game has not taken yet are held for it (player/held_input.h):
  // Continue stays down until the game reads its key, and taps made during a
  // flip are counted until they become clicks.
  function showHeld(state) {
    const waiting = Module["_tessaro_presses_waiting"] ? Module["_tessaro_presses_waiting"]() : 0;
    const held = waiting + shared.pressesQueued();
    buttons.continue.classList.toggle("held", held > 0 && !buttons.continue.hidden);
    buttons.continue.setAttribute("aria-pressed", held > 0 && !buttons.continue.hidden ? "true" : "false");
    const text = held > 0 && state.phase === Phase.playing ?
      (held === 1 ? "1 tap held for the next click" : held + " taps held for the next clicks") : "";
    const shown = $("held");
    if (shown.textContent !== text) shown.textContent = text;
    // The held count changes without the state: look again at the next frame.
    if (held > 0) shownKey = "";
  }

  // The pointer's own picture, large: white where the game's pointer
  // inverts the screen, on the board's blue.
  function showDirection(state, words) {
    const next = $("next");
    next.hidden = state.phase !== Phase.playing;
    if (next.hidden) return;
    const image = directionContext.createImageData(16, 16);
    for (let y = 0; y < 16; y++) {
      for (let x = 0; x < 16; x++) {
        const set = (state.pointerRows[y] >> (15 - x)) & 1;
        const i = (y * 16 + x) * 4;
        image.data[i] = set ? 255 : 0;
        image.data[i + 1] = set ? 255 : 0;
        image.data[i + 2] = set ? 255 : 170;
        image.data[i + 3] = 255;
      }
    }
    directionContext.putImageData(image, 0, 0);
    $("directionText").textContent = words[2];
  }

  // ---- The buttons for the game and the game kept to continue, as the
  // program has them (page_buttons.h, player/session.h): which are shown,
  // which take a press (the rest disabled) and which lead.
  function buttonBits() {
    const base = Module["_tessaro_buttons"](page.hintAvailable() ? 1 : 0) >> 2;
    return { shown: HEAPU32[base], live: HEAPU32[base + 1], main: HEAPU32[base + 2] };
  }
  function offerText() { return UTF8ToString(Module["_tessaro_offer"]()); }
  function showOffer() {
    const offer = offerText();
    const told = $("offer");
    told.hidden = offer === "";
    if (told.textContent !== offer) told.textContent = offer;
  }

  // ---- Boards, the link and the end.
  let clockText = "";
  page.boardLink = function () {
    return location.href.split("#")[0] + "#clock=" + clockText;
  };

  page.showClockLink = function (text, linkNote) {
    clockText = text;
    page.ended = false;
    page.status = -1;
    page.games++;
    shownKey = "";
    const address = page.boardLink();
    link.href = address;
    link.textContent = address;
    $("linkLabel").textContent = "This board:";
    note.textContent = linkNote;
    $("notice").hidden = true;
    $("noticeText").textContent = "";
  };
  page.showLink = function (label, fragment) {
    const address = location.href.split("#")[0] + fragment;
    $("linkLabel").textContent = label;
    link.href = address;
    link.textContent = address;
  };
  page.showNote = function (text) { note.textContent = text; };
  page.showInPlay = function () {
    page.ended = false;
    page.status = -1;
    $("notice").hidden = true;
    $("noticeText").textContent = "";
    shownKey = "";
  };

  page.showEnd = function (status, message) {
    page.ended = true;
    page.status = status;
    if (message) note.textContent = message;
    showNoticeText();
    // The end shows what the last frame did not: look again.
    showState(true);
  };
  // The closing notice as real text under the picture, which a small screen
  // shows too small to read.
  function showNoticeText() {
    $("noticeText").textContent = noticeLines(UTF8ToString(Module["_tessaro_screen_text"]())).join("\n");
    $("notice").hidden = $("noticeText").textContent === "";
  }
  // The words of an 80-column screen without its frame: the box drawing and
  // the runs of ornaments go, and the blocks that stand side by side on a
  // row (wide gaps between them) become lines of their own.
  function noticeLines(screen) {
    const lines = [];
    for (const row of screen.split("\n")) {
      const bare = row.replace(/[\u2500-\u259f]/g, " ").replace(/([^\w\s])\1{2,}/g, " ");
      for (const piece of bare.split(/\s{3,}/)) {
        const text = piece.trim();
        if (text) lines.push(text);
      }
    }
    return lines;
  }

  // A board named in the address is dealt from the start.
  window.addEventListener("hashchange", function () { location.reload(); });

  // ---- Layout: the picture as large as fits, in the host's proportions
  // (4:3); in portrait as wide as the screen with the controls under it; in
  // landscape as tall as the screen, with the controls beside it where they
  // fit and under it where they do not. The picture's box at scale 1, in
  // square units, comes from the host.
  const box = { width: 0, height: 0 };
  page.setPictureBox = function (width, height) {
    box.width = width;
    box.height = height;
    fit();
  };

  function fit() {
    if (box.width <= 0 || box.height <= 0) return;
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight;
    const aspect = box.width / box.height;
    let beside = false;
    let pictureWidth = width;
    if (width > height) {
      pictureWidth = Math.max(box.width / ratio, Math.min(width, height * aspect));
      const whole = Math.floor(pictureWidth * ratio / box.width);
      if (whole >= 1 && whole * box.width / ratio >= kWholeScaleShare * pictureWidth) {
        pictureWidth = whole * box.width / ratio;
      }
      beside = width - pictureWidth >= kPanelWidth_px;
    }
    app.classList.toggle("beside", beside);
    canvas.style.width = pictureWidth + "px";
    canvas.style.height = pictureWidth / aspect + "px";
  }
  window.addEventListener("resize", fit);

  // ---- The status line of the player session: two lines, the coin marks
  // in the coins' colours.
  let coinColours = [];
  function showStatus() {
    const lines = UTF8ToString(Module["_tessaro_status_text"]()).split("\n");
    $("statusFirst").textContent = lines[0] || "";
    const second = $("statusSecond");
    second.textContent = "";
    let coin = 0;
    for (const part of (lines[1] || "").split(/(\u25A0)/)) {
      if (part === "\u25A0") {
        const mark = document.createElement("span");
        mark.textContent = part;
        mark.style.color = coinColours[coin++ % 8] || "";
        second.appendChild(mark);
      } else if (part) {
        second.appendChild(document.createTextNode(part));
      }
    }
  }
  // This game's par (-1 none yet, -2 unavailable), whether the solver still
  // seeks a shorter game, and the hints given, as the session has them.
  Object.defineProperty(page, "game", { enumerable: true, get: function () {
    if (!Module["_tessaro_par_facts"]) return { par: -1, improving: false, hints: 0 };
    const base = Module["_tessaro_par_facts"]() >> 2;
    return { par: HEAP32[base], improving: HEAP32[base + 1] !== 0, hints: HEAP32[base + 2] };
  } });

  // A replay link's game, as the program plays it (page_replay.h).
  Object.defineProperty(page, "replay", { enumerable: true, get: function () {
    return { active: Boolean(Module["_tessaro_replaying"] && Module["_tessaro_replaying"]()) };
  } });

  Module.onAbort = function (what) {
    page.ended = true;
    note.textContent = "The game stopped: " + what;
  };

  // For tests: the characters on the screen, 25 rows joined by line feeds.
  Module.screenText = function () {
    return UTF8ToString(Module["_tessaro_screen_text"]());
  };

  // The colour order, from the module once it runs.
  page.showColours = function () {
    const base = Module["_tessaro_coin_colours"]() >> 2;
    for (let c = 0; c < 8; c++) {
      const rgb = HEAPU32[base + c];
      const coin = document.createElement("span");
      coin.className = "coin";
      coin.style.background = "#" + rgb.toString(16).padStart(6, "0");
      $("coinCycle").appendChild(coin);
      coinColours.push(coin.style.background);
    }
    $("helpColours").textContent = "The coins turn in this order, the last back into the first: " +
      "green, cyan, red, magenta, brown, light grey, dark grey, light blue.";
  };
  // What the first frame does not need waits until the game first waits
  // for the player: the colour row, and the results kept (a damaged value
  // is mended then, before any game needs it).
  let settledOnce = false;
  page.onIdle = function () {
    if (settledOnce) return;
    settledOnce = true;
    page.showColours();
    Module["_tessaro_read_results"]();
    shared.registerServiceWorker();
  };


  shared.buttons = buttons;
  shared.showState = showState;
  shared.showHeld = showHeld;
  shared.showStatus = showStatus;
  return page;
})(TessaroPage);
