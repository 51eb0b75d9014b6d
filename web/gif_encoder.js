// The page's GIF recorder (linked in front of the generated code with
// glue.js): the frames as the program's 16 palette indices, on the page's
// clock. The same rules as the native recorder: an unchanged frame lengthens
// the one before, a frame stores only the rectangle that changed with
// transparent pixels where nothing changed, the colour table holds the 16
// colours exactly, and no frame is shorter than 2/100 s.

(function () {
  'use strict';

  const TRANSPARENT = 16;  // table of 32 entries: the 16 colours, then unused ones
  const MIN_DELAY_CS = 2;
  const MAX_DELAY_CS = 65535;

  // Growing byte buffer.
  function Bytes() {
    let buf = new Uint8Array(1 << 16);
    let n = 0;
    const reserve = function (k) {
      if (n + k <= buf.length) return;
      let size = buf.length * 2;
      while (size < n + k) size *= 2;
      const b = new Uint8Array(size);
      b.set(buf.subarray(0, n));
      buf = b;
    };
    return {
      byte: function (b) { reserve(1); buf[n++] = b; },
      word: function (w) { reserve(2); buf[n++] = w & 255; buf[n++] = (w >> 8) & 255; },
      bytes: function (a) { reserve(a.length); buf.set(a, n); n += a.length; },
      done: function () { return buf.slice(0, n); },
      get length() { return n; },
    };
  }

  // LZW of the indices (all below 32), minimum code size 5, in sub-blocks.
  const MIN_CODE = 5, CLEAR = 1 << MIN_CODE, EOI = CLEAR + 1;
  const next = new Int16Array(4096 * 32);  // (prefix, byte) -> code, 0 for none

  function lzw(out, pixels) {
    out.byte(MIN_CODE);
    const block = new Uint8Array(255);
    let fill = 0, acc = 0, bits = 0;
    const emit = function (code, size) {
      acc |= code << bits;
      bits += size;
      while (bits >= 8) {
        block[fill++] = acc & 255;
        acc >>>= 8;
        bits -= 8;
        if (fill === 255) {
          out.byte(255);
          out.bytes(block);
          fill = 0;
        }
      }
    };
    let size = MIN_CODE + 1, free = EOI + 1;
    next.fill(0);
    emit(CLEAR, size);
    let prefix = pixels[0];
    for (let i = 1; i < pixels.length; ++i) {
      const b = pixels[i];
      const k = prefix * 32 + b;
      const c = next[k];
      if (c !== 0) {
        prefix = c;
        continue;
      }
      emit(prefix, size);
      if (free < 4096) {
        next[k] = free;
        if (free === (1 << size) && size < 12) ++size;
        ++free;
      } else {
        emit(CLEAR, size);
        next.fill(0);
        size = MIN_CODE + 1;
        free = EOI + 1;
      }
      prefix = b;
    }
    emit(prefix, size);
    // the decoder grows its code size one code later than the table
    if (free === (1 << size) && size < 12) ++size;
    emit(EOI, size);
    if (bits > 0) {
      block[fill++] = acc & 255;
    }
    if (fill > 0) {
      out.byte(fill);
      out.bytes(block.subarray(0, fill));
    }
    out.byte(0);
  }

  // palette: 16 entries [r, g, b].
  function Recorder(width, height, palette) {
    const out = Bytes();
    const n = width * height;
    const pending = new Uint8Array(n);
    const canvas = new Uint8Array(n);
    let havePending = false, haveCanvas = false;
    let originMs = 0, pendingCs = 0, frames = 0;

    out.bytes([0x47, 0x49, 0x46, 0x38, 0x39, 0x61]);  // GIF89a
    out.word(width);
    out.word(height);
    out.byte(0xF0 | 4);  // global table of 2^(4+1) = 32 entries, 8 bits a colour
    out.byte(0);
    out.byte(0);
    for (let i = 0; i < 32; ++i) {
      const c = i < 16 ? palette[i] : [0, 0, 0];
      out.bytes([c[0], c[1], c[2]]);
    }
    // loop forever
    out.bytes([0x21, 0xFF, 11]);
    out.bytes([...'NETSCAPE2.0'].map(function (ch) { return ch.charCodeAt(0); }));
    out.bytes([3, 1, 0, 0, 0]);

    const centis = function (ms) { return Math.max(0, Math.round((ms - originMs) / 10)); };

    function changed() {
      let top = 0, bottom = height - 1, left = width, right = -1;
      const rowDiffers = function (y) {
        for (let x = 0, i = y * width; x < width; ++x, ++i) if (pending[i] !== canvas[i]) return true;
        return false;
      };
      while (top < height && !rowDiffers(top)) ++top;
      if (top === height) return null;
      while (!rowDiffers(bottom)) --bottom;
      for (let y = top; y <= bottom; ++y) {
        const r = y * width;
        let x = 0;
        while (x < left && pending[r + x] === canvas[r + x]) ++x;
        if (x < left) left = x;
        let e = width - 1;
        while (e > right && pending[r + e] === canvas[r + e]) --e;
        if (e > right) right = e;
      }
      return { left: left, top: top, w: right - left + 1, h: bottom - top + 1 };
    }

    function emit(delayCs) {
      let rect = haveCanvas ? changed() : { left: 0, top: 0, w: width, h: height };
      let first = true;
      while (first || delayCs > 0) {
        const delay = Math.min(delayCs, MAX_DELAY_CS);
        delayCs -= delay;
        const image = first && rect !== null;
        const r = image ? rect : { left: 0, top: 0, w: 1, h: 1 };
        // graphic control: keep the frame, delay, transparency after the first
        out.bytes([0x21, 0xF9, 4, haveCanvas ? 0x05 : 0x04]);
        out.word(delay);
        out.byte(haveCanvas ? TRANSPARENT : 0);
        out.byte(0);
        out.byte(0x2C);
        out.word(r.left);
        out.word(r.top);
        out.word(r.w);
        out.word(r.h);
        out.byte(0);
        const px = new Uint8Array(r.w * r.h);
        for (let y = 0, k = 0; y < r.h; ++y) {
          const row = (r.top + y) * width + r.left;
          for (let x = 0; x < r.w; ++x, ++k) {
            const i = row + x;
            if (!image || (haveCanvas && pending[i] === canvas[i])) {
              px[k] = TRANSPARENT;
            } else {
              px[k] = pending[i];
              canvas[i] = pending[i];
            }
          }
        }
        lzw(out, px);
        haveCanvas = true;
        first = false;
        ++frames;
      }
    }

    return {
      // The screen shows these indices from timeMs on.
      frame: function (indices, timeMs) {
        if (!havePending) {
          originMs = timeMs;
          pendingCs = 0;
          pending.set(indices);
          havePending = true;
          return;
        }
        let same = true;
        for (let i = 0; i < n; ++i) if (pending[i] !== indices[i]) { same = false; break; }
        if (same) return;
        const now = Math.max(centis(timeMs), pendingCs);
        if (now - pendingCs >= MIN_DELAY_CS) {
          emit(now - pendingCs);
          pendingCs = now;
        }
        pending.set(indices);
      },
      // The whole file, or null without any frame.
      stop: function (timeMs) {
        if (!havePending) return null;
        const end = Math.max(centis(timeMs), pendingCs + MIN_DELAY_CS);
        emit(end - pendingCs);
        out.byte(0x3B);
        return out.done();
      },
      get frames() { return frames; },
      get bytes() { return out.length; },
    };
  }

  const api = { Recorder: Recorder };
  if (typeof module !== 'undefined' && module.exports) module.exports = api;
  if (typeof Module === 'undefined') return;
  Module.nlGif = api;

  // ---- The page's side: frames from the backend (nl_js_frame), start and stop ----
  let zuletzt = null;  // the last frame's place in memory and its colours
  let laufend = null;
  let rechenMs = 0;    // time spent encoding, for the figures
  Module.nlOnFrame = function (fb, w, h, farben) {
    if (!zuletzt || zuletzt.w !== w || zuletzt.h !== h) zuletzt = { w: w, h: h };
    zuletzt.fb = fb;
    zuletzt.farben = HEAPU8.slice(farben, farben + 64);
    if (!laufend) return;
    if (w !== laufend.w || h !== laufend.h) return;  // another size: the recording keeps its own
    const t0 = performance.now();
    laufend.rec.frame(HEAPU8.subarray(fb, fb + w * h), t0);
    rechenMs += performance.now() - t0;
  };
  Module.nlRecording = function () { return !!laufend; };
  // Starts with the picture shown now; false before the first picture.
  Module.nlRecordStart = function () {
    if (laufend) return true;
    // A larger picture, or one with the strip, is made for the recorder only.
    if (Module['_nl_bild_jetzt']) Module['_nl_bild_jetzt']();
    if (!zuletzt) return false;
    const palette = [];
    for (let i = 0; i < 16; ++i) palette.push([zuletzt.farben[4 * i], zuletzt.farben[4 * i + 1], zuletzt.farben[4 * i + 2]]);
    laufend = { w: zuletzt.w, h: zuletzt.h, rec: Recorder(zuletzt.w, zuletzt.h, palette), seit: performance.now() };
    rechenMs = 0;
    laufend.rec.frame(HEAPU8.subarray(zuletzt.fb, zuletzt.fb + zuletzt.w * zuletzt.h), laufend.seit);
    return true;
  };
  // Ends the recording: the GIF's bytes and the figures.
  Module.nlRecordStop = function () {
    if (!laufend) return null;
    const t0 = performance.now();
    const bytes = laufend.rec.stop(t0);
    rechenMs += performance.now() - t0;
    const r = { bytes: bytes, frames: laufend.rec.frames, ms: t0 - laufend.seit, encodeMs: rechenMs };
    laufend = null;
    Module.nlLastRecording = { frames: r.frames, ms: r.ms, encodeMs: r.encodeMs, bytes: bytes ? bytes.length : 0 };
    return r;
  };
  // The address query of what runs now (see shell::LinkQuery).
  Module.nlLinkQuery = function () {
    const f = Module['_nl_link_query'];
    return f ? UTF8ToString(f()) : '';
  };
})();
