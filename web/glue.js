// The page side of the web backend (src/platform/web): input queue, canvas,
// tone, waits that yield to the page, and the sample files in IndexedDB
// (the files::Store of src/platform/web/web_store.cpp).
// Linked in front of the generated code (--pre-js), so it shares its scope
// (HEAP32, HEAPU8, FS, PATH).

(function () {
  'use strict';

  // ---- Input: records of 4 ints, taken by WebBackend::TakeInput ----
  // 1 key char (PC code), 2 extended key (scan code), 3 mouse move x y,
  // 4 button press x y bit, 5 button release x y bit (bit 1 left, 2 right)
  const queue = [];
  let wake = null;  // ends the current wait early when input comes

  function push(kind, a, b, c) {
    const n = queue.length;
    if (kind === 3 && n >= 4 && queue[n - 4] === 3) {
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

  // A press, with its position, stays held until the program has read the
  // input often enough to have seen it: the program tells a click by reading
  // the buttons as held, held again and then released, and a slow animation
  // reads them only once a step. So a button record is handed over only
  // after kLesungenJeKnopf reads since the one before it, or after two reads
  // when kHaltMs have passed (a program that reads that slowly is in an
  // animation, not in a loop that waits for the release); a short click
  // arrives as a press and, later, its release, never merged away. A read is
  // a poll in which the program looked for input (the backend's Idle,
  // through nlInputRead).
  const kLesungenJeKnopf = 6;
  const kHaltMs = 250;
  let lesungen = kLesungenJeKnopf;
  let geliefertUm = 0;  // when the last button record was handed over
  Module.nlInputRead = function () { ++lesungen; };
  function knopfDarf() {
    return lesungen >= kLesungenJeKnopf ||
      (lesungen >= 2 && performance.now() - geliefertUm >= kHaltMs);
  }
  // A key typed after a click shows that the click is over: the button
  // records in front of it go with it, in order, as the window hands them
  // over. Otherwise a slow animation, which reads once a step and takes a
  // held button for a click, would keep an Esc waiting behind a stray click
  // for several steps.
  Module.nlTakeInput = function (buf, max) {
    const base = buf >> 2;
    let vorTaste = 0;  // records in front of the last key
    for (let i = 0; i < queue.length; i += 4) if (queue[i] <= 2) vorTaste = i;
    let n = 0;
    let i = 0;
    for (; i < queue.length && n < max; i += 4) {
      const k = queue[i];
      if (k === 4 || k === 5) {
        if (i >= vorTaste && !knopfDarf()) break;
        lesungen = 0;
        geliefertUm = performance.now();
      }
      for (let j = 0; j < 4; ++j) HEAP32[base + n * 4 + j] = queue[i + j];
      ++n;
    }
    queue.splice(0, i);
    return n;
  };
  Module.nlInputWaiting = function () { return queue.length / 4; };

  // The program waits for input and the canvas shows its latest frame (the
  // backend's Idle): tests wait for this instead of for time. nlRests counts
  // these moments; nlRestFrames is the frame count at the latest one.
  Module.nlRests = 0;
  Module.nlRestFrames = -1;
  Module.nlRest = function () {
    if (queue.length) return;
    ++Module.nlRests;
    Module.nlRestFrames = Module.nlFrames;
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

  // The program hides its pointer while it draws, because a pointer drawn
  // into the picture would be overdrawn; the system pointer is not, so it
  // stays visible and only the program's count is kept (for tests).
  Module.nlPointerShown = false;
  Module.nlPointer = function (visible) { Module.nlPointerShown = !!visible; };

  // ---- Keyboard: the PC codes of the window version ----
  const EINFACH = { Enter: 13, Escape: 27, Tab: 9, Backspace: 8 };
  // F11 and F12 stay with the browser (full screen, tools); F5 runs the
  // measured series in a selection menu while the picture has the keys.
  const ERWEITERT = {
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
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
    if ([...e.key].length !== 1) return null;  // Shift, Dead, F11, ...
    const cp = e.key.codePointAt(0);
    if (cp >= 32 && cp < 127) return [1, cp];
    if (Object.prototype.hasOwnProperty.call(CP437, e.key)) return [1, CP437[e.key]];
    return null;
  }
  Module.nlPcCode = pcCode;
  // A key from a control of the page, as if typed: [kind, code] as pcCode gives.
  Module.nlSendKey = function (kind, code) {
    if (!Module.nlRunning) return;
    audioFreigeben();
    push(kind, code, 0, 0);
  };
  // A key the program hands itself for its next read (main_web.cpp).
  Module.nlQueueKey = function (kind, code) { push(kind, code, 0, 0); };

  // ---- The prediction mode's question, beside the events ----
  // The lines of the strip's question block (main_web.cpp): "D\ttext" each,
  // D an answer's digit or "-". An answer is a button that sends its digit.
  Module.nlFrage = function (zeilen) {
    const el = document.getElementById('vorhersage');
    if (!el) return;
    el.textContent = '';
    for (const zeile of zeilen.split('\n')) {
      if (!zeile) continue;
      const taste = zeile.charAt(0), text = zeile.slice(2);
      let teil;
      if (taste >= '1' && taste <= '4') {
        teil = document.createElement('button');
        teil.type = 'button';
        teil.className = 'antwort';
        teil.dataset.antwort = taste;
        teil.addEventListener('click', function () {
          Module.nlSendKey(1, taste.charCodeAt(0));
          const canvas = document.getElementById('bild');
          if (canvas) canvas.focus({ preventScroll: true });
        });
      } else {
        teil = document.createElement('p');
      }
      teil.textContent = text;
      el.appendChild(teil);
    }
    el.hidden = el.childElementCount === 0;
  };

  // ---- Language and step mode, asked for by the page (index.html) ----
  // The program's languages in the order of its Sprache::Kennung.
  const SPRACHEN = ['de', 'en'];
  // Switches the running program's language; it makes its screen again in
  // it at its next turn. False when it does not run.
  Module.nlSetSprache = function (name) {
    const k = SPRACHEN.indexOf(name);
    if (!Module.nlRunning || k < 0) return false;
    Module['_nl_sprache'](k);
    return true;
  };
  // Module.nlSchrittweise, set by the page: every visualisation starts
  // paused at its first step.

  // ---- The title: "netzlabor – Paketvermittlung – Schritt 140 (Pause)" ----
  Module.nlTitleText = 'netzlabor';
  Module.nlTitle = function (text) {
    Module.nlTitleText = text;
    if (Module.nlOnTitle) Module.nlOnTitle(text);
  };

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

  // ---- Sample files: one record per file in IndexedDB ----
  // The records keep the layout of Emscripten's IDBFS (database "/rechtdat",
  // store FILE_DATA, key the absolute path, value { timestamp, mode,
  // contents }), so that files saved by earlier versions of the page stay.
  // Every read fetches the file's record first and every save writes only its
  // own record: tabs never overwrite each other's files.
  const DB_NAME = '/rechtdat';
  const DB_STORE = 'FILE_DATA';
  const kSpeicherWarteMs = 5000;  // the program waits at most this long for the store
  let db = null;  // Promise of the open database
  let offen = 0;  // saves not yet in the store
  Module.nlSaved = 0;
  Module.nlStoreHalt = null;  // tests: a Promise that holds each save back until it settles

  function datenbank() {
    if (db) return db;
    db = new Promise(function (resolve, reject) {
      const req = indexedDB.open(DB_NAME, 21);
      req.onupgradeneeded = function () {
        const store = req.result.objectStoreNames.contains(DB_STORE)
          ? req.transaction.objectStore(DB_STORE) : req.result.createObjectStore(DB_STORE);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
      req.onblocked = function () { reject(new Error('IndexedDB blockiert')); };
    });
    db.catch(function () { db = null; });  // try again at the next file
    return db;
  }

  function vollerPfad(p) {
    return PATH.normalize(p.startsWith('/') ? p : FS.cwd() + '/' + p);
  }

  // A request on the file store, as a Promise of its result that settles
  // once its transaction has ended.
  function anfrage(mode, tu) {
    return datenbank().then(function (d) {
      return new Promise(function (resolve, reject) {
        const tx = d.transaction(DB_STORE, mode);
        const req = tu(tx.objectStore(DB_STORE));
        tx.oncomplete = function () { resolve(req.result); };
        tx.onerror = tx.onabort = function () { reject(tx.error || req.error); };
      });
    });
  }

  // Ends after ms at the latest, without cancelling p.
  function hoechstens(p, ms) {
    return Promise.race([p, new Promise(function (r) { setTimeout(r, ms); })]);
  }

  // A text in the page's language (index.html's nlSprache), values filled in.
  function seitentext(deutsch, werte) {
    return window.nlSprache ? window.nlSprache.t(deutsch, werte) : deutsch.replace(
      /\{(\w+)\}/g, function (m, k) { return k in werte ? String(werte[k]) : m; });
  }
  function hinweis(text) {
    console.warn('netzlabor: ' + text);
    if (Module.nlStoreProblem) Module.nlStoreProblem(text);
  }

  function beimVerlassen(e) {
    e.preventDefault();
    e.returnValue = '';  // older browsers ask only with this
  }

  // Before a file is read or tested: the stored copy replaces an older one
  // in memory. A newer one in memory is a save the store did not take; it
  // stays for this tab.
  Module.nlStoreRead = function (p) {
    const pfad = vollerPfad(p);
    const holen = anfrage('readonly', function (s) { return s.get(pfad); }).then(function (e) {
      if (!e || !e.contents || !FS.isFile(e.mode)) return;
      const zeit = e.timestamp instanceof Date ? e.timestamp.getTime() : Number(e.timestamp);
      let hier = null;
      try { hier = FS.stat(pfad); } catch (err) { /* not here yet */ }
      if (hier && FS.isFile(hier.mode) && hier.mtime.getTime() > zeit) return;
      FS.mkdirTree(PATH.dirname(pfad));
      if (hier && !FS.isFile(hier.mode)) return;  // a directory of that name: leave it
      if (hier) FS.chmod(pfad, hier.mode | 0o200);  // a protected copy is replaced all the same
      FS.writeFile(pfad, e.contents);
      FS.chmod(pfad, e.mode);
      FS.utime(pfad, zeit, zeit);
    }).catch(function (err) {
      hinweis(seitentext('die gespeicherten Abtastdateien ließen sich nicht lesen ({grund})',
                         { grund: err }));
    });
    return hoechstens(holen, kSpeicherWarteMs);
  };

  // After a save: that file, and only that, goes to the store.
  Module.nlStoreWrite = function (p) {
    const pfad = vollerPfad(p);
    let eintrag;
    try {
      const st = FS.stat(pfad);
      eintrag = { timestamp: st.mtime, mode: st.mode, contents: FS.readFile(pfad) };
    } catch (err) {
      hinweis(seitentext('{datei} ließ sich im Browser nicht speichern ({grund})',
                         { datei: PATH.basename(pfad), grund: err }));
      return Promise.resolve();
    }
    if (offen++ === 0) window.addEventListener('beforeunload', beimVerlassen);
    const verzoegert = Promise.resolve(Module.nlStoreHalt);
    const schreiben = verzoegert.then(function () {
      return anfrage('readwrite', function (s) { return s.put(eintrag, pfad); });
    }).then(function () {
      ++Module.nlSaved;
    }, function (err) {
      hinweis(seitentext('{datei} ließ sich im Browser nicht speichern und fehlt nach dem Neuladen ({grund})',
                         { datei: PATH.basename(pfad), grund: err }));
    }).then(function () {
      if (--offen === 0) window.removeEventListener('beforeunload', beimVerlassen);
    });
    return hoechstens(schreiben, kSpeicherWarteMs);
  };
  Module.nlSavesPending = function () { return offen; };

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

    // Keys typed into the page's own controls (the toolbar, the event list)
    // are theirs; Shift+Tab leaves the picture for them.
    const seitenteil = function (e) {
      const t = e.target;
      return t !== canvas && t instanceof Element &&
        t.closest('button, a[href], input, select, textarea, [tabindex]') !== null;
    };
    window.addEventListener('keydown', function (e) {
      if (e.isComposing || !Module.nlRunning || seitenteil(e)) return;
      if (e.key === 'Tab' && e.shiftKey) return;
      const k = pcCode(e);
      if (!k) return;
      audioFreigeben();
      push(k[0], k[1], 0, 0);
      e.preventDefault();
    });
    canvas.addEventListener('mousedown', function (e) {
      audioFreigeben();
      canvas.focus();
      const b = bit(e.button);
      e.preventDefault();
      if (!b || (knoepfe & b)) return;
      wo(e);
      knoepfe |= b;
      push(4, mx, my, b);
    });
    window.addEventListener('mouseup', function (e) {
      const b = bit(e.button);
      if (!(knoepfe & b)) return;
      wo(e);
      knoepfe &= ~b;
      push(5, mx, my, b);
    });
    canvas.addEventListener('mousemove', function (e) {
      wo(e);
      push(3, mx, my, 0);
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // a button released outside the page would stay held
    window.addEventListener('blur', function () {
      for (const b of [1, 2]) if (knoepfe & b) push(5, mx, my, b);
      knoepfe = 0;
    });
  }
  anbinden();

  // ---- The events of the current run, beside the canvas ----
  (function () {
    // main_web.cpp hands over every event (nlEvent), a run start (nlEventsClear)
    // and what the screen waits for (nlWaitHint). The list changes at most once
    // a frame; the live region reads at most one line a second, the newest.
    const kHoechstens = 10000;  // items kept, as many as the program keeps
    const kAnsageMs = 1000;
    let wartend = [];      // [step, text] not yet in the list
    let leeren = false;
    let hinweis = null;    // a new wait hint not yet shown, '' when the wait ended
    let gezeichnet = false;
    let angesagtUm = -kAnsageMs;
    let ansageTimer = null;
    let anzusagen = null;

    function ansagen(text) {
      anzusagen = text;
      if (ansageTimer !== null) return;
      const warte = Math.max(0, angesagtUm + kAnsageMs - performance.now());
      ansageTimer = setTimeout(function () {
        ansageTimer = null;
        const el = document.getElementById('ereignisansage');
        if (el && anzusagen !== null) el.textContent = anzusagen;
        anzusagen = null;
        angesagtUm = performance.now();
      }, warte);
    }

    function zeichnen() {
      gezeichnet = false;
      const liste = document.getElementById('ereignisliste');
      if (!liste) return;
      // keep following the newest only if the reader is at the bottom
      const unten = liste.scrollHeight - liste.scrollTop - liste.clientHeight < 24;
      if (leeren) {
        liste.textContent = '';
        leeren = false;
      }
      if (wartend.length > 0) {
        const teil = document.createDocumentFragment();
        for (const e of wartend.slice(-kHoechstens)) {
          const schritt = e[0], text = e[1];
          const li = document.createElement('li');
          const s = document.createElement('span');
          s.className = 'schritt';
          s.textContent = schritt + ':';
          li.appendChild(s);
          li.appendChild(document.createTextNode(' ' + text));
          teil.appendChild(li);
        }
        ansagen(wartend[wartend.length - 1][1]);
        wartend = [];
        liste.appendChild(teil);
        while (liste.childElementCount > kHoechstens) liste.firstElementChild.remove();
        if (unten) liste.scrollTop = liste.scrollHeight;
      }
      if (hinweis !== null) {
        const el = document.getElementById('ereignishinweis');
        if (el) el.textContent = hinweis;
        if (hinweis) ansagen(hinweis);
        hinweis = null;
      }
    }
    function spaeter() {
      if (gezeichnet) return;
      gezeichnet = true;
      requestAnimationFrame(zeichnen);
    }
    Module.nlEvent = function (schritt, text) {
      wartend.push([schritt, text]);
      if (wartend.length > kHoechstens) wartend.splice(0, wartend.length - kHoechstens);
      spaeter();
    };
    Module.nlEventsClear = function () {
      wartend = [];
      leeren = true;
      spaeter();
    };
    Module.nlWaitHint = function (text) {
      hinweis = text;
      spaeter();
    };
  })();
})();
