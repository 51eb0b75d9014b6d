// The page in a learning platform: when a SCORM 1.2 run-time API is there
// (window.API in this window, its parents or its opener's), the page opens
// a session, reports the lesson as completed when a run of an animation
// ends, with the share of right answers of the prediction mode as its score
// (all runs of the session together), and closes the session when the page
// goes. Without such an API nothing happens.
(function (global) {
  'use strict';

  // The API of the window or of one of its parents (a platform puts the
  // page in a frame of its own), as SCORM 1.2 looks for it.
  function imFenster(win) {
    for (let w = win, n = 0; w && n < 16; n++) {
      try {
        if (w.API && typeof w.API.LMSInitialize === 'function') return w.API;
      } catch (e) {
        return null;  // a frame of another origin
      }
      if (!w.parent || w.parent === w) break;
      w = w.parent;
    }
    return null;
  }

  function finde(win) {
    const api = imFenster(win);
    if (api) return api;
    try {
      return win.opener ? imFenster(win.opener) : null;
    } catch (e) {
      return null;
    }
  }

  function Verbindung(win) {
    const api = finde(win);
    let offen = false, beendet = false, richtig = 0, gestellt = 0;
    return {
      gefunden: api !== null,
      beginnen: function () {
        if (api === null || offen || beendet) return;
        offen = String(api.LMSInitialize('')) === 'true';
      },
      // A run ended; r of g questions were answered right (0 of 0: none asked).
      laufEnde: function (r, g) {
        if (!offen || beendet) return;
        richtig += r;
        gestellt += g;
        api.LMSSetValue('cmi.core.lesson_status', 'completed');
        if (gestellt > 0) {
          api.LMSSetValue('cmi.core.score.min', '0');
          api.LMSSetValue('cmi.core.score.max', '100');
          api.LMSSetValue('cmi.core.score.raw', String(Math.round((100 * richtig) / gestellt)));
        }
        api.LMSCommit('');
      },
      beenden: function () {
        if (!offen || beendet) return;
        beendet = true;
        api.LMSFinish('');
      },
    };
  }

  global.nlScorm = { Verbindung: Verbindung };
})(typeof window !== 'undefined' ? window : globalThis);
