// The measured series on the page: F5 in a selection menu (the program calls
// Module.nlMessreihe) or the toolbar's button starts it in a Web Worker
// (messreihe_worker.js), so the canvas stays responsive; its progress, then
// its plot as inline SVG stand in a panel of their own beside the canvas,
// with the CSV and the SVG to download.
(function () {
  'use strict';
  var t = window.nlSprache ? nlSprache.t : function (s) { return s; };
  if (window.NL_SPRACHE_EN) {
    var en = window.NL_SPRACHE_EN.texte;
    en['Messreihe (F5)'] = 'Series (F5)';
    en['Messreihe'] = 'Measured series';
    en['Messreihe der Einstellung, die im Auswahlmenü markiert ist'] =
        'Series of the setting marked in the selection menu';
    en['Punkt {item}, Einstellung {spalte}: {fertig} von {alle} Läufen'] =
        'item {item}, setting {spalte}: {fertig} of {alle} runs';
    en['Abbrechen'] = 'Stop';
    en['CSV speichern'] = 'Save CSV';
    en['SVG speichern'] = 'Save SVG';
    en['Wählen Sie zuerst eine Visualisierung mit Auswahlmenü, oder drücken Sie dort F5.'] =
        'First choose a visualisation with a selection menu, or press F5 there.';
    en['Die Messreihe ist nicht gelungen: {fehler}'] = 'The series did not succeed: {fehler}';
  }

  var canvas = document.getElementById('bild');
  var knopf = document.createElement('button');
  knopf.type = 'button';
  knopf.id = 'messreihe-knopf';
  knopf.textContent = t('Messreihe (F5)');
  knopf.title = t('Messreihe der Einstellung, die im Auswahlmenü markiert ist');
  var werkzeuge = document.getElementById('werkzeuge');
  if (werkzeuge) werkzeuge.appendChild(knopf);

  var tafel = document.createElement('section');
  tafel.id = 'messreihe';
  tafel.setAttribute('aria-label', t('Messreihe'));
  tafel.hidden = true;
  tafel.innerHTML =
      '<h2 id="messreihe-titel"></h2>' +
      '<div id="messreihe-stand" role="status" aria-live="polite"></div>' +
      '<progress id="messreihe-fortschritt" max="1" value="0"></progress> ' +
      '<button type="button" id="messreihe-abbrechen"></button>' +
      '<div id="messreihe-plot"></div>' +
      '<a id="messreihe-csv" hidden></a> <a id="messreihe-svg" hidden></a>';
  var stil = document.createElement('style');
  stil.textContent =
      '#messreihe { padding: 6px 10px; border-top: 1px solid #333; background: #080808; }' +
      '#messreihe h2 { font-size: 14px; margin: 0 0 4px; color: #eee; }' +
      '#messreihe progress { width: 70%; }' +
      '#messreihe-plot svg { width: 100%; height: auto; display: block; margin: 4px 0; }' +
      '#messreihe a { color: #5ff; margin-right: 1em; }' +
      '#messreihe button { font-size: 13px; background: #222; color: #eee; border: 1px solid #666; }' +
      '#messreihe [hidden] { display: none; }';
  document.head.appendChild(stil);
  var seite = document.getElementById('ereignisse') || document.body;
  seite.appendChild(tafel);

  var titel = tafel.querySelector('#messreihe-titel');
  var stand = tafel.querySelector('#messreihe-stand');
  var fortschritt = tafel.querySelector('#messreihe-fortschritt');
  var abbrechen = tafel.querySelector('#messreihe-abbrechen');
  var plot = tafel.querySelector('#messreihe-plot');
  var csvLink = tafel.querySelector('#messreihe-csv');
  var svgLink = tafel.querySelector('#messreihe-svg');
  titel.textContent = t('Messreihe');
  abbrechen.textContent = t('Abbrechen');
  csvLink.textContent = t('CSV speichern');
  svgLink.textContent = t('SVG speichern');

  var arbeiter = null;

  function anhalten() {
    if (arbeiter) arbeiter.terminate();
    arbeiter = null;
    abbrechen.hidden = true;
    fortschritt.hidden = true;
  }
  abbrechen.addEventListener('click', function () {
    anhalten();
    stand.textContent = '';
    canvas.focus();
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
    stand.textContent = '';
    var args = ['--messreihe', String(item), '--variiere', String(spalte), '--laeufe', '10',
                '--sprache', window.nlSprache ? nlSprache.name : 'de', '--csv', 'reihe.csv'];
    if (auswahl) args.push('--auswahl', auswahl);
    var name = 'netzlabor-messreihe-' + item + '-' + spalte;
    arbeiter = new Worker('messreihe_worker.js');
    arbeiter.onmessage = function (e) {
      var d = e.data;
      if (d.alle !== undefined) {
        fortschritt.max = Math.max(1, d.alle);
        fortschritt.value = d.fertig;
        stand.textContent = t('Punkt {item}, Einstellung {spalte}: {fertig} von {alle} Läufen',
                              { item: item, spalte: spalte, fertig: d.fertig, alle: d.alle });
      } else if (d.svg !== undefined) {
        anhalten();
        plot.innerHTML = d.svg.replace(/^<\?xml[^>]*>\s*/, '');
        laden(csvLink, d.csv, 'text/csv;charset=utf-8', name + '.csv');
        laden(svgLink, d.svg, 'image/svg+xml', name + '.svg');
      } else if (d.fehler !== undefined) {
        anhalten();
        stand.textContent = t('Die Messreihe ist nicht gelungen: {fehler}',
                              { fehler: String(d.fehler).replace(/^netzlabor: /, '') });
      }
    };
    arbeiter.onerror = function (e) {
      anhalten();
      stand.textContent = t('Die Messreihe ist nicht gelungen: {fehler}', { fehler: e.message });
    };
    arbeiter.postMessage({ args: args });
  }

  if (window.Module) window.Module.nlMessreihe = starten;

  // The button: the item running or chosen last, its first setting.
  knopf.addEventListener('click', function () {
    var M = window.Module;
    var q = new URLSearchParams(M && M.nlLinkQuery ? M.nlLinkQuery() : '');
    var auswahl = q.get('auswahl');
    if (!q.get('start') || auswahl === null) {
      tafel.hidden = false;
      plot.innerHTML = '';
      stand.textContent =
          t('Wählen Sie zuerst eine Visualisierung mit Auswahlmenü, oder drücken Sie dort F5.');
    } else {
      starten(+q.get('start'), 1, auswahl);
    }
    canvas.focus();
  });
})();
