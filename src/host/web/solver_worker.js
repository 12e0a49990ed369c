// The solver's worker: par and hints for the page, away from the page's
// thread. Messages in: { kind: "par", id, mode, clock_cs, part, parts } (this
// worker's share of the searches) and
// { kind: "hint", id, mode, clock_cs, clicks, board, last } (96 colours,
// Board[column][row]; last: null, or the [column, row] of the last of the
// clicks when the board is the one before it); out: the same kind and id
// with par, or with column and row (-1 when there is none), and the time
// taken in ms. A par search also sends { kind: "par", id, par, final: false }
// each time the par so far falls, before its answer; its answer carries its
// game too, as search (the number of the search that found it) and game
// (its cells, column * 8 + row). { kind: "plan", id, mode, clock_cs, game }
// gives the hints the par's game to follow (answered with taken).
"use strict";
let ready = false;
const pending = [];
var Module = {
  onRuntimeInitialized: function () {
    ready = true;
    while (pending.length > 0) answer(pending.shift());
  },
};
importScripts("tessaro_solver.js");

let parAsked = 0;
function parSoFar(par) {
  postMessage({ kind: "par", id: parAsked, par: par, final: false });
}

function answer(message) {
  const start = performance.now();
  if (message.kind === "par") {
    parAsked = message.id;
    const par = Module._solver_par(message.mode, message.clock_cs, message.part || 0,
                                   message.parts || 1);
    const reply = { kind: "par", id: message.id, par: par, ms: performance.now() - start };
    if (par >= 0) {
      const words = Module._solver_par_game() >> 2;
      reply.search = HEAP32[words];
      reply.game = Array.from(HEAP32.subarray(words + 2, words + 2 + HEAP32[words + 1]));
    }
    postMessage(reply);
  } else if (message.kind === "plan") {
    HEAP32.set(message.game, Module._solver_plan_cells(message.game.length) >> 2);
    const taken = Module._solver_follow(message.mode, message.clock_cs) === 1;
    postMessage({ kind: "plan", id: message.id, taken: taken });
  } else if (message.kind === "hint") {
    HEAP32.set(message.board, Module._solver_board() >> 2);
    const last = message.last || [-1, -1];
    const cell = Module._solver_hint(message.mode, message.clock_cs, message.clicks, last[0], last[1]);
    postMessage({ kind: "hint", id: message.id, column: cell < 0 ? -1 : Math.floor(cell / 8),
                  row: cell < 0 ? -1 : cell % 8, ms: performance.now() - start,
                  searches: Module._solver_hint_searches() });
  }
}

onmessage = function (event) {
  if (ready) answer(event.data);
  else pending.push(event.data);
};
