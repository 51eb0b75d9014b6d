// The diagram panel beside the canvas: the figure of the running
// visualisation as inline SVG from the program (nl_diagramm_svg), following
// the run with its cursor at the current step. Drawn again at most once a
// frame and only after the program presented or changed its title, and only
// when the figure or the step moved on; hidden, the program builds nothing.
// A click on a bar or mark goes to its step (nl_goto_step); Left, Right and
// Home on the focused figure step; F8 shows or hides it; a button saves the
// whole run's figure.
(function () {
  'use strict';
  let gezeigt = false;
  let stand = -1;
  let geplant = false;
  let cursor = 0;

  function el(id) { return document.getElementById(id); }
  function sprache() { return window.nlSprache || null; }
  function text(e, deutsch, werte) {
    const s = sprache();
    if (s) s.text(e, deutsch, werte);
    else e.textContent = deutsch;
  }
  function attr(e, name, deutsch, werte) {
    const s = sprache();
    e.setAttribute(name, s ? s.t(deutsch, werte) : deutsch);
  }
  function svgVon(w, h) {
    const f = Module['_nl_diagramm_svg'];
    return f ? UTF8ToString(f(w, h)) : '';
  }

  // Inline: no XML declaration, and its style rules only for the panel.
  function einbetten(svg) {
    return svg.replace(/^<\?xml[^>]*>\s*/, '').replace(/<style>([\s\S]*?)<\/style>/, function (m, css) {
      return '<style>' + css.replace(/(^|\})\s*([^{}]+)\{/g, function (r, ende, wahl) {
        return ende + wahl.split(',').map(function (w) { return '#diagramm-bild ' + w.trim(); }).join(',') + '{';
      }) + '</style>';
    });
  }

  // The text alternative: the figure's title and how many marks and bars it shows.
  function beschreiben(bild) {
    const svg = bild.querySelector('svg');
    const titel = svg && svg.querySelector('title') ? svg.querySelector('title').textContent : '';
    let n = 0;
    if (svg) svg.querySelectorAll('[data-art]').forEach(function (g) { n += +(g.getAttribute('data-anzahl') || 1); });
    cursor = svg ? +(svg.getAttribute('data-cursor') || 0) : 0;
    const werte = { titel: titel, n: n, schritt: cursor };
    const satz = titel ? '{titel}: {n} Marken und Balken bis Schritt {schritt}' : 'Noch kein Diagramm: es zeigt die laufende Animation.';
    text(el('diagramm-text'), satz, werte);
    attr(bild, 'aria-label', satz, werte);
  }

  function zeichnen() {
    geplant = false;
    if (!gezeigt || !Module.nlRunning || !Module['_nl_diagramm']) return;
    Module['_nl_diagramm'](1);
    const s = Module['_nl_diagramm_stand']();
    const bild = el('diagramm-bild');
    if (s === stand || !bild) return;
    stand = s;
    const w = Math.max(240, Math.min(1200, Math.floor(bild.clientWidth || 320)));
    const svg = svgVon(w, Math.round(w * 3 / 4));
    bild.innerHTML = svg ? einbetten(svg) : '';
    el('diagramm-speichern').hidden = !svg;
    beschreiben(bild);
  }
  function spaeter() {
    if (!gezeigt || geplant) return;
    geplant = true;
    requestAnimationFrame(zeichnen);
  }

  function zeigen(an) {
    gezeigt = an;
    stand = -1;
    if (Module['_nl_diagramm'] && Module.nlRunning) Module['_nl_diagramm'](an ? 1 : 0);
    const knopf = el('diagramm-knopf');
    knopf.setAttribute('aria-expanded', an ? 'true' : 'false');
    text(knopf, an ? 'Diagramm verbergen (F8)' : 'Diagramm zeigen (F8)');
    el('diagramm-inhalt').hidden = !an;
    if (!an) {
      el('diagramm-bild').textContent = '';
      el('diagramm-speichern').hidden = true;
    }
    spaeter();
  }
  Module.nlDiagramm = function () { return gezeigt; };
  Module.nlDiagrammZeigen = zeigen;

  // After every present and title change (the step), once a frame.
  const present = Module.nlPresent;
  Module.nlPresent = function (px, w, h, y1, y2) {
    present(px, w, h, y1, y2);
    spaeter();
  };
  const titel = Module.nlTitle;
  Module.nlTitle = function (t) {
    titel(t);
    spaeter();
  };

  function springen(n) {
    if (n >= 1 && Module['_nl_goto_step']) Module['_nl_goto_step'](n);
  }

  function speichern() {
    const svg = svgVon(0, 0);
    if (!svg) return;
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    a.download = 'netzlabor-diagramm.svg';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }

  function anbinden() {
    const knopf = el('diagramm-knopf'), bild = el('diagramm-bild');
    if (!knopf || !bild) return;
    knopf.addEventListener('click', function () { zeigen(!gezeigt); });
    el('diagramm-speichern').addEventListener('click', speichern);
    bild.addEventListener('click', function (e) {
      const g = e.target instanceof Element ? e.target.closest('[data-schritt]') : null;
      if (g) springen(+g.getAttribute('data-schritt'));
    });
    bild.addEventListener('keydown', function (e) {
      const ziel = e.key === 'ArrowLeft' ? cursor - 1 : e.key === 'ArrowRight' ? cursor + 1 : e.key === 'Home' ? 1 : 0;
      if (!ziel) return;
      springen(ziel);
      e.preventDefault();
    });
    // F8 wherever the keys are: the panel, not the program.
    window.addEventListener('keydown', function (e) {
      if (e.key !== 'F8' || e.ctrlKey || e.altKey || e.metaKey || e.shiftKey) return;
      zeigen(!gezeigt);
      e.preventDefault();
      e.stopImmediatePropagation();
    }, true);
    if (sprache()) sprache().beiWechsel(function () { stand = -1; spaeter(); });
  }
  anbinden();
})();
