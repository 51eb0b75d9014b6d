// The measured series on the page: F5 in a selection menu (the program calls
// Module.nlMessreihe) or the toolbar's button starts it in a Web Worker
// (messreihe_worker.js), so the canvas stays responsive; its progress, then
// its plot as inline SVG stand in a panel of their own in the column beside
// the canvas (index.html: #messreihe), with the CSV and the SVG to download.
// Its texts go through nlSprache, so that a language switch changes them in
// place; the English ones are in sprache_en.js.
(function () {
  'use strict';
  var canvas = document.getElementById('bild');
  var knopf = document.getElementById('messreihe-knopf');
  var tafel = document.getElementById('messreihe');
  var stand = document.getElementById('messreihe-stand');
  var fortschritt = document.getElementById('messreihe-fortschritt');
  var abbrechen = document.getElementById('messreihe-abbrechen');
  var plot = document.getElementById('messreihe-plot');
  var csvLink = document.getElementById('messreihe-csv');
  var svgLink = document.getElementById('messreihe-svg');

  function sagen(deutsch, werte) { nlSprache.text(stand, deutsch, werte); }

  var arbeiter = null;

  function anhalten() {
    if (arbeiter) arbeiter.terminate();
    arbeiter = null;
    abbrechen.hidden = true;
    fortschritt.hidden = true;
  }
  abbrechen.addEventListener('click', function () {
    anhalten();
    sagen('');
    canvas.focus({ preventScroll: true });
  });

  function laden(a, text, typ, name) {
    if (a.href) URL.revokeObjectURL(a.href);
    a.href = URL.createObjectURL(new Blob([text], { type: typ }));
    a.download = name;
    a.hidden = false;
  }

  // The series of column spalte of item's selection menu, the other columns
  // as auswahl gives them.
  function starten(item, spalte, auswahl) {
    anhalten();
    tafel.hidden = false;
    plot.innerHTML = '';
    csvLink.hidden = svgLink.hidden = true;
    fortschritt.hidden = abbrechen.hidden = false;
    fortschritt.value = 0;
    sagen('');
    var args = ['--messreihe', String(item), '--variiere', String(spalte), '--laeufe', '10',
                '--sprache', nlSprache.name, '--csv', 'reihe.csv'];
    if (auswahl) args.push('--auswahl', auswahl);
    var name = 'netzlabor-messreihe-' + item + '-' + spalte;
    var w = arbeiter = new Worker('messreihe_worker.js');
    w.onmessage = function (e) {
      if (w !== arbeiter) return;  // a series stopped or replaced
      var d = e.data;
      if (d.alle !== undefined) {
        fortschritt.max = Math.max(1, d.alle);
        fortschritt.value = d.fertig;
        sagen('Punkt {item}, Einstellung {spalte}: {fertig} von {alle} Läufen',
              { item: item, spalte: spalte, fertig: d.fertig, alle: d.alle });
      } else if (d.svg !== undefined) {
        anhalten();
        plot.innerHTML = d.svg.replace(/^<\?xml[^>]*>\s*/, '');
        laden(csvLink, d.csv, 'text/csv;charset=utf-8', name + '.csv');
        laden(svgLink, d.svg, 'image/svg+xml', name + '.svg');
      } else if (d.fehler !== undefined) {
        anhalten();
        sagen('Die Messreihe ist nicht gelungen: {fehler}',
              { fehler: String(d.fehler).replace(/^netzlabor: /, '') });
      }
    };
    w.onerror = function (e) {
      if (w !== arbeiter) return;
      anhalten();
      sagen('Die Messreihe ist nicht gelungen: {fehler}', { fehler: e.message });
    };
    w.postMessage({ args: args });
  }

  if (window.Module) window.Module.nlMessreihe = starten;

  // The button: the item running or chosen last, its first setting.
  knopf.addEventListener('click', function () {
    var M = window.Module;
    var q = new URLSearchParams(M && M.nlLinkQuery ? M.nlLinkQuery() : '');
    var auswahl = q.get('auswahl');
    if (!q.get('start') || auswahl === null) {
      anhalten();
      tafel.hidden = false;
      plot.innerHTML = '';
      csvLink.hidden = svgLink.hidden = true;
      sagen('Wählen Sie zuerst eine Visualisierung mit Auswahlmenü, oder drücken Sie dort F5.');
    } else {
      starten(+q.get('start'), 1, auswahl);
    }
    canvas.focus({ preventScroll: true });
  });
})();
