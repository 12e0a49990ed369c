// The player's input: keys, the mouse, touch and the page's buttons, turned
// into player keys for the player session (tessaro_press) and into keys,
// pointer moves and buttons for the game (page_loop.js's queue).
(function (page, shared) {
  "use strict";
  const PageEvent = TessaroFacts.Event;
  const board = TessaroFacts.board;
  const $ = function (id) { return document.getElementById(id); };
  const app = $("app");
  const canvas = $("screen");
  const help = $("help");
  const statistics = $("statistics");
  const buttons = shared.buttons;
  const push = shared.push;
  const pushKey = shared.pushKey;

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
    if (playerKey === PlayerKey.hint) shared.hintAsked();
    const action = Module["_tessaro_press"](playerKey, repeat ? 1 : 0, shared.panelOpen() ? 1 : 0, modifier ? 1 : 0);
    switch (action) {
      case Action.closeHelp:
        shared.closePanels();
        // Closing gives the focus back to the button that opened the panel;
        // the next key, typed before the close event, is the board's.
        canvas.focus();
        return true;
      case Action.showHelp:
        shared.openHelp();
        return true;
      case Action.showStatistics:
        shared.openStatistics();
        return true;
      case Action.newBoardAtPrompt:
      case Action.sameBoardAtPrompt:
      case Action.dailyBoard:
        push({ kind: PageEvent.restart });
        return true;
      case Action.copyShareText:
        shared.copyShareText();
        return true;
      case Action.nothing:
        // Taken, and all is done (a repeat, a replay watched); the session
        // may have a word for the player (no date, no board).
        shared.showState(true);
        return true;
      case Action.hint:
        return true;
      case Action.undo:
      case Action.redo:
      case Action.continue:
        // The session has what to play again, or nothing: either way the
        // host makes the machine again at its next poll, or goes on.
        shared.lookAgain();
        return true;
      default:
        // Any other key starts anew: a game offered is no more.
        if (!buttons.resume.hidden) shared.showState(true);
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
        push({ kind: PageEvent.cellStep, a: kArrows[playerKey][0], b: kArrows[playerKey][1] });
        return;
      case Action.button:
        event.preventDefault();
        if (!event.repeat && !keyButtonHeld) {
          keyButtonHeld = key;
          push({ kind: PageEvent.button, a: 1, b: 1 });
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
    if (inPanel && !shared.panelOpen()) return;
    gameKey(event);
  });
  document.addEventListener("keyup", function (event) {
    if (keyButtonHeld && event.key === keyButtonHeld) {
      keyButtonHeld = "";
      push({ kind: PageEvent.button, a: 1, b: 0 });
    }
  });

  // The pointer's place in the canvas and the canvas's size, in the page's
  // pixels: the host turns them into the driver's units. The driver clamps
  // to its limits, so a pointer outside the picture stops at the edge.
  function movePointer(event) {
    const shown = canvas.getBoundingClientRect();
    push({ kind: PageEvent.pointer, x: event.clientX - shown.left, y: event.clientY - shown.top,
           width: shown.width, height: shown.height });
  }

  // DOM button bits are the driver's: 1 left, 2 right, 4 middle.
  let buttonsHeld = 0;
  function setButtons(bits) {
    for (let bit = 1; bit <= 4; bit <<= 1) {
      if ((bits & bit) !== (buttonsHeld & bit)) {
        push({ kind: PageEvent.button, a: bit, b: bits & bit ? 1 : 0 });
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
    return x >= 0 && y >= 0 && x < board.columns * board.cellPitch_px && y < board.rows * board.cellPitch_px;
  }
  function clickHere() {
    push({ kind: PageEvent.button, a: 1, b: 1 });
    push({ kind: PageEvent.button, a: 1, b: 0 });
  }
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  // A click beside the picture, on nothing that takes the focus itself,
  // gives it back to the picture, so that the game's keys still work.
  document.addEventListener("pointerdown", function (event) {
    if (shared.panelOpen()) return;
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
    shared.showHeld(page.state || page.readState());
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
  $("helpButton").addEventListener("click", function () { press(PlayerKey.help); });
  $("statisticsButton").addEventListener("click", function () { press(PlayerKey.statistics); });

  // The picture has the keys from the start.
  canvas.focus();
})(Module.page, TessaroPage);
