// The page's side of the host's loop (browser.cpp): the game's clock, the
// queue of the browser's events for the game, the host's waits and yields,
// and its frames on the canvas.
(function (page, shared) {
  "use strict";
  const PageEvent = TessaroFacts.Event;
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });

  // ---- The clock: it stands still while the tab is hidden or a panel is open.
  const pauses = new Set();
  let pausedAt_ms = -1;
  let pausedTotal_ms = 0;
  page.now = function () {
    return (pausedAt_ms >= 0 ? pausedAt_ms : performance.now()) - pausedTotal_ms;
  };
  page.paused = function () { return pauses.size > 0; };
  shared.pause = function (reason) {
    if (pauses.size === 0) pausedAt_ms = performance.now();
    pauses.add(reason);
  };
  shared.resume = function (reason) {
    if (!pauses.delete(reason) || pauses.size > 0) return;
    pausedTotal_ms += performance.now() - pausedAt_ms;
    pausedAt_ms = -1;
    // A wait for the next tick was left without a timer: take it up again.
    if (wake) wake();
  };
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) shared.pause("hidden");
    else shared.resume("hidden");
  });
  if (document.hidden) shared.pause("hidden");

  // ---- Events for the game, and the host's waits.
  const queue = [];
  let unansweredEvent_ms = -1;
  let wake = null;
  let timer = 0;

  shared.push = function (event) {
    if (unansweredEvent_ms < 0) unansweredEvent_ms = performance.now();
    const last = queue[queue.length - 1];
    // Only the latest position of a run of moves matters.
    if (event.kind === PageEvent.pointer && last && last.kind === PageEvent.pointer) {
      queue[queue.length - 1] = event;
    } else {
      queue.push(event);
    }
    if (wake) wake();
  };
  shared.pushKey = function (name) { shared.push({ kind: PageEvent.key, name: name }); };
  // The presses queued that the game has not seen yet: keys and buttons down.
  shared.pressesQueued = function () {
    return queue.filter(function (e) {
      return e.kind === PageEvent.key || (e.kind === PageEvent.button && e.b);
    }).length;
  };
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
      shared.showState();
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
    shared.showState();
  };
})(Module.page, TessaroPage);
