// The page around the screen. The host in C++ calls in here (browser.cpp)
// to take the player's input, to draw, to sleep until there is something
// to do, to run the solver's workers and to reach localStorage. This side
// turns the browser's events into player keys for the player session
// (tessaro_press) and into keys, pointer moves and buttons for the game,
// and shows what the module's exported functions say; it keeps no game of
// its own.
Module.page = (function () {
  "use strict";
  // The tables shared with the program come from it, written by the build
  // (src/host/web/page_facts.h).
  const PageEvent = TessaroFacts.Event;
  const kKey = PageEvent.key;
  const kPointer = PageEvent.pointer;
  const kButton = PageEvent.button;
  const kRestart = PageEvent.restart;
  const kCellStep = PageEvent.cellStep;
  const board = TessaroFacts.board;
  const kColumns = board.columns;
  const kRows = board.rows;
  // A coin's cell on the screen, in screen pixels.
  const kCellSize_px = board.cellPitch_px;
  // The side panel's least width when the controls stand beside the picture.
  const kPanelWidth_px = 320;
  // A whole number of device pixels a screen pixel is sharper; it is taken
  // when it keeps at least this share of the largest picture that fits.
  const kWholeScaleShare = 0.85;

  const Phase = TessaroFacts.Phase;
  // The words of host::web::PageState, in order.
  const kStateWords = TessaroFacts.stateWords;
  const kPointerRowsWord = kStateWords.length;

  const $ = function (id) { return document.getElementById(id); };
  const app = $("app");
  const canvas = $("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const directionCanvas = $("direction");
  const directionContext = directionCanvas.getContext("2d");
  const says = $("says");
  const link = $("link");
  const note = $("note");
  const help = $("help");
  const statistics = $("statistics");
  // The help or the statistics: over the page, the game's clock stopped.
  function panelOpen() { return help.open || statistics.open; }
  const buttons = {
    normal: $("normal"), hard: $("hard"), hint: $("hint"), quit: $("quit"),
    continue: $("continue"), newBoard: $("newBoard"), sameBoard: $("sameBoard"),
    daily: $("daily"), shareText: $("shareText"),
    undo: $("undo"), redo: $("redo"), resume: $("resume"),
  };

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

  // ---- The clock: it stands still while the tab is hidden or the help is open.
  const pauses = new Set();
  let pausedAt_ms = -1;
  let pausedTotal_ms = 0;
  page.now = function () {
    return (pausedAt_ms >= 0 ? pausedAt_ms : performance.now()) - pausedTotal_ms;
  };
  page.paused = function () { return pauses.size > 0; };
  function pause(reason) {
    if (pauses.size === 0) pausedAt_ms = performance.now();
    pauses.add(reason);
  }
  function resume(reason) {
    if (!pauses.delete(reason) || pauses.size > 0) return;
    pausedTotal_ms += performance.now() - pausedAt_ms;
    pausedAt_ms = -1;
    // A wait for the next tick was left without a timer: take it up again.
    if (wake) wake();
  }
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) pause("hidden");
    else resume("hidden");
  });
  if (document.hidden) pause("hidden");

  // ---- Events for the game, and the host's waits.
  const queue = [];
  let unansweredEvent_ms = -1;
  let wake = null;
  let timer = 0;

  function push(event) {
    if (unansweredEvent_ms < 0) unansweredEvent_ms = performance.now();
    const last = queue[queue.length - 1];
    // Only the latest position of a run of moves matters.
    if (event.kind === kPointer && last && last.kind === kPointer) {
      queue[queue.length - 1] = event;
    } else {
      queue.push(event);
    }
    if (wake) wake();
  }
  function pushKey(name) { push({ kind: kKey, name: name }); }
  // The host has input of its own for the game (a hint's move, a replay's
  // click): a wait for the page's events ends.
  page.wake = function () { if (wake) wake(); };

  page.takeEvent = function (fields, name, nameSize) {
    const event = queue.shift();
    if (!event) return 0;
    const values = [event.a, event.b, event.x, event.y, event.width, event.height];
    for (let i = 0; i < values.length; i++) HEAPF64[(fields >> 3) + i] = values[i] || 0;
    stringToUTF8(event.name || "", name, nameSize);
    return event.kind;
  };

  // With delay_ms < 0, waits for an event only: no timer runs meanwhile.
  // While the clock stands still no timer runs either: the next tick is not
  // due until it goes again.
  page.waitForEvent = function (delay_ms) {
    if (queue.length > 0) return Promise.resolve();
    if (delay_ms < 0) {
      showState();
      page.onIdle();
    }
    return new Promise(function (resolve) {
      page.waiting = delay_ms < 0;
      if (page.waiting && page.firstWait_ms < 0) page.firstWait_ms = performance.now();
      wake = function () {
        wake = null;
        clearTimeout(timer);
        page.waiting = false;
        page.eventWakeups++;
        resolve();
      };
      if (delay_ms >= 0 && !page.paused()) {
        timer = setTimeout(function () {
          wake = null;
          page.timerWakeups++;
          resolve();
        }, Math.ceil(delay_ms));
      }
    });
  };

  // A message to ourselves runs after the browser's pending tasks, without
  // the 4 ms that nested timers are held back by.
  const channel = new MessageChannel();
  let resumeAfterYield = null;
  channel.port1.onmessage = function () {
    const resumeGame = resumeAfterYield;
    resumeAfterYield = null;
    page.yields++;
    resumeGame();
  };
  page.yieldNow = function () {
    return new Promise(function (resolve) {
      resumeAfterYield = resolve;
      channel.port2.postMessage(0);
    });
  };

  page.draw = function (rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    const now = performance.now();
    if (page.frames === 0) page.firstFrame_ms = now;
    if (unansweredEvent_ms >= 0) {
      page.inputToFrame_ms = now - unansweredEvent_ms;
      unansweredEvent_ms = -1;
    }
    page.frames++;
    showState();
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

  let shownKey = "";
  function showState() {
    if (!Module["_tessaro_state"]) return;
    const state = readState();
    page.state = state;
    // The tick count alone changes nothing the page shows.
    const key = JSON.stringify(Object.assign({}, state, { ticks: 0, undo: undoFacts(), offer: offerText() }));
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
    buttons.normal.hidden = buttons.hard.hidden = buttons.daily.hidden = state.phase !== Phase.prompt;
    // After a daily game, its line to share (player::Session::ShareText).
    buttons.shareText.hidden = !page.ended || !shareText();
    buttons.quit.hidden = state.phase !== Phase.playing;
    buttons.hint.hidden = !(state.phase === Phase.playing && page.hintAvailable());
    buttons.hint.disabled = !state.pointerShown;
    buttons.continue.hidden = state.phase !== Phase.waiting && state.phase !== Phase.celebrating;
    showUndo(state);
    buttons.newBoard.classList.toggle("main", state.phase === Phase.ended);
    showHeld(state);
    showDirection(state, words);
    if (!hintMark.element.hidden && (state.phase !== Phase.playing || state.clicks !== hintMark.clicks)) {
      hideHintMark();
    }
    showStatus();
  }

  // Presses the game has not taken yet are held for it (player/held_input.h):
  // Continue stays down until the game reads its key, and taps made during a
  // flip are counted until they become clicks.
  function showHeld(state) {
    const waiting = Module["_tessaro_presses_waiting"] ? Module["_tessaro_presses_waiting"]() : 0;
    const held = waiting + queue.filter(function (e) { return e.kind === kKey || (e.kind === kButton && e.b); }).length;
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

  // ---- Undo, redo and the game kept to continue, the session's
  // (player/session.h): the buttons show what it can do now.
  function undoFacts() {
    if (!Module["_tessaro_undo_facts"]) return { undo: 0, redo: 0 };
    const base = Module["_tessaro_undo_facts"]() >> 2;
    return { undo: HEAP32[base], redo: HEAP32[base + 1] };
  }
  page.undoFacts = undoFacts;
  function offerText() {
    return Module["_tessaro_offer"] ? UTF8ToString(Module["_tessaro_offer"]()) : "";
  }
  function showUndo(state) {
    const facts = undoFacts();
    buttons.undo.hidden = buttons.redo.hidden = state.phase !== Phase.playing;
    buttons.undo.disabled = !state.pointerShown || facts.undo === 0;
    buttons.redo.disabled = !state.pointerShown || facts.redo === 0;
    const offer = offerText();
    buttons.resume.hidden = offer === "";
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
    shownKey = "";
    showState();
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

  // ---- Keys.
  // Keys by the names of the BIOS key table (pc/key_codes.h). Tab is left
  // to the browser, to move between the picture and the buttons.
  const keyNames = {
    Escape: "Escape", Enter: "Enter", Backspace: "Backspace",
    ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
    Home: "Home", End: "End", PageUp: "PageUp", PageDown: "PageDown",
    Insert: "Insert", Delete: "Delete", Shift: "Shift", Control: "Ctrl", Alt: "Alt",
  };
  for (let n = 4; n <= 12; n++) keyNames["F" + n] = "F" + n;
  const shiftFlags = { Shift: true, Ctrl: true, Alt: true };

  // The player's keys beyond the game's own, as player::PlayerKey numbers;
  // what each does where comes from the table the window shares.
  const PlayerKey = TessaroFacts.PlayerKey;
  const Action = TessaroFacts.KeyAction;
  function playerKeyOf(event) {
    if (event.key === "Enter" && event.altKey) return PlayerKey.fullScreen;
    // Alt+F4 and Ctrl+F4 close the browser's window or tab.
    if (event.key === "F4" && (event.altKey || event.ctrlKey)) return PlayerKey.other;
    if ((event.ctrlKey || event.metaKey) && event.key.length === 1) {
      const letter = event.key.toLowerCase();
      if (letter === "z") return event.shiftKey ? PlayerKey.redo : PlayerKey.undo;
      if (letter === "y") return PlayerKey.redo;
      return PlayerKey.other;
    }
    // The rest by the key table's own names for the browser's keys.
    const named = TessaroFacts.browserKeys[event.key];
    return typeof named === "number" ? named : PlayerKey.other;
  }
  const kArrows = { [PlayerKey.up]: [0, -1], [PlayerKey.down]: [0, 1], [PlayerKey.left]: [-1, 0],
                    [PlayerKey.right]: [1, 0] };

  // A player's key to the session (player/session.h), which does what is
  // its own and says what is left for the page to do; true when the page
  // did that here.
  function press(playerKey, repeat, modifier) {
    if (playerKey === PlayerKey.hint) hintAsked_ms = performance.now();
    const action = Module["_tessaro_press"](playerKey, repeat ? 1 : 0, panelOpen() ? 1 : 0, modifier ? 1 : 0);
    switch (action) {
      case Action.closeHelp:
        if (help.open) help.close();
        if (statistics.open) statistics.close();
        // Closing gives the focus back to the button that opened the panel;
        // the next key, typed before the close event, is the board's.
        canvas.focus();
        return true;
      case Action.showHelp:
        openHelp();
        return true;
      case Action.showStatistics:
        openStatistics();
        return true;
      case Action.newBoardAtPrompt:
      case Action.sameBoardAtPrompt:
      case Action.dailyBoard:
        push({ kind: kRestart });
        return true;
      case Action.copyShareText:
        copyShareText();
        return true;
      case Action.nothing:
        // The session may have a word for the player (no date, no board).
        shownKey = "";
        showState();
        return action;
      case Action.hint:
        return true;
      case Action.undo:
      case Action.redo:
      case Action.continue:
        // The session has what to play again, or nothing: either way the
        // host makes the machine again at its next poll, or goes on.
        shownKey = "";
        return true;
      default:
        // Any other key starts anew: a game offered is no more.
        if (!buttons.resume.hidden) {
          shownKey = "";
          showState();
        }
        return action;
    }
  }
  let keyButtonHeld = "";
  function gameKey(event) {
    const key = event.key;
    const playerKey = playerKeyOf(event);
    const action = press(playerKey, event.repeat, shiftFlags[keyNames[key]]);
    switch (action) {
      case true:
        event.preventDefault();
        return;
      case Action.movePointer:
        event.preventDefault();
        // One coin on from the pointer's coin, where the host has it.
        push({ kind: kCellStep, a: kArrows[playerKey][0], b: kArrows[playerKey][1] });
        return;
      case Action.button:
        event.preventDefault();
        if (!event.repeat && !keyButtonHeld) {
          keyButtonHeld = key;
          push({ kind: kButton, a: 1, b: 1 });
        }
        return;
      case Action.toggleFullScreen:
        event.preventDefault();
        if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
        else if (app.requestFullscreen) app.requestFullscreen().catch(function () {});
        return;
      case Action.togglePlain:
      case Action.toggleMarks:
      case Action.close:
      case Action.nothing:
        // The window's own; on the page the browser keeps these keys (F5
        // reloads), and after a run any other key does nothing.
        return;
      default:
        break;
    }
    let name = keyNames[key];
    if (!name && key.length === 1 && key >= " " && key <= "~" &&
        !event.ctrlKey && !event.metaKey && !event.altKey) {
      name = key;
    }
    if (!name) return;
    event.preventDefault();
    if (event.repeat && shiftFlags[name]) return;
    pushKey(name);
  }
  // Keys reach the game from the picture, or from the page itself when
  // nothing else has the focus; a focused button keeps Space and Enter.
  document.addEventListener("keydown", function (event) {
    const target = event.target;
    const inPanel = help.contains(target) || statistics.contains(target);
    if (target !== canvas && target !== document.body && !inPanel) {
      if (event.key !== "F1" && event.key !== "F2" && event.key !== "F3" && event.key !== "F4") return;
    }
    if (inPanel && !panelOpen()) return;
    gameKey(event);
  });
  document.addEventListener("keyup", function (event) {
    if (keyButtonHeld && event.key === keyButtonHeld) {
      keyButtonHeld = "";
      push({ kind: kButton, a: 1, b: 0 });
    }
  });

  // The pointer's place in the canvas and the canvas's size, in the page's
  // pixels: the host turns them into the driver's units. The driver clamps
  // to its limits, so a pointer outside the picture stops at the edge.
  function movePointer(event) {
    const shown = canvas.getBoundingClientRect();
    push({ kind: kPointer, x: event.clientX - shown.left, y: event.clientY - shown.top,
           width: shown.width, height: shown.height });
  }

  // DOM button bits are the driver's: 1 left, 2 right, 4 middle.
  let buttonsHeld = 0;
  function setButtons(bits) {
    for (let bit = 1; bit <= 4; bit <<= 1) {
      if ((bits & bit) !== (buttonsHeld & bit)) {
        push({ kind: kButton, a: bit, b: bits & bit ? 1 : 0 });
      }
    }
    buttonsHeld = bits & 7;
  }

  function playerActed() { Module["_tessaro_player_acted"](); }

  window.addEventListener("pointermove", function (event) {
    // A finger on the panel scrolls it; only the mouse follows everywhere.
    if (event.pointerType !== "mouse" && !canvas.hasPointerCapture(event.pointerId)) return;
    movePointer(event);
    if (isAiming(event)) return;
    if (canvas.hasPointerCapture(event.pointerId)) setButtons(event.buttons);
  });
  canvas.addEventListener("pointerdown", function (event) {
    playerActed();
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    movePointer(event);
    event.preventDefault();
    if (isAiming(event)) return;
    setButtons(event.buttons);
  });
  function releasePointer(event) {
    movePointer(event);
    if (isAiming(event)) {
      if (onBoard(event)) clickHere();
      return;
    }
    setButtons(event.buttons);
  }
  canvas.addEventListener("pointerup", releasePointer);
  canvas.addEventListener("pointercancel", function () { setButtons(0); });

  // A finger aims before it clicks: the press puts the pointer on the coin it
  // will click, sliding moves it, lifting clicks there, and lifting off the
  // board clicks nothing. A coin is smaller than a fingertip on a phone.
  function isAiming(event) { return event.pointerType === "touch" || event.pointerType === "pen"; }
  function onBoard(event) {
    const shown = canvas.getBoundingClientRect();
    const x = (event.clientX - shown.left) * board.screenWidth_px / shown.width;
    const y = (event.clientY - shown.top) * board.screenHeight_px / shown.height;
    return x >= 0 && y >= 0 && x < kColumns * kCellSize_px && y < kRows * kCellSize_px;
  }
  function clickHere() {
    push({ kind: kButton, a: 1, b: 1 });
    push({ kind: kButton, a: 1, b: 0 });
  }
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  // A click beside the picture, on nothing that takes the focus itself,
  // gives it back to the picture, so that the game's keys still work.
  document.addEventListener("pointerdown", function (event) {
    if (panelOpen()) return;
    if (event.target.closest("button, a, input, select, textarea, summary, dialog")) return;
    if (event.target !== canvas) setTimeout(function () { canvas.focus(); }, 0);
  });
  // The focus mark is a bar under the picture, never over it.
  canvas.addEventListener("focus", function () { $("stage").classList.add("focused"); });
  canvas.addEventListener("blur", function () { $("stage").classList.remove("focused"); });

  // ---- The buttons: what the game waits for, as keys it knows.
  function onButton(button, action) {
    button.addEventListener("click", function () {
      playerActed();
      action();
      // Back to the board, by key as well: the next Space clicks a coin.
      canvas.focus();
    });
  }
  onButton(buttons.normal, function () { pushKey("1"); });
  onButton(buttons.hard, function () { pushKey("0"); });
  onButton(buttons.quit, function () { pushKey("Escape"); });
  onButton(buttons.continue, function () {
    pushKey("Enter");
    showHeld(page.state || readState());
  });
  // The buttons that are player's keys go to the session as the keys do.
  onButton(buttons.hint, function () { press(PlayerKey.hint); });
  onButton(buttons.newBoard, function () { press(PlayerKey.newBoard); });
  onButton(buttons.sameBoard, function () { press(PlayerKey.sameBoard); });
  onButton(buttons.daily, function () { press(PlayerKey.letterD); });
  onButton(buttons.shareText, function () { press(PlayerKey.letterS); });
  onButton(buttons.undo, function () { press(PlayerKey.undo); });
  onButton(buttons.redo, function () { press(PlayerKey.redo); });
  // Not through onButton: a tap elsewhere stops the offer, this one takes it.
  buttons.resume.addEventListener("click", function () {
    press(PlayerKey.letterC);
    canvas.focus();
  });

  // ---- Help: the game's clock stands still while it is open. The page's
  // rows of the key table stand before its own last row (Tab), and the
  // buttons name the first key of the first row of their action.
  (function () {
    const list = $("helpKeys");
    const last = list.querySelector("dt:last-of-type");
    for (const row of TessaroFacts.keys) {
      const term = document.createElement("dt");
      term.textContent = row.names;
      const what = document.createElement("dd");
      what.textContent = row.what;
      list.insertBefore(term, last);
      list.insertBefore(what, last);
    }
    const labels = { hint: Action.hint, quit: Action.toGame, newBoard: Action.newBoard,
                     sameBoard: Action.sameBoard, helpButton: Action.showHelp,
                     statisticsButton: Action.showStatistics, daily: Action.dailyBoard,
                     shareText: Action.copyShareText, undo: Action.undo, redo: Action.redo,
                     resume: Action.continue };
    for (const id in labels) {
      const row = TessaroFacts.keys.find(function (r) { return r.action === labels[id]; });
      if (row) $(id).textContent += " (" + row.keys.split(" ")[0] + ")";
    }
  })();
  function openHelp() {
    if (help.open) return;
    pause("help");
    help.showModal();
  }
  help.addEventListener("close", function () {
    Module["_tessaro_help_closed"]();
    resume("help");
    canvas.focus();
  });
  help.addEventListener("pointerdown", function (event) {
    if (event.target === help) help.close();
  });
  $("helpButton").addEventListener("click", function () { press(PlayerKey.help); });

  // ---- Statistics of the results kept, figured by the C++ that draws the
  // window's panel, and drawn here: a table, and a plot of each mode's last
  // games in the PC's colours (clicks over par of each win whose par is
  // known; a mark under the line for the other games).
  const kSvg = "http://www.w3.org/2000/svg";
  const kPlotSlots = 50;
  const kPlotHeight = 36;
  const kInk = { won: "#55ff55", notWon: "#ff5555", noPar: "#aaaaaa", axis: "#555555" };
  function svgElement(name, attributes, text) {
    const element = document.createElementNS(kSvg, name);
    for (const key in attributes) element.setAttribute(key, attributes[key]);
    if (text !== undefined) element.textContent = text;
    return element;
  }
  function overParText(value) { return value === null ? "-" : value > 0 ? "+" + value : String(value); }
  function plotOf(title, games) {
    const values = games.map(function (game) { return game.overPar; }).filter(function (v) { return v !== null; });
    const high = Math.max(1, ...values);
    const low = Math.min(0, ...values);
    const yOf = function (v) { return Math.floor((high - v) * (kPlotHeight - 1) / (high - low)); };
    const left = 20;
    const svg = svgElement("svg", { viewBox: "0 0 " + (left + kPlotSlots * 5) + " " + (kPlotHeight + 5),
                                    role: "img", class: "plot" });
    const said = games.map(function (game) {
      return game.overPar !== null ? overParText(game.overPar) :
             game.outcome === "win" ? "won, par unknown" : "not won";
    });
    svg.setAttribute("aria-label", title + (said.length ? ": " + said.join(", ") : ""));
    svg.appendChild(svgElement("rect", { x: left - 2, y: 0, width: 1, height: kPlotHeight, fill: kInk.axis }));
    svg.appendChild(svgElement("rect", { x: left - 2, y: yOf(0), width: kPlotSlots * 5 + 2, height: 1, fill: kInk.axis }));
    svg.appendChild(svgElement("text", { x: left - 4, y: 7, "text-anchor": "end", class: "scale" }, overParText(high)));
    svg.appendChild(svgElement("text", { x: left - 4, y: kPlotHeight, "text-anchor": "end", class: "scale" }, overParText(low)));
    games.forEach(function (game, k) {
      const x = left + 5 * k;
      if (game.overPar !== null) {
        const at = yOf(game.overPar);
        const zero = yOf(0);
        const from = Math.min(at, zero, Math.max(at, zero) - 1);
        svg.appendChild(svgElement("rect", { x: x, y: from, width: 4, height: Math.max(at, zero) - from + 1,
                                             fill: kInk.won, class: "won" }));
      } else {
        svg.appendChild(svgElement("rect", { x: x, y: kPlotHeight + 1, width: 4, height: 2,
                                             fill: game.outcome === "win" ? kInk.noPar : kInk.notWon,
                                             class: game.outcome === "win" ? "noPar" : "notWon" }));
      }
    });
    return svg;
  }
  function showStatistics(figures) {
    const body = $("statisticsBody");
    body.textContent = "";
    if (figures.note) {
      const note = document.createElement("p");
      note.className = "note";
      note.textContent = figures.note;
      body.appendChild(note);
      return;
    }
    const table = document.createElement("table");
    const head = table.createTHead().insertRow();
    for (const text of ["", "Normal", "Hard"]) {
      const cell = document.createElement("th");
      cell.textContent = text;
      cell.scope = "col";
      head.appendChild(cell);
    }
    const rows = table.createTBody();
    // Each row: its label, then normal's and hard's figure.
    figures.rows.forEach(function (texts) {
      const row = rows.insertRow();
      const name = document.createElement("th");
      name.scope = "row";
      name.textContent = texts[0];
      row.appendChild(name);
      row.insertCell().textContent = texts[1];
      row.insertCell().textContent = texts[2];
    });
    body.appendChild(table);
    for (const mode of ["normal", "hard"]) {
      const name = mode === "normal" ? "Normal" : "Hard";
      const games = figures[mode].last;
      const title = name + ": " + (games.length === 0 ? "no games kept" :
        games.length === 1 ? "last game, clicks over par" : "last " + games.length + " games, clicks over par");
      const heading = document.createElement("h3");
      heading.textContent = title;
      body.appendChild(heading);
      const plot = plotOf(title, games);
      plot.id = "plot-" + mode;
      body.appendChild(plot);
    }
    const legend = document.createElement("p");
    legend.className = "legend";
    legend.innerHTML = '<span style="color:' + kInk.won + '">\u25a0</span> won ' +
      '<span style="color:' + kInk.notWon + '">\u25a0</span> not won ' +
      '<span style="color:' + kInk.noPar + '">\u25a0</span> won, par unknown';
    body.appendChild(legend);
  }
  function openStatistics() {
    if (panelOpen()) return;
    const figures = JSON.parse(UTF8ToString(Module["_tessaro_statistics"]()));
    page.statistics = figures;
    showStatistics(figures);
    pause("statistics");
    statistics.showModal();
  }
  page.openStatistics = openStatistics;
  statistics.addEventListener("close", function () {
    resume("statistics");
    canvas.focus();
  });
  statistics.addEventListener("pointerdown", function (event) {
    if (event.target === statistics) statistics.close();
  });
  $("statisticsButton").addEventListener("click", function () { press(PlayerKey.statistics); });

  // ---- Sharing a daily game: its line to the clipboard, the session's
  // word on how it went in the live text; where the browser refuses, the
  // line beside the link, to select.
  function shareText() { return UTF8ToString(Module["_tessaro_share_text"]()); }
  function copyShareText() {
    const text = shareText();
    const done = function (copied) {
      Module["_tessaro_shared"](text ? 1 : 0, copied ? 1 : 0);
      if (text && !copied) note.textContent = "Select it to share: " + text;
      shownKey = "";
      showState();
    };
    if (text && navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () { done(true); }, function () { done(false); });
    } else {
      done(false);
    }
  }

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

  // ---- Par and hints, from the solver in workers of their own: a few for
  // par, whose search takes a while, and one for hints, always free. The
  // session asks (host::web::PageWorkers) and hears the answers back.
  const workers = {};
  let nextRequest = 1;
  const answers = new Map();
  function worker(name) {
    if (!workers[name] && typeof Worker === "function") {
      try {
        workers[name] = new Worker("solver_worker.js");
        workers[name].onmessage = function (event) {
          const answer = answers.get(event.data.id);
          // The par so far comes before the answer.
          if (event.data.final !== false) answers.delete(event.data.id);
          if (answer) answer(event.data);
        };
        workers[name].onerror = function () { workers[name] = null; };
      } catch (error) {
        workers[name] = null;
      }
    }
    return workers[name];
  }
  function ask(name, message, answer) {
    const to = worker(name);
    if (!to) return false;
    message.id = nextRequest++;
    answers.set(message.id, answer);
    to.postMessage(message);
    return true;
  }
  // The hints follow the par's own game (solver/hint_plan.h), which only the
  // par's workers search for: the shortest of their shares' games, of the
  // lowest search among equals (the game one search of them all gives),
  // goes to the hint's worker as its plan. The hints asked meanwhile wait
  // for it here; else the hint's worker would make the whole search again,
  // on one thread, for many seconds of a core after every deal.
  let parRound = 0;
  let heldHints = null;
  function planHints(mode, clock_cs, best) {
    if (best) ask("hint", { kind: "plan", mode: mode, clock_cs: clock_cs, game: best.game }, function () {});
    const held = heldHints || [];
    heldHints = null;
    for (const hint of held) ask("hint", hint.message, hint.answer);
  }
  // The searches split over a few workers, each its share; the number of
  // them, 0 when there are none.
  page.askPar = function (game, mode, clock_cs) {
    // The hint worker starts now too, so that the first hint does not wait
    // for it to load, and not earlier, so that the first frame does not wait
    // for either.
    worker("hint");
    const asked_ms = performance.now();
    const parts = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
    let waiting = parts, asked = 0, best = null, failed = false;
    const round = ++parRound;
    heldHints = [];
    page.par_first_ms = undefined;
    for (let part = 0; part < parts; ++part) {
      // A share still sought for the board before is of no use now.
      if (workers["par" + part]) workers["par" + part].terminate();
      workers["par" + part] = null;
      const message = { kind: "par", mode: mode, clock_cs: clock_cs, part: part, parts: parts };
      let own = null;
      const sent = ask("par" + part, message, function (reply) {
        if (page.par_first_ms === undefined) page.par_first_ms = performance.now() - asked_ms;
        const final = reply.final !== false;
        if (final) {
          // Its share done, the worker goes, and with it what its module
          // holds and compiles; the next board starts another.
          own.terminate();
          if (workers["par" + part] === own) workers["par" + part] = null;
          if (reply.par < 0 || !reply.game) {
            failed = true;
          } else if (!best || reply.par < best.par || (reply.par === best.par && reply.search < best.search)) {
            best = reply;
          }
          if (--waiting === 0 && round === parRound) {
            page.par_ms = performance.now() - asked_ms;
            planHints(mode, clock_cs, failed ? null : best);
          }
        }
        Module["_tessaro_par_reply"](game, reply.par, final ? 1 : 0);
        showStatus();
      });
      if (sent) {
        asked++;
        own = workers["par" + part];
        // A worker that fails gives no answer: the hints are asked all the
        // same, and their worker makes the search itself.
        own.addEventListener("error", function () {
          if (round === parRound) planHints(mode, clock_cs, null);
        });
      }
    }
    if (asked !== parts) planHints(mode, clock_cs, null);
    return asked === parts ? parts : 0;
  };
  page.hintAvailable = function () { return typeof Worker === "function"; };
  page.askHint = function (game, question, mode, clock_cs, clicks, board, last) {
    const message = { kind: "hint", mode: mode, clock_cs: clock_cs, clicks: clicks, board: board,
                      last: last };
    const answer = function (reply) {
      page.hintSearch_ms = reply.ms;
      page.hintParSearches = reply.searches;
      Module["_tessaro_hint_reply"](game, question, reply.column, reply.row);
      showStatus();
    };
    if (heldHints && worker("hint")) {
      heldHints.push({ message: message, answer: answer });
      return 1;
    }
    return ask("hint", message, answer) ? 1 : 0;
  };
  // The hinted cell is marked over the picture, never in the game's
  // screen, until a moment has passed or the game takes a click.
  const kHintMarkShown_ms = 1500;
  const hintMark = { element: $("hintMark"), clicks: -1, timer: 0 };
  hintMark.element.style.width = (kCellSize_px / board.screenWidth_px * 100) + "%";
  hintMark.element.style.height = (kCellSize_px / board.screenHeight_px * 100) + "%";
  let hintAsked_ms = -1;
  page.showHintMark = function (column, row, clicks) {
    hintMark.element.style.left = (column * kCellSize_px / board.screenWidth_px * 100) + "%";
    hintMark.element.style.top = (row * kCellSize_px / board.screenHeight_px * 100) + "%";
    hintMark.element.hidden = false;
    hintMark.clicks = clicks;
    clearTimeout(hintMark.timer);
    hintMark.timer = setTimeout(hideHintMark, kHintMarkShown_ms);
    page.hint_ms = performance.now() - hintAsked_ms;
    shownKey = "";
  };
  function hideHintMark() {
    clearTimeout(hintMark.timer);
    hintMark.element.hidden = true;
  }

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
    registerServiceWorker();
  };

  // A copy of the site for playing offline (sw.js), made once the game
  // first waits for the player: its downloads never hold up the first frame.
  let workerRegistered = false;
  function registerServiceWorker() {
    if (workerRegistered || !("serviceWorker" in navigator)) return;
    workerRegistered = true;
    navigator.serviceWorker.register("sw.js").then(offerNewVersions, function () {});
  }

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

  canvas.focus();
  return page;
})();
