// Test of the page's GIF encoder (web/gif_encoder.js) with a small decoder of
// its own: every frame, composited over the ones before, must be the picture
// given for that time, and the delays the times between them.
//   node web/gif_encoder_test.mjs
import { decode, loadEncoder } from './gif_decoder.mjs';

const { Recorder } = loadEncoder();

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
