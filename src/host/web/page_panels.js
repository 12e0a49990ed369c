// The page's two panels over the game, its clock stopped while one is
// open: the help, with the rows of the key table the page has, and the
// statistics of the results kept, a table and a plot per mode.
(function (page, shared) {
  "use strict";
  const $ = function (id) { return document.getElementById(id); };
  const canvas = $("screen");
  const help = $("help");
  const statistics = $("statistics");
  shared.panelOpen = function () { return help.open || statistics.open; };
  shared.closePanels = function () {
    if (help.open) help.close();
    if (statistics.open) statistics.close();
  };

  // ---- Help: the game's clock stands still while it is open. The page's
  // rows of the key table stand before its own last row (Tab), and the
  // buttons name their keys (page_buttons.h).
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
    for (const id in TessaroFacts.buttonKeys) {
      $(id).textContent += " (" + TessaroFacts.buttonKeys[id] + ")";
    }
  })();
  shared.openHelp = function () {
    if (help.open) return;
    shared.pause("help");
    help.showModal();
  };
  help.addEventListener("close", function () {
    Module["_tessaro_help_closed"]();
    shared.resume("help");
    canvas.focus();
  });
  help.addEventListener("pointerdown", function (event) {
    if (event.target === help) help.close();
  });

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
  // The plot's title and scale are the panel's (player::PlotFrameOf).
  function plotOf(frame, games) {
    const title = frame.title;
    const high = frame.high;
    const low = frame.low;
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
      const heading = document.createElement("h3");
      heading.textContent = figures[mode].plot.title;
      body.appendChild(heading);
      const plot = plotOf(figures[mode].plot, figures[mode].last);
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
    if (shared.panelOpen()) return;
    const figures = JSON.parse(UTF8ToString(Module["_tessaro_statistics"]()));
    page.statistics = figures;
    showStatistics(figures);
    shared.pause("statistics");
    statistics.showModal();
  }
  page.openStatistics = openStatistics;
  shared.openStatistics = openStatistics;
  statistics.addEventListener("close", function () {
    shared.resume("statistics");
    canvas.focus();
  });
  statistics.addEventListener("pointerdown", function (event) {
    if (event.target === statistics) statistics.close();
  });
})(Module.page, TessaroPage);
