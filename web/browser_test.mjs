// Browser test of the netzlabor page in headless Chromium: the page must
// show, after the same keys and clicks, the same pixels as the native
// headless run, wherever the picture rests; a sample file saved in the page
// must survive a reload and replay.
//
//   node browser_test.mjs --site DIR --native NETZLABOR [--out DIR] [--browser PATH] [--grep RE]
//
// Ends with "N passed, N failed"; exit code 1 when a case failed.
import { chromium } from 'playwright-core';
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = option('--site');
const native = option('--native');
const out = path.resolve(option('--out', 'web-test-out'));
const browserPath = option('--browser', '/usr/bin/chromium');
const only = new RegExp(option('--grep', ''));  // runs only the cases whose name matches
if (!site || !native) {
  console.error('Aufruf: node browser_test.mjs --site DIR --native NETZLABOR [--out DIR]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

// Script key names (as in the headless scripts) to the page's key names.
const PAGE_KEY = {
  Space: 'Space', Return: 'Enter', Esc: 'Escape', Tab: 'Tab', Backspace: 'Backspace',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown',
  F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F6: 'F6',
};
const pageKey = (k) => PAGE_KEY[k] ?? k;

const KEY_GAP_MS = 300;   // between keys, in both runs
const STILL_MS = 700;     // native: time for a still picture to settle

// ---- The native side ----

// Runs a walk headless, once per seed; returns { name: [PNG bytes per seed] }.
function runNative(steps, { args = [], files = {}, seeds = [1] } = {}) {
  const shots = {};
  for (const seed of seeds) {
    for (const [name, png] of Object.entries(runNativeOnce(steps, args, files, seed))) {
      (shots[name] ??= []).push(png);
    }
  }
  return shots;
}

function runNativeOnce(steps, args, files, seed) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nl-web-native-'));
  try {
    const script = ['wait 300'];
    for (const s of steps) {
      if (s.key) script.push(`key ${s.key}`, `wait ${KEY_GAP_MS}`);
      else if (s.click) script.push(`click ${s.click[0]} ${s.click[1]}`, `wait ${KEY_GAP_MS}`);
      else if (s.still) script.push(`wait ${STILL_MS}`, `shot ${s.still}.png`);
      else if (s.moving) {
        let t = 0;
        s.at.forEach((ms, i) => {
          script.push(`wait ${ms - t}`, `shot ${s.moving}-${i}.png`);
          t = ms;
        });
      }
    }
    script.push('wait 100');
    fs.writeFileSync(path.join(dir, 'walk.txt'), script.join('\n') + '\n');
    for (const [name, bytes] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
      fs.writeFileSync(path.join(dir, name), bytes);
    }
    const r = spawnSync(path.resolve(native),
      ['--headless', '--script', 'walk.txt', '--out', 'shots', '--seed', String(seed), ...args],
      { cwd: dir, encoding: 'utf8', timeout: 60000 });
    if (r.status !== 0) throw new Error(`native run failed (${r.status}): ${r.stderr}`);
    const shots = {};
    for (const f of fs.readdirSync(path.join(dir, 'shots'))) {
      shots[f.replace(/\.png$/, '')] = fs.readFileSync(path.join(dir, 'shots', f));
    }
    return shots;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// ---- The page side ----

async function started(page) {
  await page.waitForFunction(() => window.Module && Module.nlRunning && Module.nlFrames > 0,
    null, { timeout: 30000 });
}

// Waits until no frame has reached the canvas for quietMs.
async function still(page, quietMs = 400, maxMs = 10000) {
  const t0 = Date.now();
  let last = -1;
  let since = Date.now();
  while (Date.now() - t0 < maxMs) {
    const n = await page.evaluate(() => Module.nlFrames);
    if (n !== last) {
      last = n;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return;
    }
    await page.waitForTimeout(50);
  }
  throw new Error(`the picture did not come to rest within ${maxMs} ms`);
}

async function click(page, x, y, holdMs = 30) {
  const box = await page.locator('#bild').boundingBox();
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  await page.mouse.click(box.x + (x + 0.5) * box.width / size[0],
    box.y + (y + 0.5) * box.height / size[1], { delay: holdMs });
}

// A click held holdMs, timed by the page's own clock; at 1 ms and less the
// press and the release arrive in one task, surely between two polls.
async function quickClick(page, x, y, holdMs) {
  await page.evaluate(([x, y, holdMs]) => new Promise((resolve) => {
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    const at = {
      bubbles: true, cancelable: true, button: 0,
      clientX: r.left + (x + 0.5) * r.width / c.width,
      clientY: r.top + (y + 0.5) * r.height / c.height,
    };
    c.dispatchEvent(new MouseEvent('mousedown', { ...at, buttons: 1 }));
    const up = () => { c.dispatchEvent(new MouseEvent('mouseup', { ...at, buttons: 0 })); resolve(); };
    if (holdMs <= 1) up();
    else setTimeout(up, holdMs);
  }), [x, y, holdMs]);
}

// Compares the canvas with the native shots: on the pixels that are equal in
// all of them (the picture at rest, and what no seed changes), the canvas
// must match exactly.
async function compare(page, name, refs, tolerance = 0) {
  const dataUrl = await page.evaluate(() => Module.canvas.toDataURL('image/png'));
  fs.writeFileSync(path.join(out, `${name}-page.png`), Buffer.from(dataUrl.split(',')[1], 'base64'));
  refs.forEach((png, i) => fs.writeFileSync(path.join(out, `${name}-native${i}.png`), png));
  const r = await page.evaluate(async (pngs) => {
    const c = Module.canvas;
    const w = c.width, h = c.height;
    const got = c.getContext('2d').getImageData(0, 0, w, h).data;
    const bilder = [];
    for (const b64 of pngs) {
      const bytes = Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
      const bmp = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      if (bmp.width !== w || bmp.height !== h) return { error: `native ${bmp.width}x${bmp.height}, page ${w}x${h}` };
      const oc = new OffscreenCanvas(w, h);
      const ox = oc.getContext('2d');
      ox.drawImage(bmp, 0, 0);
      bilder.push(ox.getImageData(0, 0, w, h).data);
    }
    let ruhig = 0, falsch = 0, erster = null;
    for (let p = 0; p < w * h; ++p) {
      const i = p * 4;
      let gleich = true;
      for (let r = 1; r < bilder.length && gleich; ++r)
        for (let k = 0; k < 3; ++k) if (bilder[r][i + k] !== bilder[0][i + k]) gleich = false;
      if (!gleich) continue;
      ++ruhig;
      if (got[i] !== bilder[0][i] || got[i + 1] !== bilder[0][i + 1] || got[i + 2] !== bilder[0][i + 2]) {
        ++falsch;
        if (!erster) erster = [p % w, Math.floor(p / w)];
      }
    }
    return { ruhig, total: w * h, falsch, erster };
  }, refs.map((b) => b.toString('base64')));
  if (r.error) throw new Error(`${name}: ${r.error}`);
  if (r.falsch > tolerance * r.ruhig) {
    throw new Error(`${name}: ${r.falsch} of ${r.ruhig} resting pixels differ, first at ` +
      `${r.erster[0]},${r.erster[1]} (see ${out}/${name}-*.png)`);
  }
  // A mask that left little to compare would prove nothing.
  if (r.ruhig < r.total / 2) throw new Error(`${name}: only ${r.ruhig} of ${r.total} pixels at rest`);
}

// Plays the walk on the page and compares at every checkpoint.
async function walkPage(page, steps, shots, tolerance = 0) {
  const checked = [];
  for (const s of steps) {
    if (s.key) {
      await page.keyboard.press(pageKey(s.key));
      await page.waitForTimeout(KEY_GAP_MS);
    } else if (s.click) {
      if (s.holdMs !== undefined) await quickClick(page, s.click[0], s.click[1], s.holdMs);
      else await click(page, s.click[0], s.click[1]);
      await page.waitForTimeout(KEY_GAP_MS);
    } else if (s.still) {
      await still(page);
      await compare(page, s.still, [shots[s.still][0]]);
      checked.push(s.still);
    } else if (s.moving) {
      // inside the span of the native shots, so that what rests there rests here
      await page.waitForTimeout(s.at[1]);
      await compare(page, s.moving, s.at.flatMap((_, i) => shots[`${s.moving}-${i}`]), tolerance);
      checked.push(s.moving);
    }
  }
  return checked;
}

// ---- Cases ----

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('intro, menus by keys and a click, a visualisation, its selection menu, the end', async ({ page, url }) => {
  const steps = [
    { still: 'intro' },
    { key: 'Space' }, { still: 'hauptmenue' },
    { key: 'Return' }, { still: 'synchronisation' },
    { key: 'Down' }, { key: 'Return' }, { still: 'auswahl-asynchron' },
    { key: 'Return' }, { moving: 'asynchron', at: [600, 1500, 3000] },
    { key: 'Esc' }, { still: 'auswahl-asynchron-wieder' },
    { key: 'Esc' }, { still: 'hauptmenue-wieder' },
    { click: [195, 20] }, { still: 'vermittlung-geklickt' },
  ];
  const shots = runNative(steps);
  await page.goto(url);
  await started(page);
  const hinweis = await page.locator('#hinweis').innerText();
  if (!/Klicken Sie/.test(hinweis) || !/Tastatur/.test(hinweis)) {
    throw new Error(`the page does not say how to start: "${hinweis}"`);
  }
  await walkPage(page, steps, shots);
  // Esc on the bar ends the program; the page says so
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Module.nlEnde, null, { timeout: 5000 });
  const ende = await page.locator('#meldung').innerText();
  if (!/beendet/.test(ende)) throw new Error(`after the end the page says "${ende}"`);
});

// In English: ?sprache=en gives the page's texts in English and the canvas of
// a native run with --sprache en; the choice is kept for the next visit.
test('?sprache=en shows the page and the program in English, and keeps it', async ({ page, url }) => {
  const steps = [
    { still: 'intro-en' },
    { key: 'Space' }, { still: 'hauptmenue-en' },
    { key: 'Return' }, { still: 'synchronisation-en' },
    { key: 'Down' }, { key: 'Return' }, { still: 'auswahl-asynchron-en' },
    { key: 'F1' }, { still: 'hilfe-en' },
  ];
  const shots = runNative(steps, { args: ['--sprache', 'en'] });
  await page.goto(`${url}?sprache=en`);
  await started(page);
  const hinweis = await page.locator('#hinweis').innerText();
  if (!/Click once/.test(hinweis)) throw new Error(`the page is not in English: "${hinweis}"`);
  if ((await page.locator('#sprache').inputValue()) !== 'en') throw new Error('the switch does not show English');
  const leiste = await page.evaluate(() => [
    document.getElementById('aufnehmen').textContent, document.getElementById('link-kopieren').textContent,
    document.getElementById('knopf-vor').title, document.getElementById('link-text').getAttribute('aria-label'),
    document.getElementById('ereignisueberschrift').textContent].join(' | '));
  if (leiste !== '● Record (GIF) | Link to this setting | One step forward (Right) | Link to this setting | Events')
    throw new Error(`the toolbar is not in English: "${leiste}"`);
  await walkPage(page, steps, shots);
  await page.goto(url);
  await started(page);
  if ((await page.locator('html').getAttribute('lang')) !== 'en') throw new Error('English was not kept');
  await page.evaluate(() => localStorage.removeItem('netzlabor.sprache'));
});

// A/D conversion with 5 samples on the page, then saved as DateiN (Tab
// reaches the file list, Down moves in it); returns the bytes the tab wrote.
async function saveSamples(page, url, n, { delayMs = 0 } = {}) {
  await page.goto(`${url}?start=14`);
  await started(page);
  await page.evaluate((ms) => { Module.nlStoreDelayMs = ms; }, delayMs);
  await page.keyboard.press('Space');
  await still(page);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(1500);
  await still(page, 2500, 30000);  // the last sample has been drawn
  await page.keyboard.press('Escape');
  await still(page);
  const vorher = await page.evaluate(() => Module.nlSaved);
  await page.keyboard.press('Tab');
  for (let i = 1; i < n; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction((v) => Module.nlSaved > v && Module.nlSavesPending() === 0,
    vorher, { timeout: 10000 });
  const bytes = Buffer.from(await page.evaluate((n) =>
    Array.from(Module.FS.readFile(`/rechtdat/Datei${n}`)), n));
  if (bytes.length !== 2 * (12 + 5)) throw new Error(`Datei${n} has ${bytes.length} bytes, not ${2 * 17}`);
  return bytes;
}

// What the browser's storage holds for DateiN, as the page loads it.
async function storedFile(page, n) {
  const b = await page.evaluate(async (n) => {
    await Module.nlStoreRead(`rechtdat/Datei${n}`);
    try { return Array.from(Module.FS.readFile(`/rechtdat/Datei${n}`)); } catch (e) { return null; }
  }, n);
  return b && Buffer.from(b);
}

test('a sample file saved in the page survives a reload and replays', async ({ page, url }) => {
  const saved = await saveSamples(page, url, 1);
  // The D/A conversion after a reload, from file 1
  await page.goto(`${url}?start=15`);
  await started(page);
  const steps = [
    { key: 'Space' }, { still: 'auswahl-datei' },
    { key: 'Return' }, { moving: 'wiedergabe', at: [800, 2000, 3500] },
  ];
  const shots = runNative(steps, { args: ['--start', '15'], files: { 'rechtdat/Datei1': saved } });
  await walkPage(page, steps, shots);
  const log = await page.evaluate(() => Module.nlLog);
  if (!log.includes('read rechtdat/Datei1')) throw new Error(`no read of Datei1 in the log: ${log.join(', ')}`);
  const back = await storedFile(page, 1);
  if (!back || !back.equals(saved)) throw new Error('Datei1 changed across the reload');
});

test('two open tabs save: a third finds both files, and the later of two saves of one file', async ({ page, url }) => {
  const zweiter = await page.context().newPage();
  const dritter = await page.context().newPage();
  // both tabs are open before either saves: each holds the other's old state
  await page.goto(url);
  await zweiter.goto(url);
  await Promise.all([started(page), started(zweiter)]);
  const eins = await saveSamples(page, url, 1);
  const zwei = await saveSamples(zweiter, url, 2);
  await dritter.goto(url);
  await started(dritter);
  for (const [n, bytes] of [[1, eins], [2, zwei]]) {
    const got = await storedFile(dritter, n);
    if (!got) throw new Error(`the third tab does not find Datei${n}`);
    if (!got.equals(bytes)) throw new Error(`Datei${n} in the third tab differs from the saved one`);
  }
  // the same file from both tabs: the later save is the one kept, the other file stays
  await saveSamples(page, url, 3);
  const spaeter = await saveSamples(zweiter, url, 3);
  const got = await storedFile(dritter, 3);
  if (!got || !got.equals(spaeter)) throw new Error('Datei3 is not the later of the two saves');
  if (!(await storedFile(dritter, 1))?.equals(eins)) throw new Error('Datei1 changed by the later saves');
});

test('leaving the page while a save is pending asks first; staying keeps the save', async ({ page, url }) => {
  let gefragt = 0;
  page.on('dialog', (d) => {
    if (d.type() === 'beforeunload') ++gefragt;
    d.dismiss();  // stay on the page
  });
  // saveSamples waits for the save, so start the save and reload at once
  const save = saveSamples(page, url, 4, { delayMs: 3000 }).catch((e) => e);
  await page.waitForFunction(() => window.Module && Module.nlSavesPending && Module.nlSavesPending() > 0,
    null, { timeout: 30000, polling: 20 });
  await page.reload({ timeout: 2000 }).catch(() => {});
  if (gefragt !== 1) throw new Error(`a reload during the save asked ${gefragt} times, not once`);
  const r = await save;
  if (r instanceof Error) throw r;
  if (!(await storedFile(page, 4))?.equals(r)) throw new Error('Datei4 is not stored after staying');
  // nothing pending: no question
  await page.reload();
  await started(page);
  if (gefragt !== 1) throw new Error('a reload without a pending save asked');
});

// The visualisations of the main menu, from the program's own table
// (netzlabor --list: ITEM<TAB>NAME<TAB>DEMO); a binary without that option
// gives the items 5..15.
function visualisations() {
  const r = spawnSync(path.resolve(native), ['--list'], { encoding: 'utf8', timeout: 10000 });
  const items = r.status === 0 ? r.stdout.split('\n').filter((l) => l.trim()).map((l) => {
    const [item, name] = l.split('\t');
    return { item: Number(item), name };
  }) : [];
  if (items.length && items.every((v) => Number.isInteger(v.item) && v.name)) return items;
  return Array.from({ length: 11 }, (_, i) => ({ item: 5 + i, name: `Punkt ${5 + i}` }));
}

// Items with a selection menu start on Return.
const MIT_AUSWAHL = new Set([6, 7, 8, 9, 10, 14, 15]);
// Items that draw by chance (seeded from the time of day when they start,
// which no two runs share). Seeds in the native runs mask what chance moves;
// a shape that chance puts where no native run had one (a curve, a station)
// is allowed on a few pixels.
const ZUFALL = new Set([8, 10, 11, 12, 14]);
const ZUFALL_TOLERANZ = 0.005;
for (const { item: n, name } of visualisations()) {
  test(`main-menu item ${n} (${name}) starts as in the window`, async ({ page, url }) => {
    const steps = [{ key: 'Space' }];
    if (MIT_AUSWAHL.has(n)) steps.push({ still: `auswahl-${n}` }, { key: 'Return' });
    steps.push({ moving: `punkt-${n}`, at: [600, 1500, 3000] });
    const zufall = ZUFALL.has(n);
    const shots = runNative(steps, { args: ['--start', String(n)], seeds: zufall ? [1, 2, 3] : [1] });
    await page.goto(`${url}?start=${n}`);
    await started(page);
    await walkPage(page, steps, shots, zufall ? ZUFALL_TOLERANZ : 0);
  });
}

// ---- Deep links, the link button and the recording ----

test('a deep link with tempo and selection values gives the native run of the same options', async ({ page, url }) => {
  // around the page's moment, so that page and native may differ by a few steps of the animation
  const steps = [{ key: 'Space' }, { moving: 'tiefer-link', at: [1100, 1500, 1900] },
    { key: 'Esc' }, { key: 'F6' }, { still: 'tiefer-link-tempo' }];
  const shots = runNative(steps, { args: ['--start', '6', '--tempo', '9', '--auswahl', '2400,no,7'] });
  await page.goto(`${url}?start=6&tempo=9&auswahl=2400,no,7`);
  await started(page);
  // at this speed a thin moving mark falls between the native shots: the
  // tolerance of the chance items for the run; the speed menu at rest is exact
  await walkPage(page, steps, shots, ZUFALL_TOLERANZ);
  await page.click('#link-kopieren');
  const link = await page.inputValue('#link-text');
  if (!link.endsWith('?start=6&tempo=9&auswahl=2400,no,7,2')) throw new Error(`the link is ${link}`);
});

test('a deep link with a value outside the menu is refused in a line above the picture', async ({ page, url }) => {
  await page.goto(`${url}?start=9&auswahl=5`);
  await page.waitForFunction(() => window.Module && Module.nlEnde, null, { timeout: 30000 });
  const zeile = await page.locator('#adressfehler').innerText();
  if (!/Sender 1 erwartet einen der Werte 1\|2\|3\|4, nicht '5'/.test(zeile)) {
    throw new Error(`the line above the picture says "${zeile}"`);
  }
});

// The record button: the GIF, decoded by the browser's own decoder, shows the
// canvas as it was at the start and at the end, with real delays.
test('the record button gives a GIF of what the canvas showed', async ({ page, url }) => {
  await page.goto(`${url}?start=13`);
  await started(page);
  await page.keyboard.press('Space');
  await page.waitForTimeout(1000);
  const canvasPixels = () => page.evaluate(() => {
    const c = Module.canvas;
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  await page.click('#aufnehmen');
  await page.waitForTimeout(3000);
  // stopped during a pause of the animation (F3), so that the last frame is known
  await page.keyboard.press('F3');
  await still(page);
  const ende = await canvasPixels();
  await page.click('#aufnehmen');
  const r = await page.evaluate(async () => {
    const a = document.getElementById('gif-laden');
    if (a.hidden || !/\.gif$/.test(a.download)) return { error: `no download: ${a.outerHTML}` };
    const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
    const dec = new ImageDecoder({ data: bytes, type: 'image/gif' });
    await dec.tracks.ready;
    const n = dec.tracks.selectedTrack.frameCount;
    let total = 0, last = null;
    for (let i = 0; i < n; ++i) {
      const { image } = await dec.decode({ frameIndex: i });
      total += image.duration / 1000;
      if (i === n - 1) {
        const oc = new OffscreenCanvas(image.displayWidth, image.displayHeight);
        oc.getContext('2d').drawImage(image, 0, 0);
        last = Array.from(oc.getContext('2d').getImageData(0, 0, oc.width, oc.height).data);
      }
      image.close();
    }
    return { size: bytes.length, frames: n, totalMs: total, last, text: a.textContent, encodeMs: Module.nlLastRecording.encodeMs };
  });
  if (r.error) throw new Error(r.error);
  if (r.frames < 5) throw new Error(`only ${r.frames} frames in ${r.size} bytes`);
  const sekunden = Number((/([0-9.]+) s\)/.exec(r.text) || [])[1]);
  if (!(Math.abs(r.totalMs - sekunden * 1000) <= 100) || r.totalMs < 3000) {
    throw new Error(`the frames last ${r.totalMs} ms, the recording ${r.text}`);
  }
  let falsch = 0;
  for (let i = 0; i < ende.length; i += 4) {
    if (ende[i] !== r.last[i] || ende[i + 1] !== r.last[i + 1] || ende[i + 2] !== r.last[i + 2]) ++falsch;
  }
  if (falsch) throw new Error(`${falsch} pixels of the last frame differ from the canvas`);
  console.log(`  recording: ${r.text}, ${r.frames} frames, encoded in ${r.encodeMs.toFixed(1)} ms`);
});

// ---- Short clicks: each taken exactly once, and the mouse works after it ----

const HOLD_MS = [1, 10, 30, 60];

// On a menu: the short click, then a slow one; the pictures after each must
// be those of the native run, where every click is taken once.
const MENU_CLICKS = [
  { name: 'main menu', start: null, first: [195, 20], second: [400, 20] },
  { name: 'selection menu', start: 6, first: [70, 237], second: [224, 199] },
];
const nativeMenu = new Map();
for (const m of MENU_CLICKS) {
  for (const holdMs of HOLD_MS) {
    test(`a ${holdMs} ms click in the ${m.name} is taken once`, async ({ page, url }) => {
      const steps = (hold) => [
        { key: 'Space' }, { still: 'vorher' },
        { click: m.first, holdMs: hold }, { still: 'kurz' },
        { click: m.second }, { still: 'danach' },
      ];
      if (!nativeMenu.has(m.name)) {
        nativeMenu.set(m.name, runNative(steps(0), { args: m.start ? ['--start', String(m.start)] : [] }));
      }
      await page.goto(m.start ? `${url}?start=${m.start}` : url);
      await started(page);
      await walkPage(page, steps(holdMs), nativeMenu.get(m.name));
    });
  }
}

// Whether the picture keeps changing: frames reach the canvas within ms.
async function moves(page, ms) {
  const n0 = await page.evaluate(() => Module.nlFrames);
  await page.waitForTimeout(ms);
  return (await page.evaluate(() => Module.nlFrames)) !== n0;
}

// Multiplexing at its slowest: a click on "Pause" in the bar pauses; a click
// in the pause changes nothing; F3 goes on; a slow click on "Pause" pauses
// again, so the mouse still works.
const PAUSE_AT = [240, 430];
for (const holdMs of HOLD_MS) {
  test(`a ${holdMs} ms click on the bar in a slow animation and in the pause is taken once`, async ({ page, url }) => {
    await page.goto(`${url}?start=10`);
    await started(page);
    await page.keyboard.press('Space');
    await still(page);
    await page.keyboard.press('Enter');
    for (let i = 0; i < 8; ++i) await page.keyboard.press('-');
    await page.waitForTimeout(1500);
    if (!(await moves(page, 2500))) throw new Error('the animation does not run');
    // the program hides its pointer while it draws; the system pointer stays
    const zeiger = await page.evaluate(() => [Module.nlPointerShown, getComputedStyle(Module.canvas).cursor]);
    if (zeiger[0] || zeiger[1] === 'none') throw new Error(`pointer during the animation: ${zeiger}`);
    await quickClick(page, PAUSE_AT[0], PAUSE_AT[1], holdMs);
    await page.waitForTimeout(500);
    if (await moves(page, 2500)) throw new Error('the click on "Pause" was not taken');
    await quickClick(page, 320, 240, holdMs);
    if (await moves(page, 2500)) throw new Error('a click in the pause ended it');
    await page.keyboard.press('F3');
    if (!(await moves(page, 3000))) throw new Error('F3 after a click in the pause did not go on');
    await page.waitForTimeout(300);
    await click(page, PAUSE_AT[0], PAUSE_AT[1], 100);
    await page.waitForTimeout(500);
    if (await moves(page, 2500)) throw new Error('a slow click on "Pause" after the short ones was not taken');
  });
}

// Stepping: the toolbar's buttons send the pause's keys, and the counter
// beside the canvas shows the step while paused.
test('the step buttons pause, step on, step back and go to the first step; the counter shows it', async ({ page, url }) => {
  await page.goto(`${url}?start=9`);
  await started(page);
  await page.keyboard.press('Space');
  await still(page);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(4000);
  const zaehler = async () => (await page.locator('#zaehler').innerText()).trim();
  const warte = async (re, was) => {
    const t0 = Date.now();
    while (Date.now() - t0 < 10000) {
      const t = await zaehler();
      if (re.test(t)) return t;
      await page.waitForTimeout(100);
    }
    throw new Error(`${was}: the counter says "${await zaehler()}"`);
  };
  await page.locator('#knopf-pause').click();
  const n = +(await warte(/Paketvermittlung – Schritt \d+ \(Pause\)$/, 'pause')).match(/Schritt (\d+)/)[1];
  if (await moves(page, 1500)) throw new Error('the pause button did not pause');
  await page.locator('#knopf-vor').click();
  await warte(new RegExp(`Schritt ${n + 1} \\(Pause\\)$`), 'one step on');
  await page.locator('#knopf-vor').click();
  await warte(new RegExp(`Schritt ${n + 2} \\(Pause\\)$`), 'two steps on');
  await page.locator('#knopf-zurueck').click();
  await warte(new RegExp(`Schritt ${n + 1} \\(Pause\\)$`), 'one step back');
  await page.locator('#knopf-anfang').click();
  await warte(/Schritt 1 \(Pause\)$/, 'to the first step');
  for (const id of ['knopf-anfang', 'knopf-zurueck', 'knopf-pause', 'knopf-vor']) {
    const label = await page.locator(`#${id}`).getAttribute('aria-label');
    if (!label) throw new Error(`#${id} has no label`);
  }
  await page.locator('#knopf-pause').click();
  await warte(/Schritt \d+$/, 'going on');
  if (!(await moves(page, 2000))) throw new Error('the pause button did not go on');
});

test('the jam tone of CSMA/CD sounds through Web Audio', async ({ page, url }) => {
  await page.goto(`${url}?start=12`);
  await started(page);
  await page.keyboard.press('Space');
  for (let i = 0; i < 6; ++i) await page.keyboard.press('+');
  await page.waitForFunction(() => Module.nlLog.some((l) => /^Sound [1-9]/.test(l)), null, { timeout: 15000 });
  const hz = Number((await page.evaluate(() => Module.nlLog.find((l) => /^Sound/.test(l)))).split(' ')[1]);
  const a = await page.evaluate(() => Module.nlAudio());
  if (a.context === null) throw new Error('no AudioContext after the keys');
  if (!a.played.includes(hz)) throw new Error(`asked for ${hz} Hz, played ${a.played.join(', ') || 'nothing'}`);
});

test('the list beside the canvas fills with the events of the run and says what a screen waits for', async ({ page, url }) => {
  await page.goto(`${url}?start=12`);
  await started(page);
  const hinweis = () => page.locator('#ereignishinweis').innerText();
  await page.waitForFunction(() => /beliebigen Taste/.test(document.getElementById('ereignishinweis').textContent),
    null, { timeout: 5000 });
  await page.keyboard.press('Space');
  for (let i = 0; i < 6; ++i) await page.keyboard.press('+');
  await page.waitForFunction(() => document.querySelectorAll('#ereignisliste li').length >= 3, null, { timeout: 20000 });
  const items = await page.locator('#ereignisliste li').allInnerTexts();
  for (const t of items) {
    if (!/^\d+: \S/.test(t)) throw new Error(`an event without its step: "${t}"`);
  }
  if (!items.some((t) => /Bus frei: DEE \d und DEE \d beginnen zu senden/.test(t))) {
    throw new Error(`no start of sending among ${JSON.stringify(items.slice(0, 5))}`);
  }
  const steps = items.map((t) => Number(t.split(':')[0]));
  if (steps.some((s, i) => i > 0 && s < steps[i - 1])) throw new Error(`steps go back: ${steps}`);
  const live = await page.locator('#ereignisansage').getAttribute('aria-live');
  if (live !== 'polite') throw new Error(`the live region is "${live}"`);
  await page.waitForFunction(() => document.getElementById('ereignisansage').textContent.length > 0,
    null, { timeout: 3000 });
  await page.keyboard.press('F3');
  await page.waitForFunction(() => /Pause – weiter mit F3/.test(document.getElementById('ereignishinweis').textContent),
    null, { timeout: 5000 });
  await page.keyboard.press('F3');
  await page.waitForFunction(() => document.getElementById('ereignishinweis').textContent === '', null, { timeout: 5000 });
  if ((await hinweis()) !== '') throw new Error('the pause hint stays after the pause');
});

test('a key after a stray click in a slow animation is not held back by the click', async ({ page, url }) => {
  await page.goto(`${url}?start=10`);
  await started(page);
  await page.keyboard.press('Space');
  await still(page);
  await page.keyboard.press('Enter');
  for (let i = 0; i < 8; ++i) await page.keyboard.press('-');
  await page.waitForTimeout(1500);
  await quickClick(page, 320, 240, 10);  // on nothing
  const t0 = Date.now();
  await page.keyboard.press('Escape');
  // Esc on the bar ends the run: the selection menu comes back
  const steps = [{ key: 'Space' }, { still: 'auswahl-10' }];
  const shots = runNative(steps, { args: ['--start', '10'] });
  await still(page, 400, 3000);
  await compare(page, 'esc-nach-klick', shots['auswahl-10']);
  if (Date.now() - t0 > 3000) throw new Error(`Esc took ${Date.now() - t0} ms`);
});

// F5 in a selection menu: the series runs in a Web Worker while the program
// goes on answering keys, its plot appears beside the canvas as inline SVG,
// and the CSV and the SVG offered for download are those of the native series.
test('F5 runs the series in a worker: the canvas answers meanwhile, plot and files as natively', async ({ page, url }) => {
  await page.goto(`${url}?start=7`);
  await started(page);
  await page.keyboard.press('Space');  // the intro; then item 7's selection menu
  await still(page);
  await page.keyboard.press('F5');
  await page.waitForFunction(() => {
    const t = document.getElementById('messreihe');
    return t && !t.hidden && /Läufen/.test(document.getElementById('messreihe-stand').textContent);
  }, null, { timeout: 10000 });
  const vorher = await page.evaluate(() => Module.nlFrames);
  await page.keyboard.press('ArrowRight');  // the menu moves its mark while the series runs
  await page.waitForFunction((n) => Module.nlFrames > n, vorher, { timeout: 10000 });
  await page.waitForSelector('#messreihe-plot svg', { timeout: 120000 });
  const punkte = await page.locator('#messreihe-plot svg [data-art="lauf"]').count();
  if (punkte !== 16 * 10 * 3) throw new Error(`${punkte} points in the plot, not 480`);
  const laden = (id) => page.evaluate(async (i) => {
    const a = document.getElementById(i);
    return a.hidden ? null : [a.download, await (await fetch(a.href)).text()];
  }, id);
  const [csvName, csv] = await laden('messreihe-csv');
  const [svgName, svg] = await laden('messreihe-svg');
  if (!/\.csv$/.test(csvName) || !/\.svg$/.test(svgName)) throw new Error(`files ${csvName}, ${svgName}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nl-web-reihe-'));
  try {
    const r = spawnSync(path.resolve(native), ['--messreihe', '7', '--variiere', '1', '--laeufe', '10',
      '--auswahl', '10', '--sprache', 'de', '--csv', 'r.csv', '--plot', 'r.svg'],
    { cwd: dir, encoding: 'utf8', timeout: 60000 });
    if (r.status !== 0) throw new Error(`native series failed (${r.status}): ${r.stderr}`);
    if (fs.readFileSync(path.join(dir, 'r.csv'), 'utf8') !== csv) throw new Error('the CSV differs from the native one');
    if (fs.readFileSync(path.join(dir, 'r.svg'), 'utf8') !== svg) throw new Error('the SVG differs from the native one');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Requests as a client may send them, the path taken as it is.
function rawGet(url, rawPath) {
  return new Promise((resolve, reject) => {
    const u = new URL(url);
    const req = http.request({ host: u.hostname, port: u.port, path: rawPath, method: 'GET' }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode));
    });
    req.on('error', reject);
    req.end();
  });
}

test('the server refuses bad and outside paths and keeps serving', async ({ url }) => {
  const table = [
    ['/%E0%A4%A', 400], ['/%', 400], ['/a%00.html', 400], ['/%0a.js', 400],
    ['/../../etc/passwd', 404], ['/%2e%2e/%2e%2e/etc/passwd', 404], ['/..%2f..%2fetc%2fpasswd', 404],
    ['/netzlabor.wasm/../../x.js', 404], ['/nicht-da.html', 404],
    ['/', 200], ['/netzlabor.js', 200],
  ];
  const falsch = [];
  for (const [p, code] of table) {
    const got = await rawGet(url, p);
    if (got !== code) falsch.push(`${p}: ${got}, not ${code}`);
  }
  if (falsch.length) throw new Error(falsch.join('; '));
});

// ---- Run ----

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: browserPath,
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
let passed = 0, failed = 0;
try {
  for (const c of cases.filter((c) => only.test(c.name))) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 860 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    try {
      await c.fn({ page, url });
      if (errors.length) throw new Error(`errors on the page: ${errors.join('; ')}`);
      ++passed;
      console.log(`ok: ${c.name}`);
    } catch (e) {
      ++failed;
      console.log(`FAILED: ${c.name}: ${e.message}`);
    } finally {
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
