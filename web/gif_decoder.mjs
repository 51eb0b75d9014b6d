// A small GIF decoder for the tests and the figures of the page's encoder:
// the global table, graphic control blocks, images and LZW; every frame is
// composited over the ones before.
import fs from 'node:fs';
import vm from 'node:vm';

// The page's encoder (a plain script for the page) with a module object.
export function loadEncoder() {
  const sandbox = { module: { exports: {} } };
  vm.runInNewContext(fs.readFileSync(new URL('./gif_encoder.js', import.meta.url), 'utf8'), sandbox);
  return sandbox.module.exports;
}

export function decode(b) {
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

