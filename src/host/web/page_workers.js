// Par and hints, from the solver in Web Workers of its own (solver_worker.js),
// and the hinted cell's mark over the picture.
(function (page, shared) {
  "use strict";
  const board = TessaroFacts.board;

  // A few workers for par, whose search takes a while, and one for hints,
  // always free. The session asks (host::web::PageWorkers) and hears the
  // answers back.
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
        shared.showStatus();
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
      shared.showStatus();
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
  const hintMark = { element: document.getElementById("hintMark"), clicks: -1, timer: 0 };
  hintMark.element.style.width = (board.cellPitch_px / board.screenWidth_px * 100) + "%";
  hintMark.element.style.height = (board.cellPitch_px / board.screenHeight_px * 100) + "%";
  let hintAsked_ms = -1;
  page.showHintMark = function (column, row, clicks) {
    hintMark.element.style.left = (column * board.cellPitch_px / board.screenWidth_px * 100) + "%";
    hintMark.element.style.top = (row * board.cellPitch_px / board.screenHeight_px * 100) + "%";
    hintMark.element.hidden = false;
    hintMark.clicks = clicks;
    clearTimeout(hintMark.timer);
    hintMark.timer = setTimeout(hideHintMark, kHintMarkShown_ms);
    page.hint_ms = performance.now() - hintAsked_ms;
    shared.lookAgain();
  };
  function hideHintMark() {
    clearTimeout(hintMark.timer);
    hintMark.element.hidden = true;
  }
  shared.hintAsked = function () { hintAsked_ms = performance.now(); };
  // The mark goes once the game is past the position it was for.
  shared.followHintMark = function (state) {
    if (!hintMark.element.hidden &&
        (state.phase !== TessaroFacts.Phase.playing || state.clicks !== hintMark.clicks)) {
      hideHintMark();
    }
  };
})(Module.page, TessaroPage);
