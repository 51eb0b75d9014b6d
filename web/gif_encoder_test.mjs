// Test of the page's GIF encoder (web/gif_encoder.js) with a small decoder of
// its own: every frame, composited over the ones before, must be the picture
// given for that time, and the delays the times between them.
//   node web/gif_encoder_test.mjs
import fs from 'node:fs';
import vm from 'node:vm';

// The encoder is a plain script for the page; here it runs with a module object.
const sandbox = { module: { exports: {} } };
vm.runInNewContext(fs.readFileSync(new URL('./gif_encoder.js', import.meta.url), 'utf8'), sandbox);
const { Recorder } = sandbox.module.exports;

// ---- A small GIF decoder: global table, graphic control, images, LZW ----
function decode(b) {
  let p = 0;
  const u8 = () => b[p++];
  const u16 = () => { const v = b[p] | (b[p + 1] << 8); p += 2; return v; };
  const sig = String.fromCharCode(...b.subarray(0, 6));
  if (sig !== 'GIF89a') throw new Error(`signature ${sig}`);
  p = 6;
  const w = u16(), h = u16(), flags = u8();
  p += 2;
  const tableSize = 2 << (flags & 7);
  const palette = [];
  for (let i = 0; i < tableSize; ++i) palette.push([u8(), u8(), u8()]);
  const canvas = new Uint8Array(w * h);
  const frames = [];
  let delay = 0, transparent = -1;
  const blocks = () => {
    const parts = [];
    for (let n = u8(); n; n = u8()) { parts.push(b.subarray(p, p + n)); p += n; }
    const all = new Uint8Array(parts.reduce((s, x) => s + x.length, 0));
    let o = 0;
    for (const x of parts) { all.set(x, o); o += x.length; }
    return all;
  };
  for (;;) {
    const t = u8();
    if (t === 0x3B) break;
    if (t === 0x21) {
      const label = u8();
      const data = blocks();
      if (label === 0xF9) {
        delay = data[1] | (data[2] << 8);
        transparent = data[0] & 1 ? data[3] : -1;
      }
      continue;
    }
    if (t !== 0x2C) throw new Error(`unexpected byte ${t} at ${p - 1}`);
    const x0 = u16(), y0 = u16(), iw = u16(), ih = u16();
    if (u8() & 0x80) throw new Error('local colour table');
    const min = u8();
    const px = lzw(blocks(), min, iw * ih);
    for (let y = 0; y < ih; ++y)
      for (let x = 0; x < iw; ++x) {
        const v = px[y * iw + x];
        if (v !== transparent) canvas[(y0 + y) * w + x0 + x] = v;
      }
    frames.push({ delay, pixels: canvas.slice(), rect: [x0, y0, iw, ih] });
  }
  return { w, h, palette, frames };
}

function lzw(data, min, count) {
  const clear = 1 << min, eoi = clear + 1;
  const prefix = new Int32Array(4096), suffix = new Uint8Array(4096), len = new Int32Array(4096);
  const out = new Uint8Array(count);
  let size = min + 1, avail = eoi + 1, old = -1, n = 0, acc = 0, bits = 0, i = 0;
  for (let c = 0; c < clear; ++c) { prefix[c] = -1; suffix[c] = c; len[c] = 1; }
  const first = (c) => { while (prefix[c] >= 0) c = prefix[c]; return suffix[c]; };
  const write = (c) => {
    const l = len[c];
    for (let k = l - 1, q = c; k >= 0; --k, q = prefix[q]) out[n + k] = suffix[q];
    n += l;
  };
  for (;;) {
    while (bits < size) {
      if (i >= data.length) throw new Error('data ends without end code');
      acc |= data[i++] << bits;
      bits += 8;
    }
    const code = acc & ((1 << size) - 1);
    acc >>>= size;
    bits -= size;
    if (code === clear) { size = min + 1; avail = eoi + 1; old = -1; continue; }
    if (code === eoi) break;
    if (old < 0) { write(code); old = code; continue; }
    if (code > avail) throw new Error(`code ${code} beyond the table (${avail})`);
    const known = code < avail;
    if (avail < 4096) {
      prefix[avail] = old;
      suffix[avail] = first(known ? code : old);
      len[avail] = len[old] + 1;
      ++avail;
      if (avail === (1 << size) && size < 12) ++size;
    }
    write(code);
    old = code;
  }
  if (n !== count) throw new Error(`${n} pixels instead of ${count}`);
  return out;
}

// ---- Cases ----
let passed = 0, failed = 0;
function test(name, fn) {
  try { fn(); ++passed; console.log(`ok: ${name}`); } catch (e) { ++failed; console.log(`FAILED: ${name}: ${e.message}`); }
}
function equal(a, b, what) {
  if (a.length !== b.length) throw new Error(`${what}: length ${a.length}, not ${b.length}`);
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) throw new Error(`${what}: differs at ${i}`);
}
const palette = Array.from({ length: 16 }, (_, i) => [i * 16, 255 - i * 8, (i * 37) & 255]);
let seed = 1;
const random = () => ((seed = (seed * 1103515245 + 12345) >>> 0) >>> 16) & 15;

// frames at [ms, picture]; the expected delays in 1/100 s
function run(w, h, shown, endMs) {
  const rec = Recorder(w, h, palette);
  for (const [ms, px] of shown) rec.frame(px, ms);
  return decode(rec.stop(endMs));
}

test('noise and runs: the table fills and starts anew, the code size grows to 12 bits', () => {
  const w = 200, h = 150;
  const noise = Uint8Array.from({ length: w * h }, random);
  const runs = Uint8Array.from({ length: w * h }, (_, i) => (i >> 9) & 15);
  const g = run(w, h, [[0, noise], [500, runs]], 1000);
  if (g.frames.length !== 2) throw new Error(`${g.frames.length} frames`);
  equal(g.frames[0].pixels, noise, 'noise');
  equal(g.frames[1].pixels, runs, 'runs');
  equal(g.palette.slice(0, 16).flat(), palette.flat(), 'palette');
});

test('unchanged frames lengthen the one before', () => {
  const w = 16, h = 12;
  const a = new Uint8Array(w * h);
  const b = a.slice().fill(4, 0, 20);
  const g = run(w, h, [[1000, a], [1100, a.slice()], [1250, a.slice()], [1300, b], [1400, b.slice()]], 2000);
  equal(g.frames.map((f) => f.delay), [30, 70], 'delays');
  equal(g.frames[1].rect, [0, 0, w, 2], 'rectangle of the two changed rows');
});

test('delays add up to the recording, frames shorter than 2/100 s give way', () => {
  const w = 8, h = 8;
  const pics = [0, 1, 2, 3].map((v) => new Uint8Array(w * h).fill(v));
  const g = run(w, h, [[0, pics[0]], [300, pics[1]], [305, pics[2]], [1000, pics[3]]], 1234);
  equal(g.frames.map((f) => f.delay), [30, 70, 23], 'delays');
  equal(g.frames[1].pixels, pics[2], 'the short picture gave way to the next');
  equal(g.frames[0].rect, [0, 0, w, h], 'first frame whole');
});

test('a frame that changes one pixel stores just that pixel', () => {
  const w = 40, h = 30;
  const a = new Uint8Array(w * h);
  const b = a.slice();
  b[12 * w + 17] = 5;
  const g = run(w, h, [[0, a], [100, b]], 200);
  equal(g.frames[1].rect, [17, 12, 1, 1], 'rectangle');
  equal(g.frames[1].pixels, b, 'picture');
});

console.log(`gif encoder: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
