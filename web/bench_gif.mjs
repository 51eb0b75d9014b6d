// Figures of the page's GIF encoder: a minute of every visualisation, recorded
// by the native program (headless, virtual clock), decoded, and encoded again
// frame by frame as the page does. Prints size and CPU time per visualisation
// and fails when a minute takes more than 2 s of CPU or Token-Ring more than 1.5 MB.
//   node web/bench_gif.mjs NATIVE     (e.g. build/test/netzlabor)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decode, loadEncoder } from './gif_decoder.mjs';

const native = process.argv[2] && path.resolve(process.argv[2]);
if (!native) {
  console.error('Aufruf: node web/bench_gif.mjs NETZLABOR');
  process.exit(2);
}
const { Recorder } = loadEncoder();
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nl-gif-bench-'));
const list = spawnSync(native, ['--list'], { encoding: 'utf8' }).stdout.trim().split('\n');
let bad = 0;
for (const line of list) {
  const [item, name] = line.split('\t');
  // the intro, then Return for a selection menu, then a minute
  fs.writeFileSync(path.join(dir, 's.txt'), 'wait 3000\nkey Return\nwait 300\nkey Return\n' +
    'record m.gif\nwait 60000\nstop\n');
  const r = spawnSync(native, ['--headless', '--script', 's.txt', '--out', '.', '--seed', '1',
    '--start', item], { cwd: dir, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${name}: ${r.stderr}`);
  const g = decode(new Uint8Array(fs.readFileSync(path.join(dir, 'm.gif'))));
  const t0 = process.cpuUsage();
  const rec = Recorder(g.w, g.h, g.palette.slice(0, 16));
  let ms = 0;
  for (const f of g.frames) {
    rec.frame(f.pixels, ms);
    ms += f.delay * 10;
  }
  const bytes = rec.stop(ms).length;
  const t = process.cpuUsage(t0);
  const cpu = (t.user + t.system) / 1e6;
  const zuViel = cpu > 2 || (name === 'Token-Ring' && bytes > 1.5e6);
  if (zuViel) ++bad;
  console.log(`${item.padStart(2)} ${name.padEnd(38)} ${String(g.frames.length).padStart(4)} frames ` +
    `${(bytes / 1024).toFixed(0).padStart(5)} kB  ${cpu.toFixed(2)} s CPU${zuViel ? '  ZU VIEL' : ''}`);
}
fs.rmSync(dir, { recursive: true, force: true });
process.exit(bad ? 1 : 0);
