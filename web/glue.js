// The page side of the web backend (src/platform/web): input queue, canvas,
// tone, waits that yield to the page, and the sample files in IndexedDB.
// Linked in front of the generated code (--pre-js), so it shares its scope
// (HEAP32, HEAPU8, FS, IDBFS, addRunDependency).

(function () {
  'use strict';

  // ---- Input: records of 4 ints, taken by WebBackend::TakeInput ----
  // 1 key char (PC code), 2 extended key (scan code), 3 mouse x y buttons
  const queue = [];
  let wake = null;  // ends the current wait early when input comes

  function push(kind, a, b, c) {
    const n = queue.length;
    if (kind === 3 && n >= 4 && queue[n - 4] === 3 && queue[n - 1] === (c | 0)) {
      // a move after a move: only the latest position counts
      queue[n - 3] = a | 0;
      queue[n - 2] = b | 0;
    } else {
      queue.push(kind, a | 0, b | 0, c | 0);
    }
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // A press and its release may both be waiting. The program reads the
  // buttons more than once to tell a click, so a change of the buttons is
  // handed over only some polls after the one before it (a click is read
  // as held, held again, then released: six polls).
  const kPollsJeKnopf = 8;
  let knoepfeGeliefert = 0;
  let pollsSeitKnopf = kPollsJeKnopf;
  Module.nlTakeInput = function (buf, max) {
    ++pollsSeitKnopf;
    let n = 0;
    while (n < max && n * 4 < queue.length) {
      const i = n * 4;
      if (queue[i] === 3 && queue[i + 3] !== knoepfeGeliefert) {
        if (pollsSeitKnopf < kPollsJeKnopf) break;
        knoepfeGeliefert = queue[i + 3];
        pollsSeitKnopf = 0;
      }
      ++n;
    }
    const base = buf >> 2;
    for (let i = 0; i < n * 4; ++i) HEAP32[base + i] = queue[i];
    queue.splice(0, n * 4);
    return n;
  };

  // ---- Waits ----
  // A wait of 0 is a task of its own through a message port: timers would
  // clamp it to 4 ms.
  const kanal = new MessageChannel();
  let sofort = [];
  kanal.port1.onmessage = function () {
    const l = sofort;
    sofort = [];
    for (const f of l) f();
  };

  Module.nlWait = function (ms, early) {
    return new Promise(function (resolve) {
      if (ms <= 0 || (early && queue.length)) {
        sofort.push(resolve);
        kanal.port2.postMessage(0);
        return;
      }
      let fertig = false;
      let timer = 0;
      const ende = function () {
        if (fertig) return;
        fertig = true;
        clearTimeout(timer);
        if (wake === ende) wake = null;
        resolve();
      };
      timer = setTimeout(ende, ms);
      if (early) wake = ende;
    });
  };

  // ---- Canvas ----
  let ctx = null;
  let bild = null;
  Module.nlFrames = 0;

  // Rows y1..y2 changed; a new canvas size takes all of them.
  Module.nlPresent = function (px, w, h, y1, y2) {
    const canvas = Module.canvas;
    if (!canvas) return;
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      bild = null;
      if (Module.nlFit) Module.nlFit();
    }
    if (!ctx) ctx = canvas.getContext('2d', { alpha: false });
    if (!bild) {
      bild = ctx.createImageData(w, h);
      y1 = 0;
      y2 = h - 1;
    }
    const von = y1 * w * 4, bis = (y2 + 1) * w * 4;
    bild.data.set(HEAPU8.subarray(px + von, px + bis), von);
    ctx.putImageData(bild, 0, 0, 0, y1, w, y2 - y1 + 1);
    ++Module.nlFrames;
  };

  Module.nlPointer = function (visible) {
    if (Module.canvas) Module.canvas.style.cursor = visible ? 'default' : 'none';
  };

  // ---- Keyboard: the PC codes of the window version ----
  const EINFACH = { Enter: 13, Escape: 27, Tab: 9, Backspace: 8 };
  // F5, F11 and F12 stay with the browser (reload, full screen, tools).
  const ERWEITERT = {
    F1: 59, F2: 60, F3: 61, F4: 62, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
    Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  };
  const CP437 = { 'ä': 132, 'ö': 148, 'ü': 129, 'Ä': 142, 'Ö': 153, 'Ü': 154, 'ß': 225, '§': 21, '°': 248 };

  // The PC code of a key event: [kind, code], or null for keys the program
  // does not take.
  function pcCode(e) {
    const altGr = e.getModifierState && e.getModifierState('AltGraph');
    // Ctrl, Alt and Meta combinations are the browser's shortcuts.
    if (e.metaKey || ((e.ctrlKey || e.altKey) && !altGr)) return null;
    if (Object.prototype.hasOwnProperty.call(EINFACH, e.key)) return [1, EINFACH[e.key]];
    if (Object.prototype.hasOwnProperty.call(ERWEITERT, e.key)) return [2, ERWEITERT[e.key]];
    if ([...e.key].length !== 1) return null;  // Shift, Dead, F5, ...
    const cp = e.key.codePointAt(0);
    if (cp >= 32 && cp < 127) return [1, cp];
    if (Object.prototype.hasOwnProperty.call(CP437, e.key)) return [1, CP437[e.key]];
    return null;
  }
  Module.nlPcCode = pcCode;

  // ---- Tone: a square wave, after the first key or click ----
  let audio = null;
  let osz = null;
  let ruheTimer = 0;
  const gespielt = [];  // the last frequencies put on an oscillator, for tests

  function audioFreigeben() {
    if (audio) return;
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    try {
      audio = new AC();
      audio.suspend();  // runs only while a tone sounds
    } catch (e) {
      audio = null;
    }
  }

  Module.nlTone = function (hz) {
    if (!audio) return;
    try {
      if (hz > 0) {
        clearTimeout(ruheTimer);
        if (!osz) {
          osz = audio.createOscillator();
          osz.type = 'square';
          const g = audio.createGain();
          g.gain.value = 0.06;
          osz.connect(g).connect(audio.destination);
          osz.start();
        }
        osz.frequency.setValueAtTime(hz, audio.currentTime);
        gespielt.push(hz);
        if (gespielt.length > 100) gespielt.splice(0, 50);
        if (audio.state !== 'running') audio.resume();
      } else if (osz) {
        osz.stop();
        osz.disconnect();
        osz = null;
        // a silent context still costs its audio thread
        clearTimeout(ruheTimer);
        ruheTimer = setTimeout(function () { if (!osz) audio.suspend(); }, 1000);
      }
    } catch (e) {
      // no audio output: stay silent
    }
  };

  Module.nlAudio = function () {
    return { context: audio ? audio.state : null, sounding: !!osz, played: gespielt.slice() };
  };

  // ---- Event log of the backend, for the page's tests ----
  Module.nlLog = [];
  Module.nlLogLine = function (line) {
    Module.nlLog.push(line);
    if (Module.nlLog.length > 1000) Module.nlLog.splice(0, 500);
  };

  // ---- Sample files: the data directory lives in IndexedDB ----
  const DATEN = '/rechtdat';
  let speichert = false;
  let nochmal = false;
  Module.nlSaved = 0;
  Module.nlPersist = function () {
    if (speichert) {
      nochmal = true;
      return;
    }
    speichert = true;
    FS.syncfs(false, function (err) {
      speichert = false;
      if (err) console.warn('netzlabor: Abtastdateien nicht gespeichert', err);
      else ++Module.nlSaved;
      if (nochmal) {
        nochmal = false;
        Module.nlPersist();
      }
    });
  };

  Module.preRun = Module.preRun || [];
  if (!Array.isArray(Module.preRun)) Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    FS.mkdir(DATEN);
    FS.mount(IDBFS, {}, DATEN);
    addRunDependency('nl-daten');
    FS.syncfs(true, function (err) {
      if (err) console.warn('netzlabor: Abtastdateien nicht geladen', err);
      removeRunDependency('nl-daten');
    });
  });

  // ---- Start and end ----
  Module.nlRunning = false;
  Module.nlEnde = false;
  const vorher = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    Module.nlRunning = true;
    if (vorher) vorher();
  };
  Module.nlEnded = function (rc) {
    Module.nlRunning = false;
    Module.nlEnde = true;
    Module.nlTone(0);
    if (Module.nlOnEnded) Module.nlOnEnded(rc);
  };

  // ---- Page events ----
  function anbinden() {
    const canvas = Module.canvas;
    if (!canvas) return;
    let knoepfe = 0;
    let mx = 0;
    let my = 0;
    const bit = function (b) { return b === 0 ? 1 : b === 2 ? 2 : 0; };
    const wo = function (e) {
      const r = canvas.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return;
      const w = canvas.width, h = canvas.height;
      mx = Math.min(w - 1, Math.max(0, Math.floor((e.clientX - r.left) * w / r.width)));
      my = Math.min(h - 1, Math.max(0, Math.floor((e.clientY - r.top) * h / r.height)));
    };

    window.addEventListener('keydown', function (e) {
      if (e.isComposing || !Module.nlRunning) return;
      const k = pcCode(e);
      if (!k) return;
      audioFreigeben();
      push(k[0], k[1], 0, 0);
      e.preventDefault();
    });
    canvas.addEventListener('mousedown', function (e) {
      audioFreigeben();
      canvas.focus();
      wo(e);
      knoepfe |= bit(e.button);
      push(3, mx, my, knoepfe);
      e.preventDefault();
    });
    window.addEventListener('mouseup', function (e) {
      const b = bit(e.button);
      if (!(knoepfe & b)) return;
      wo(e);
      knoepfe &= ~b;
      push(3, mx, my, knoepfe);
    });
    canvas.addEventListener('mousemove', function (e) {
      wo(e);
      push(3, mx, my, knoepfe);
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // a button released outside the page would stay held
    window.addEventListener('blur', function () {
      if (!knoepfe) return;
      knoepfe = 0;
      push(3, mx, my, 0);
    });
  }
  anbinden();
})();
