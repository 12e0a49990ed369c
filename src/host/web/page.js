// The page around the screen. The host in C++ calls in here (browser.cpp)
// to take the player's input, to draw, and to sleep until there is
// something to do; this side never calls the game.
Module.page = (function () {
  "use strict";
  const kKey = 1;
  const kPointer = 2;
  const kButton = 3;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const again = document.getElementById("again");
  const link = document.getElementById("link");
  const note = document.getElementById("note");

  const page = {
    // True while the game only waits for the player and nothing is queued.
    waiting: false,
    frames: 0,
    firstFrame_ms: -1,
    firstWait_ms: -1,
    ended: false,
    status: -1,
    // How often the game was woken, for the benchmark: by a timer, by an
    // event, and by a yield of a busy poll.
    // From the oldest event not yet followed by a frame to that frame.
    inputToFrame_ms: -1,
    timerWakeups: 0,
    eventWakeups: 0,
    yields: 0,
  };

  const queue = [];
  let unansweredEvent_ms = -1;
  let wake = null;
  let timer = 0;

  function push(event) {
    if (page.ended) return;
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

  page.takeEvent = function (fields, name, nameSize) {
    const event = queue.shift();
    if (!event) return 0;
    const values = [event.a, event.b, event.x, event.y, event.width, event.height];
    for (let i = 0; i < values.length; i++) HEAPF64[(fields >> 3) + i] = values[i] || 0;
    stringToUTF8(event.name || "", name, nameSize);
    return event.kind;
  };

  // With delay_ms < 0, waits for an event only: no timer runs meanwhile.
  page.waitForEvent = function (delay_ms) {
    if (queue.length > 0) return Promise.resolve();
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
      if (delay_ms >= 0) {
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
    const resume = resumeAfterYield;
    resumeAfterYield = null;
    page.yields++;
    resume();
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
  };

  page.showClockLink = function (clockText, fragmentWasBad) {
    const address = location.href.split("#")[0] + "#clock=" + clockText;
    link.href = address;
    link.textContent = address;
    if (fragmentWasBad) note.textContent = "(the clock in the address is not HH:MM:SS.CC: this board is dealt at the local time)";
  };

  page.showEnd = function (status, message) {
    page.ended = true;
    page.status = status;
    if (message) note.textContent = message;
    again.hidden = false;
    again.focus();
  };

  again.addEventListener("click", function () { location.reload(); });
  // A board named in the address is dealt from the start.
  window.addEventListener("hashchange", function () { location.reload(); });

  // The picture's box at scale 1, in square units, as the host gives it:
  // the picture is that box scaled by a whole number of device pixels.
  const box = { width: 0, height: 0 };
  page.setPictureBox = function (width, height) {
    box.width = width;
    box.height = height;
    fit();
  };

  function fit() {
    if (box.width <= 0 || box.height <= 0) return;
    const ratio = window.devicePixelRatio || 1;
    // The lines above and below the picture keep their room.
    const used = document.body.offsetHeight - canvas.offsetHeight;
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight - used;
    const scale = Math.max(1, Math.floor(Math.min(width * ratio / box.width,
                                                  height * ratio / box.height)));
    canvas.style.width = box.width * scale / ratio + "px";
    canvas.style.height = box.height * scale / ratio + "px";
  }
  window.addEventListener("resize", fit);

  // Keys by the names of the BIOS key table (pc/key_codes.h).
  const keyNames = {
    Escape: "Escape", Enter: "Enter", Tab: "Tab", Backspace: "Backspace",
    ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
    Home: "Home", End: "End", PageUp: "PageUp", PageDown: "PageDown",
    Insert: "Insert", Delete: "Delete", Shift: "Shift", Control: "Ctrl", Alt: "Alt",
  };
  for (let n = 1; n <= 12; n++) keyNames["F" + n] = "F" + n;
  const shiftFlags = { Shift: true, Ctrl: true, Alt: true };

  canvas.addEventListener("keydown", function (event) {
    if (page.ended) return;
    let name = keyNames[event.key];
    const key = event.key;
    if (!name && key.length === 1 && key >= " " && key <= "~" &&
        !event.ctrlKey && !event.metaKey && !event.altKey) {
      name = key;
    }
    if (!name) return;
    event.preventDefault();
    if (event.repeat && shiftFlags[name]) return;
    push({ kind: kKey, name: name });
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
  function setButtons(buttons) {
    for (let bit = 1; bit <= 4; bit <<= 1) {
      if ((buttons & bit) !== (buttonsHeld & bit)) {
        push({ kind: kButton, a: bit, b: buttons & bit ? 1 : 0 });
      }
    }
    buttonsHeld = buttons & 7;
  }

  window.addEventListener("pointermove", function (event) {
    movePointer(event);
    if (canvas.hasPointerCapture(event.pointerId)) setButtons(event.buttons);
  });
  canvas.addEventListener("pointerdown", function (event) {
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    movePointer(event);
    setButtons(event.buttons);
    event.preventDefault();
  });
  function releasePointer(event) {
    movePointer(event);
    setButtons(event.buttons);
  }
  canvas.addEventListener("pointerup", releasePointer);
  canvas.addEventListener("pointercancel", function () { setButtons(0); });
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });

  Module.onAbort = function (what) {
    page.ended = true;
    note.textContent = "The game stopped: " + what;
    again.hidden = false;
  };

  // For tests: the characters on the screen, 25 rows joined by line feeds.
  Module.screenText = function () {
    return UTF8ToString(Module["_tessaro_screen_text"]());
  };

  canvas.focus();
  return page;
})();
