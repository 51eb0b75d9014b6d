// Browser test of the netzlabor page in headless Chromium: the page must
// show, after the same keys and clicks, the same pixels as the native
// headless run, wherever the picture rests; a sample file saved in the page
// must survive a reload and replay. axe-core checks the page in every state
// a case compares and where each case ends: any violation fails the case.
//
//   node browser_test.mjs --site DIR --native NETZLABOR [--out DIR] [--browser PATH] [--grep RE]
//                         [--throttle N]
// --throttle N slows the page's CPU down N times (Chromium's DevTools
// throttling), as on a loaded machine: every case must pass all the same.
//
// Ends with "N passed, N failed"; exit code 1 when a case failed.
import { chromium } from 'playwright-core';
import { AxeBuilder } from '@axe-core/playwright';
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';
import {
  HANG_MS, changed, eventListed, frames, inputTaken, logged, settled, started, stepReached,
  stored, titleMatches, waitFor, waitInPage,
} from './test_wait.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = option('--site');
const native = option('--native');
const out = path.resolve(option('--out', 'web-test-out'));
const browserPath = option('--browser', '/usr/bin/chromium');
const only = new RegExp(option('--grep', ''));  // runs only the cases whose name matches
const throttle = Number(option('--throttle', '1'));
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

// The native run's virtual time; the page waits for what the program does.
const KEY_GAP_MS = 300;   // native: between keys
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
      ['--headless', '--script', 'walk.txt', '--out', 'shots', '--log', 'log.txt', '--seed', String(seed),
        ...args], { cwd: dir, encoding: 'utf8', timeout: HANG_MS });
    if (r.status !== 0) throw new Error(`native run failed (${r.status}): ${r.stderr}`);
    const shots = {};
    for (const f of fs.readdirSync(path.join(dir, 'shots'))) {
      shots[f.replace(/\.png$/, '')] = fs.readFileSync(path.join(dir, 'shots', f));
    }
    // the step counter as it stood at each shot ("step 140" lines of the log)
    let schritt = 0;
    for (const line of fs.readFileSync(path.join(dir, 'log.txt'), 'utf8').split('\n')) {
      const m = /^\d+ (?:step (\d+)|shot (\S+)\.png)/.exec(line);
      if (m && m[1]) schritt = Number(m[1]);
      else if (m && m[2]) shots[`${m[2]}@schritt`] = schritt;
    }
    return shots;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// ---- The page side ----

// The picture at rest: the program waits for input with the canvas current.
const still = (page) => settled(page);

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

// Hands the native shots to the page, decoded, for canvasDiffers: the pixels
// that are equal in all of them (the picture at rest, and what no seed
// changes) are the ones the canvas must match.
async function setReference(page, refs) {
  const r = await page.evaluate(async (pngs) => {
    const c = Module.canvas;
    const w = c.width, h = c.height;
    const bilder = [];
    for (const b64 of pngs) {
      const bytes = Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
      const bmp = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      if (bmp.width !== w || bmp.height !== h) return `native ${bmp.width}x${bmp.height}, page ${w}x${h}`;
      const oc = new OffscreenCanvas(w, h);
      const ox = oc.getContext('2d');
      ox.drawImage(bmp, 0, 0);
      bilder.push(ox.getImageData(0, 0, w, h).data);
    }
    const ruhig = new Uint8Array(w * h);
    for (let p = 0; p < w * h; ++p) {
      const i = p * 4;
      let gleich = 1;
      for (let r = 1; r < bilder.length && gleich; ++r)
        for (let k = 0; k < 3; ++k) if (bilder[r][i + k] !== bilder[0][i + k]) gleich = 0;
      ruhig[p] = gleich;
    }
    window.nlTestReferenz = { w, h, bild: bilder[0], ruhig };
    return null;
  }, refs.map((b) => b.toString('base64')));
  if (r) throw new Error(r);
}

// How the canvas differs from the reference: null when it matches on the
// resting pixels (up to tolerance of them), else what differs.
async function canvasDiffers(page, tolerance) {
  const r = await page.evaluate(() => {
    const { w, h, bild, ruhig } = window.nlTestReferenz;
    const c = Module.canvas;
    if (c.width !== w || c.height !== h) return { error: `the canvas is ${c.width}x${c.height}` };
    const got = c.getContext('2d').getImageData(0, 0, w, h).data;
    let n = 0, falsch = 0, erster = null;
    for (let p = 0; p < w * h; ++p) {
      if (!ruhig[p]) continue;
      ++n;
      const i = p * 4;
      if (got[i] !== bild[i] || got[i + 1] !== bild[i + 1] || got[i + 2] !== bild[i + 2]) {
        ++falsch;
        if (!erster) erster = [p % w, Math.floor(p / w)];
      }
    }
    return { ruhig: n, total: w * h, falsch, erster };
  });
  if (r.error) return r.error;
  // A mask that left little to compare would prove nothing.
  if (r.ruhig < r.total / 2) return `only ${r.ruhig} of ${r.total} pixels at rest`;
  if (r.falsch > tolerance * r.ruhig) {
    return `${r.falsch} of ${r.ruhig} resting pixels differ, first at ${r.erster[0]},${r.erster[1]}`;
  }
  return null;
}

// axe-core on the page as it stands, every rule: a violation of any impact fails.
async function accessible(page, where) {
  const r = await new AxeBuilder({ page }).analyze();
  if (r.violations.length) {
    throw new Error(`axe-core at ${where}: ` + r.violations.map((v) => `${v.id} (${v.impact}) at ` +
      v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')).join('; '));
  }
}

async function saveCanvas(page, name, refs) {
  const dataUrl = await page.evaluate(() => Module.canvas.toDataURL('image/png'));
  fs.writeFileSync(path.join(out, `${name}-page.png`), Buffer.from(dataUrl.split(',')[1], 'base64'));
  refs.forEach((png, i) => fs.writeFileSync(path.join(out, `${name}-native${i}.png`), png));
}

// The canvas at rest must match the native shots now.
async function compare(page, name, refs, tolerance = 0) {
  await setReference(page, refs);
  const falsch = await canvasDiffers(page, tolerance);
  await saveCanvas(page, name, refs);
  if (falsch) throw new Error(`${name}: ${falsch} (see ${out}/${name}-*.png)`);
  await accessible(page, name);
}

// A running picture must come to match the native shots: the canvas is
// looked at until it does (or the run hangs), whatever the machine's speed.
async function compareRunning(page, name, refs, tolerance = 0) {
  await setReference(page, refs);
  let falsch = null;
  try {
    await waitFor(`${name}: the canvas does not come to match`,
      async () => !(falsch = await canvasDiffers(page, tolerance)));
  } catch (e) {
    await saveCanvas(page, name, refs);
    throw new Error(`${name}: ${falsch} (see ${out}/${name}-*.png)`);
  }
  await saveCanvas(page, name, refs);
  await accessible(page, name);
}

// Plays the walk on the page and compares at every checkpoint. A key or a
// click is sent when the one before it has been taken and the picture it
// led to is at rest (as in the native run, where they are KEY_GAP_MS apart).
async function walkPage(page, steps, shots, tolerance = 0) {
  const checked = [];
  let offen = false;  // a key or click not yet followed by a checkpoint
  for (const s of steps) {
    if (s.key || s.click) {
      if (offen) await settled(page);
      if (s.key) await page.keyboard.press(pageKey(s.key));
      else if (s.holdMs !== undefined) await quickClick(page, s.click[0], s.click[1], s.holdMs);
      else await click(page, s.click[0], s.click[1]);
      await inputTaken(page);
      offen = true;
    } else if (s.still) {
      await still(page);
      await compare(page, s.still, [shots[s.still][0]]);
      checked.push(s.still);
      offen = false;
    } else if (s.moving) {
      // at least as far as the native run at its first shot, then until what
      // rests in the native shots rests so on the canvas
      const schritt = Math.min(...shots[`${s.moving}-0@schritt`]);
      if (schritt > 0) await stepReached(page, schritt);
      await compareRunning(page, s.moving, s.at.flatMap((_, i) => shots[`${s.moving}-${i}`]), tolerance);
      checked.push(s.moving);
      offen = false;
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
  await waitInPage(page, 'the program did not end', () => Module.nlEnde);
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
    document.getElementById('aufnehmen').textContent.trim(), document.getElementById('link-kopieren').textContent,
    document.getElementById('knopf-vor').title, document.getElementById('link-text').getAttribute('aria-label'),
    document.getElementById('ereignisueberschrift').textContent].join(' | '));
  if (leiste !== 'Record (GIF) | Link to this setting | One step forward (Right) | Link to this setting | Events')
    throw new Error(`the toolbar is not in English: "${leiste}"`);
  await walkPage(page, steps, shots);
  await page.goto(url);
  await started(page);
  if ((await page.locator('html').getAttribute('lang')) !== 'en') throw new Error('English was not kept');
  await page.evaluate(() => localStorage.removeItem('netzlabor.sprache'));
});

// A/D conversion with 5 samples on the page, at the top speed, then saved as
// DateiN (Tab reaches the file list, Down moves in it); returns the bytes the
// tab wrote. With hold, the browser's store takes the save only when the
// test calls Module.nlStoreGo().
async function saveSamples(page, url, n, { hold = false } = {}) {
  await page.goto(`${url}?start=14&tempo=11`);
  await started(page);
  if (hold) {
    await page.evaluate(() => { Module.nlStoreHalt = new Promise((go) => { Module.nlStoreGo = go; }); });
  }
  await page.keyboard.press('Space');
  await settled(page);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await inputTaken(page);
  await settled(page);  // the last sample has been drawn: the end waits for Esc
  await page.keyboard.press('Escape');
  await settled(page);
  const vorher = await page.evaluate(() => Module.nlSaved);
  await page.keyboard.press('Tab');
  for (let i = 1; i < n; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await stored(page, vorher);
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
  // saveSamples waits for the save, which the store holds until the page was
  // asked to reload
  const save = saveSamples(page, url, 4, { hold: true }).catch((e) => e);
  await waitInPage(page, 'the save did not start',
    () => window.Module && Module.nlSavesPending && Module.nlSavesPending() > 0);
  page.reload({ timeout: HANG_MS }).catch(() => {});  // refused: it never ends
  await waitFor('a reload during the save did not ask', async () => gefragt > 0);
  await page.evaluate(() => Module.nlStoreGo());
  const r = await save;
  if (gefragt !== 1) throw new Error(`a reload during the save asked ${gefragt} times, not once`);
  if (r instanceof Error) throw r;
  if (!(await storedFile(page, 4))?.equals(r)) throw new Error('Datei4 is not stored after staying');
  // nothing pending: no question
  await page.reload();
  await started(page);
  if (gefragt !== 1) throw new Error('a reload without a pending save asked');
});

// The visualisations of the main menu, from the program's own table
// (netzlabor --list: ITEM<TAB>NAME<TAB>DEMO<TAB>MENU<TAB>ENGLISH, MENU 0 for none).
function visualisations() {
  const r = spawnSync(path.resolve(native), ['--list'], { encoding: 'utf8', timeout: 10000 });
  const items = r.status === 0 ? r.stdout.split('\n').filter((l) => l.trim()).map((l) => {
    const [item, name, , menu] = l.split('\t');
    return { item: Number(item), name, menu: Number(menu) };
  }) : [];
  if (items.length && items.every((v) => Number.isInteger(v.item) && v.name &&
      Number.isInteger(v.menu))) return items;
  throw new Error(`netzlabor --list gave no table: ${r.stderr || r.stdout}`);
}
// Items that draw by chance (seeded from the time of day when they start,
// which no two runs share). Seeds in the native runs mask what chance moves;
// a shape that chance puts where no native run had one (a curve, a station)
// is allowed on a few pixels.
const ZUFALL = new Set([8, 10, 11, 12, 13, 14]);  // Token-Ring: data arrive by chance
const ZUFALL_TOLERANZ = 0.005;
for (const { item: n, name, menu } of visualisations()) {
  test(`main-menu item ${n} (${name}) starts as in the window`, async ({ page, url }) => {
    const steps = [{ key: 'Space' }];
    // Items with a selection menu start on Return.
    if (menu !== 0) steps.push({ still: `auswahl-${n}` }, { key: 'Return' });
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
  await waitInPage(page, 'the program did not end', () => window.Module && Module.nlEnde);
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
  await changed(page, await frames(page), 2);  // the run draws
  const canvasPixels = () => page.evaluate(() => {
    const c = Module.canvas;
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  await page.click('#aufnehmen');
  await changed(page, await frames(page), 8);  // eight frames more in the recording
  // stopped during a pause of the animation (F3), so that the last frame is known
  await page.keyboard.press('F3');
  await titleMatches(page, /\(Pause\)$/);
  await settled(page);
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
    return { size: bytes.length, frames: n, totalMs: total, last, text: a.textContent, ...Module.nlLastRecording };
  });
  if (r.error) throw new Error(r.error);
  if (r.frames < 5) throw new Error(`only ${r.frames} frames in ${r.size} bytes`);
  const sekunden = Number((/([0-9.]+) s\)/.exec(r.text) || [])[1]);
  // the frames last as long as the canvas showed them: the recording's time
  if (!(Math.abs(r.totalMs - sekunden * 1000) <= 100) || !(Math.abs(r.totalMs - r.ms) <= 100)) {
    throw new Error(`the frames last ${r.totalMs} ms, the recording ${r.ms} ms (${r.text})`);
  }
  let falsch = 0;
  for (let i = 0; i < ende.length; i += 4) {
    if (ende[i] !== r.last[i] || ende[i + 1] !== r.last[i + 1] || ende[i + 2] !== r.last[i + 2]) ++falsch;
  }
  if (falsch) throw new Error(`${falsch} pixels of the last frame differ from the canvas`);
  console.log(`  recording: ${r.text}, ${r.frames} frames, encoded in ${r.encodeMs.toFixed(1)} ms`);
});

test('with bildgroesse=2 and bildstreifen the recording is twice the size, with the strip below', async ({ page, url }) => {
  await page.goto(`${url}?start=13&bildgroesse=2&bildstreifen`);
  await started(page);
  await changed(page, await frames(page), 2);
  await page.click('#aufnehmen');
  await changed(page, await frames(page), 4);
  await page.keyboard.press('F3');
  await titleMatches(page, /\(Pause\)$/);
  await settled(page);
  const ende = await page.evaluate(() => {
    const c = Module.canvas;
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  await page.click('#aufnehmen');
  const r = await page.evaluate(async () => {
    const a = document.getElementById('gif-laden');
    if (a.hidden) return { error: 'no download' };
    const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
    const dec = new ImageDecoder({ data: bytes, type: 'image/gif' });
    await dec.tracks.ready;
    const n = dec.tracks.selectedTrack.frameCount;
    const { image } = await dec.decode({ frameIndex: n - 1 });
    const oc = new OffscreenCanvas(image.displayWidth, image.displayHeight);
    oc.getContext('2d').drawImage(image, 0, 0);
    const w = image.displayWidth, h = image.displayHeight;
    image.close();
    return { w, h, frames: n, last: Array.from(oc.getContext('2d').getImageData(0, 0, w, h).data) };
  });
  if (r.error) throw new Error(r.error);
  if (r.w !== 1280 || !(r.h > 960)) throw new Error(`the recording is ${r.w} x ${r.h}, not 1280 wide with the strip below 960 lines`);
  let falsch = 0;
  for (let y = 0; y < 960; ++y) {
    for (let x = 0; x < 1280; ++x) {
      const g = (y * 1280 + x) * 4, c = ((y >> 1) * 640 + (x >> 1)) * 4;
      if (r.last[g] !== ende[c] || r.last[g + 1] !== ende[c + 1] || r.last[g + 2] !== ende[c + 2]) ++falsch;
    }
  }
  if (falsch) throw new Error(`${falsch} pixels of the last frame are not the canvas in 2 x 2 blocks`);
  let streifen = 0;
  for (let i = 960 * 1280 * 4; i < r.last.length; i += 4) if (r.last[i] || r.last[i + 1] || r.last[i + 2]) ++streifen;
  if (!streifen) throw new Error('the strip below the picture is empty');
  console.log(`  recording: ${r.w} x ${r.h}, ${r.frames} frames`);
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

const PAUSIERT = /\(Pause\)$/;
const paused = (page) => page.evaluate((re) => new RegExp(re).test(Module.nlTitleText), PAUSIERT.source);

// Multiplexing at its slowest: a click on "Pause" in the bar pauses; a click
// in the pause changes nothing; F3 goes on; a slow click on "Pause" pauses
// again, so the mouse still works.
const PAUSE_AT = [240, 430];
for (const holdMs of HOLD_MS) {
  test(`a ${holdMs} ms click on the bar in a slow animation and in the pause is taken once`, async ({ page, url }) => {
    await page.goto(`${url}?start=10`);
    await started(page);
    await settled(page);
    await page.keyboard.press('Enter');
    for (let i = 0; i < 8; ++i) await page.keyboard.press('-');
    await inputTaken(page);
    await changed(page, await frames(page), 2);  // the animation runs
    // the program hides its pointer while it draws; the system pointer stays
    const zeiger = await page.evaluate(() => [Module.nlPointerShown, getComputedStyle(Module.canvas).cursor]);
    if (zeiger[0] || zeiger[1] === 'none') throw new Error(`pointer during the animation: ${zeiger}`);
    await quickClick(page, PAUSE_AT[0], PAUSE_AT[1], holdMs);
    await titleMatches(page, PAUSIERT, 'the click on "Pause" was not taken');
    await settled(page);
    const f = await frames(page);
    await quickClick(page, 320, 240, holdMs);
    // taken, and the program waits again; or the pause ended
    const mark = await page.evaluate(() => Module.nlRests);
    await waitInPage(page, 'the click in the pause was not taken', ([mark, re]) =>
      (Module.nlInputWaiting() === 0 && Module.nlRests > mark) || !new RegExp(re).test(Module.nlTitleText),
    [mark, PAUSIERT.source]);
    if (!(await paused(page)) || (await frames(page)) !== f) throw new Error('a click in the pause ended it');
    await page.keyboard.press('F3');
    await titleMatches(page, /Schritt \d+$/, 'F3 after a click in the pause did not go on');
    await changed(page, f);
    await click(page, PAUSE_AT[0], PAUSE_AT[1], 100);
    await titleMatches(page, PAUSIERT, 'a slow click on "Pause" after the short ones was not taken');
  });
}

// Stepping: the toolbar's buttons send the pause's keys, and the counter
// beside the canvas shows the step while paused.
test('the step buttons pause, step on, step back and go to the first step; the counter shows it', async ({ page, url }) => {
  await page.goto(`${url}?start=9`);
  await started(page);
  await settled(page);
  await page.keyboard.press('Enter');
  await stepReached(page, 10);
  const zaehler = async () => (await page.locator('#zaehler').innerText()).trim();
  const warte = async (re, was) => {
    await waitInPage(page, `${was}: the counter says "${await zaehler()}"`, ([src, flags]) =>
      new RegExp(src, flags).test(document.getElementById('zaehler').innerText.trim()), [re.source, re.flags]);
    return zaehler();
  };
  await page.locator('#knopf-pause').click();
  const n = +(await warte(/Paketvermittlung – Schritt \d+ \(Pause\)$/, 'pause')).match(/Schritt (\d+)/)[1];
  await settled(page);  // the pause waits
  await page.locator('#knopf-vor').click();
  await warte(new RegExp(`Schritt ${n + 1} \\(Pause\\)$`), 'one step on');
  await page.locator('#knopf-vor').click();
  await warte(new RegExp(`Schritt ${n + 2} \\(Pause\\)$`), 'two steps on');
  await page.locator('#knopf-zurueck').click();
  await warte(new RegExp(`Schritt ${n + 1} \\(Pause\\)$`), 'one step back');
  await page.locator('#knopf-anfang').click();
  await warte(/Schritt 1 \(Pause\)$/, 'to the first step');
  for (const id of ['knopf-anfang', 'knopf-zurueck', 'knopf-pause', 'knopf-vor']) {
    const label = await page.locator(`#${id}`).getAttribute('title');
    if (await page.getByRole('button', { name: label, exact: true }).count() !== 1) {
      throw new Error(`#${id} is not the one button named "${label}"`);
    }
  }
  await settled(page);
  const f = await frames(page);
  await page.locator('#knopf-pause').click();
  await warte(/Schritt \d+$/, 'going on');
  await changed(page, f);  // the animation draws again
  // Running, the button goes to the first step at once and pauses there.
  await page.locator('#knopf-anfang').click();
  await warte(/Schritt 1 \(Pause\)$/, 'to the first step while running');
});

// The pause shows a step's picture: Right moves it, and two steps on and two
// back bring the paused picture again, pixel for pixel.
test('after F3 Right moves the picture and Right, Right, Left, Left bring the paused one back', async ({ page, url }) => {
  await page.goto(`${url}?start=6`);
  await started(page);
  await settled(page);
  await page.keyboard.press('Enter');
  await stepReached(page, 20);
  await page.keyboard.press('F3');
  const titel = await titleMatches(page, /Schritt \d+ \(Pause\)$/, 'F3 did not pause the run');
  const n = Number(/Schritt (\d+) \(Pause\)$/.exec(titel)[1]);
  const bild = async () => { await settled(page); return page.evaluate(() => Module.canvas.toDataURL('image/png')); };
  const pausiert = await bild();
  const bilder = [];
  for (const [taste, ziel] of [['ArrowRight', n + 1], ['ArrowRight', n + 2], ['ArrowLeft', n + 1], ['ArrowLeft', n]]) {
    await page.keyboard.press(taste);
    await titleMatches(page, new RegExp(`Schritt ${ziel} \\(Pause\\)$`), `${taste} did not pause at step ${ziel}`);
    bilder.push(await bild());
  }
  if (bilder[0] === pausiert) throw new Error('the first Right did not move the picture');
  if (bilder[2] !== bilder[0]) throw new Error('one step back does not show the step again');
  if (bilder[3] !== pausiert) throw new Error('two steps on and two back do not show the paused picture');
});

test('the jam tone of CSMA/CD sounds through Web Audio', async ({ page, url }) => {
  await page.goto(`${url}?start=12`);
  await started(page);
  for (let i = 0; i < 6; ++i) await page.keyboard.press('+');
  await logged(page, /^Sound [1-9]/);
  const hz = Number((await page.evaluate(() => Module.nlLog.find((l) => /^Sound/.test(l)))).split(' ')[1]);
  const a = await page.evaluate(() => Module.nlAudio());
  if (a.context === null) throw new Error('no AudioContext after the keys');
  if (!a.played.includes(hz)) throw new Error(`asked for ${hz} Hz, played ${a.played.join(', ') || 'nothing'}`);
});

test('the list beside the canvas fills with the events of the run and says what a screen waits for', async ({ page, url }) => {
  await page.goto(url);
  await started(page);
  const hinweis = () => page.locator('#ereignishinweis').innerText();
  await waitInPage(page, 'no hint for the intro',
    () => /beliebigen Taste/.test(document.getElementById('ereignishinweis').textContent));
  // A link to an item goes past the intro at once.
  await page.goto(`${url}?start=12`);
  await started(page);
  for (let i = 0; i < 6; ++i) await page.keyboard.press('+');
  await eventListed(page, /Bus frei: DEE \d und DEE \d beginnen zu senden/, 3);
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
  await waitInPage(page, 'the live region says nothing',
    () => document.getElementById('ereignisansage').textContent.length > 0);
  await page.keyboard.press('F3');
  await waitInPage(page, 'no hint for the pause',
    () => /Pause – weiter mit F3/.test(document.getElementById('ereignishinweis').textContent));
  await page.keyboard.press('F3');
  await waitInPage(page, 'the pause hint stays after the pause',
    () => document.getElementById('ereignishinweis').textContent === '');
  if ((await hinweis()) !== '') throw new Error('the pause hint stays after the pause');
});

// A stray click on nothing in a running animation, then Esc: the run ends at
// its next poll of the bar, as in the window, where the click's press and
// release and the key arrive together; the page must not hold the key back
// behind the click's release. At the slowest speed (a poll every 450 ms) and
// at a middle one (every 100 ms, where a held release lasted three polls).
for (const tempo of [2, 9]) {
  test(`a key after a stray click in an animation at speed ${tempo} is not held back by the click`, async ({ page, url }) => {
    const steps = [{ key: 'Space' }, { still: 'auswahl-10' }];
    const shots = runNative(steps, { args: ['--start', '10'] });
    await page.goto(`${url}?start=10&tempo=${tempo}`);
    await started(page);
    await settled(page);
    await page.keyboard.press('Enter');
    await inputTaken(page);
    await changed(page, await frames(page), 2);  // the animation runs
    // the frames the run still draws after the key: one a step
    await page.evaluate(() => {
      const titel = Module.nlTitle;
      Module.nlTitle = (text) => {
        if (!/Schritt/.test(text) && Module.nlTestEnde === undefined) Module.nlTestEnde = Module.nlFrames;
        titel(text);
      };
    });
    await quickClick(page, 320, 240, 10);  // on nothing
    const f = await frames(page);
    await page.keyboard.press('Escape');
    // Esc on the bar ends the run: the selection menu comes back
    await settled(page);
    await compare(page, `esc-nach-klick-${tempo}`, shots['auswahl-10']);
    // the step that took the click draws its frame, the next poll takes Esc
    const danach = (await page.evaluate(() => Module.nlTestEnde)) - f;
    if (!(danach <= 2)) throw new Error(`the run drew ${danach} frames after Esc`);
  });
}

// F5 in a selection menu: the series runs in a Web Worker while the program
// goes on answering keys, its plot appears beside the canvas as inline SVG,
// and the CSV and the SVG offered for download are those of the native series.
test('F5 runs the series in a worker: the canvas answers meanwhile, plot and files as natively', async ({ page, url }) => {
  await page.goto(`${url}?start=7`);
  await started(page);
  await still(page);
  await page.keyboard.press('F5');
  await waitInPage(page, 'the series did not start beside the canvas', () => {
    const t = document.getElementById('messreihe');
    return t && !t.hidden && /Läufen/.test(document.getElementById('messreihe-stand').textContent);
  });
  const vorher = await frames(page);
  await page.keyboard.press('ArrowRight');  // the menu moves its mark while the series runs
  await changed(page, vorher);
  await waitInPage(page, 'the series drew no plot', () => document.querySelector('#messreihe-plot svg') !== null);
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
    { cwd: dir, encoding: 'utf8', timeout: HANG_MS });
    if (r.status !== 0) throw new Error(`native series failed (${r.status}): ${r.stderr}`);
    if (fs.readFileSync(path.join(dir, 'r.csv'), 'utf8') !== csv) throw new Error('the CSV differs from the native one');
    if (fs.readFileSync(path.join(dir, 'r.svg'), 'utf8') !== svg) throw new Error('the SVG differs from the native one');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  // The panel keeps to the column beside the picture (below it when narrow).
  const faults = [];
  for (const size of [[360, 640], [1024, 768], [1920, 1080]]) {
    await page.setViewportSize({ width: size[0], height: size[1] });
    await layoutSettled(page);
    for (const f of await layoutFaults(page)) faults.push(`${size[0]}x${size[1]}: ${f}`);
  }
  if (faults.length) throw new Error(`${faults.length} faults: ${faults.slice(0, 8).join('; ')}`);
  // Its texts follow the language switch in place.
  await page.selectOption('#sprache', 'en');
  await waitInPage(page, 'the series panel did not switch to English', () =>
    document.getElementById('messreihe-titel').textContent === 'Measured series' &&
    document.getElementById('messreihe-csv').textContent === 'Save CSV' &&
    /^item 7, setting 1: 160 of 160 runs$/.test(document.getElementById('messreihe-stand').textContent) &&
    document.getElementById('messreihe-knopf').textContent === 'Series (F5)');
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

// ---- The page around the picture: layout, icons, language, motion ----

// Waits until the page's parts have stopped moving: the same boxes in two
// frames one after the other (the picture follows its stage in a frame).
async function layoutSettled(page) {
  await page.waitForFunction(() => new Promise((resolve) => {
    const boxes = () => JSON.stringify(['kopf', 'werkzeuge', 'buehne', 'bild', 'seite'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [r.x, r.y, r.width, r.height];
    }));
    const a = boxes();
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(a === boxes())));
  }), null, { timeout: HANG_MS });
}

// What overlaps or leaves the window at this size: a list of findings.
function layoutFaults(page) {
  return page.evaluate(() => {
    window.scrollTo(0, 0);
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const shown = (el) => el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    const box = (el) => el.getBoundingClientRect();
    // The parts, and the controls in the toolbar one by one.
    const parts = [['heading', 'h1'], ['hint', '#hinweis'], ['toolbar', '#werkzeuge'],
      ['language selector', '#sprachwahl'], ['picture', '#bild'], ['event list', '#ereignisse'],
      ['series panel', '#messreihe'], ['diagram panel', '#diagramm'], ['diagram', '#diagramm-bild']];
    document.querySelectorAll('#haupt > .zeile').forEach((el) => parts.push([`line #${el.id}`, `#${el.id}`]));
    const controls = [...document.querySelectorAll('#werkzeuge button, #werkzeuge a, #werkzeuge input, ' +
      '#werkzeuge select, #werkzeuge label, #zaehler')].filter((el) => shown(el) && (el.id !== 'zaehler' || el.textContent));
    const faults = [];
    const all = parts.map(([name, sel]) => [name, document.querySelector(sel)]).filter(([, el]) => shown(el))
      .concat(controls.map((c) => [`control ${c.id || c.tagName.toLowerCase()}`, c]));
    // Side by side (wide) the page fits the window; stacked (narrow) it scrolls down.
    const beside = box(document.getElementById('seite')).left >= box(document.getElementById('bild')).right - 0.5;
    for (const [name, el] of all) {
      const r = box(el);
      if (r.width < 1 || r.height < 1) faults.push(`${name} has no size`);
      if (r.left < -0.5 || r.right > vw + 0.5 || r.top < -0.5) {
        faults.push(`${name} leaves the window: ${Math.round(r.left)}..${Math.round(r.right)} x ${Math.round(r.top)}`);
      }
      if (beside && r.bottom > vh + 0.5) faults.push(`${name} ends below the window at ${Math.round(r.bottom)}`);
    }
    // Any two that do not hold one another keep apart.
    const meets = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    for (let i = 0; i < all.length; ++i) {
      for (let j = i + 1; j < all.length; ++j) {
        const [na, a] = all[i], [nb, b] = all[j];
        if (!a.contains(b) && !b.contains(a) && meets(box(a), box(b))) faults.push(`${na} overlaps ${nb}`);
      }
    }
    if (document.documentElement.scrollWidth > vw) faults.push(`the page is ${document.documentElement.scrollWidth} px wide`);
    const bild = box(document.getElementById('bild'));
    if (Math.abs(bild.width * 3 - bild.height * 4) > 4) faults.push(`the picture is ${bild.width} x ${bild.height}`);
    if (bild.width < Math.min(320, vw - 40)) faults.push(`the picture is only ${bild.width} px wide`);
    return faults;
  });
}

const SIZES = [[360, 640], [412, 915], [768, 1024], [1024, 768], [1280, 720], [1366, 768], [1440, 900],
  [1920, 1080], [2560, 1440]];

test('nothing overlaps or leaves the window from 360 to 2560 px, with the link and a recording, in both languages', async ({ page, url }) => {
  await page.goto(`${url}?start=13`);
  await started(page);
  const faults = [];
  const measure = async (size, state) => {
    await layoutSettled(page);
    for (const f of await layoutFaults(page)) faults.push(`${size[0]}x${size[1]}, ${state}: ${f}`);
  };
  for (const size of SIZES) {
    await page.setViewportSize({ width: size[0], height: size[1] });
    await measure(size, 'the intro');
  }
  // Token-Ring paused: the counter holds the item and its step, and stays
  await page.keyboard.press('Space');
  await page.waitForFunction(() => /Schritt \d+/.test(document.getElementById('zaehler').textContent), null, { timeout: HANG_MS });
  await page.keyboard.press('F3');
  await page.waitForFunction(() => /\(Pause\)$/.test(document.getElementById('zaehler').textContent), null, { timeout: HANG_MS });
  // The diagram panel shown in the column beside (or below) the picture.
  await page.click('#diagramm-knopf');
  await page.waitForFunction(() => document.querySelector('#diagramm-bild svg'), null, { timeout: HANG_MS });
  // At each size the toolbar grows as a user makes it grow: the link, a recording, its GIF.
  for (const sprache of ['de', 'en']) {
    await page.selectOption('#sprache', sprache);
    await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('zaehler').textContent),
      sprache === 'de' ? 'Schritt \\d+ \\(Pause\\)$' : 'Step \\d+ \\(paused\\)$', { timeout: HANG_MS });
    for (const size of SIZES) {
      await page.setViewportSize({ width: size[0], height: size[1] });
      await page.evaluate(() => {
        document.getElementById('link-text').hidden = true;
        document.getElementById('gif-laden').hidden = true;
      });
      await measure(size, `${sprache}, paused`);
      await page.click('#link-kopieren');
      await measure(size, `${sprache}, the link shown`);
      await page.click('#aufnehmen');
      await page.waitForFunction(() => Module.nlRecording(), null, { timeout: HANG_MS });
      await measure(size, `${sprache}, recording`);
      await page.click('#aufnehmen');
      await page.waitForFunction(() => !document.getElementById('gif-laden').hidden, null, { timeout: HANG_MS });
      await measure(size, `${sprache}, the GIF to save`);
    }
    await accessible(page, `${sprache}, the GIF to save`).catch((e) => faults.push(e.message));
  }
  if (faults.length) throw new Error(`${faults.length} faults: ${faults.slice(0, 12).join('; ')}`);
});

// The step and record buttons draw their symbols (no font needs them) and
// carry words for screen readers, in the page's language.
test('the toolbar\'s symbols are drawn and named for screen readers', async ({ page, url }) => {
  await page.goto(url);
  await started(page);
  const names = {
    de: ['Zum ersten Schritt (Pos1)', 'Ein Schritt zurück (Links)', 'Anhalten oder weiter (F3)', 'Ein Schritt vor (Rechts)', 'Aufnahme (GIF)'],
    en: ['To the first step (Home)', 'One step back (Left)', 'Pause or go on (F3)', 'One step forward (Right)', 'Record (GIF)'],
  };
  for (const sprache of ['de', 'en']) {
    await page.selectOption('#sprache', sprache);
    for (const name of names[sprache]) {
      const knopf = page.getByRole('button', { name, exact: true });
      if (await knopf.count() !== 1) throw new Error(`no one button named "${name}"`);
      const icon = await knopf.evaluate((b) => {
        const svg = [...b.querySelectorAll('svg')].find((s) => s.getClientRects().length > 0);
        if (!svg) return null;
        const r = svg.getBoundingClientRect();
        const shape = svg.querySelector('path, circle').getBBox();
        // the words one sees, without the symbol and those for screen readers
        const sichtbar = b.cloneNode(true);
        sichtbar.querySelectorAll('svg, .vorlesen').forEach((e) => e.remove());
        return { hidden: svg.getAttribute('aria-hidden'), w: r.width, h: r.height, area: shape.width * shape.height,
                 text: sichtbar.textContent.replace(/\s+/g, ' ').trim() };
      });
      if (!icon) throw new Error(`"${name}" shows no drawn symbol`);
      if (icon.hidden !== 'true' || icon.w < 12 || icon.h < 12 || icon.area < 40) {
        throw new Error(`the symbol of "${name}": ${JSON.stringify(icon)}`);
      }
      // the step buttons show the symbol only, no character a font may lack
      if (!name.includes('GIF') && icon.text !== '') throw new Error(`"${name}" shows the text "${icon.text}"`);
    }
  }
  // Recording, the button shows a square instead of the circle.
  const zeichen = () => page.locator('#aufnehmen').evaluate((b) =>
    [...b.querySelectorAll('svg')].filter((s) => s.getClientRects().length > 0).map((s) => s.firstElementChild.tagName));
  if ((await zeichen()).join() !== 'circle') throw new Error(`the record button shows ${await zeichen()}`);
  await page.click('#aufnehmen');
  await page.getByRole('button', { name: 'Stop recording', exact: true }).waitFor({ timeout: HANG_MS });
  if ((await zeichen()).join() !== 'path') throw new Error(`while recording the button shows ${await zeichen()}`);
  await page.click('#aufnehmen');
  await page.getByRole('button', { name: 'Record (GIF)', exact: true }).waitFor({ timeout: HANG_MS });
});

// Keyboard only: Shift+Tab leaves the picture for the toolbar, whose
// controls take their keys (the program does not get them), Tab goes back.
test('the toolbar works by keyboard, and Shift+Tab leads there from the picture', async ({ page, url }) => {
  await page.goto(`${url}?start=9`);
  await started(page);
  await still(page);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /Schritt \d+$/.test(document.getElementById('zaehler').textContent), null, { timeout: HANG_MS });
  const fokus = () => page.evaluate(() => document.activeElement.id);
  if (await fokus() !== 'bild') throw new Error(`the keyboard is at #${await fokus()}, not at the picture`);
  await page.keyboard.press('Shift+Tab');
  if (await fokus() !== 'sprache') throw new Error(`Shift+Tab from the picture goes to #${await fokus()}`);
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction(() => /^Packet switching – Step \d+$/.test(document.getElementById('zaehler').textContent),
    null, { timeout: HANG_MS });
  if (await fokus() !== 'sprache') throw new Error(`after the choice the keyboard is at #${await fokus()}`);
  // back along the toolbar to the pause button; Enter there pauses the run
  const weg = [];
  while (await fokus() !== 'knopf-pause' && weg.length < 10) {
    await page.keyboard.press('Shift+Tab');
    weg.push(await fokus());
  }
  if (await fokus() !== 'knopf-pause') throw new Error(`Shift+Tab went ${weg.join(', ')}`);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /\(paused\)$/.test(document.getElementById('zaehler').textContent), null, { timeout: HANG_MS });
  if (await fokus() !== 'bild') throw new Error(`after the button the keyboard is at #${await fokus()}`);
});

// The language changes without a reload: the page's texts, and the program's
// screen made again in the new language where it stands, a paused step
// exactly as a native run in that language shows it.
const liste = (page) => page.locator('#ereignisliste li').allInnerTexts();
test('the language switch changes page and program in place: a paused step, a running animation', async ({ page, url }) => {
  // Three steps from the first, paused: the same picture whenever the pause came.
  const pause = [{ key: 'F3', then: /Schritt \d+ \(Pause\)$/ }, { key: 'Home', then: /Schritt 1 \(Pause\)$/ },
    { key: 'Right', then: /Schritt 2 \(Pause\)$/ }, { key: 'Right', then: /Schritt 3 \(Pause\)$/ }];
  const shots = runNative([{ key: 'Space' }, { key: 'Return' }, { still: 'lauf' }, ...pause, { still: 'schritt-3-en' }],
    { args: ['--start', '9', '--sprache', 'en'] });
  await page.goto(`${url}?start=9`);
  await started(page);
  await page.evaluate(() => { window.nlNochDa = true; });
  await still(page);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /Schritt ([3-9]|\d\d+)$/.test(document.getElementById('zaehler').textContent),
    null, { timeout: HANG_MS });
  for (const s of pause) {
    await page.keyboard.press(pageKey(s.key));
    await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('zaehler').textContent),
      s.then.source, { timeout: HANG_MS });
  }
  await page.waitForFunction(() => document.getElementById('zaehler').textContent === 'Paketvermittlung – Schritt 3 (Pause)',
    null, { timeout: HANG_MS });
  await still(page);
  const deutsch = await liste(page);
  await page.selectOption('#sprache', 'en');
  await page.waitForFunction(() => document.getElementById('zaehler').textContent === 'Packet switching – Step 3 (paused)',
    null, { timeout: HANG_MS });
  await still(page);
  await compare(page, 'schritt-3-en', shots['schritt-3-en']);
  // the step's events again, in English
  await page.waitForFunction((d) => {
    const l = [...document.querySelectorAll('#ereignisliste li')].map((e) => e.innerText);
    return l.length === d.length && l.some((t, i) => t !== d[i]);
  }, deutsch, { timeout: HANG_MS });
  const seite = await page.evaluate(() => ({
    noch: window.nlNochDa === true, lang: document.documentElement.lang, adresse: location.search,
    kept: localStorage.getItem('netzlabor.sprache'), title: document.title,
    h1: document.querySelector('h1').textContent, hint: document.getElementById('hinweis').textContent,
    label: document.getElementById('bild').getAttribute('aria-label'),
    toolbar: document.getElementById('werkzeuge').getAttribute('aria-label'),
    wait: document.getElementById('ereignishinweis').textContent }));
  const faults = [];
  if (!seite.noch) faults.push('the page was loaded again');
  if (seite.lang !== 'en' || seite.kept !== 'en' || !/sprache=en/.test(seite.adresse)) {
    faults.push(`language ${seite.lang}, kept ${seite.kept}, address ${seite.adresse}`);
  }
  for (const [what, text, re] of [['title', seite.title, /computer networks/], ['heading', seite.h1, /computer networks/],
    ['hint', seite.hint, /Click once/], ['picture label', seite.label, /keyboard and mouse/],
    ['toolbar label', seite.toolbar, /^Tools$/], ['wait hint', seite.wait, /F3/]]) {
    if (!re.test(text) || /[äöüß]|Klick|Tastatur|Werkzeuge|weiter mit/.test(text)) faults.push(`the ${what} says "${text}"`);
  }
  if (faults.length) throw new Error(faults.join('; '));
  // Running: the animation goes on from where it stood, with its events in German again.
  await page.keyboard.press('F3');
  await page.waitForFunction(() => /^Packet switching – Step ([6-9]|\d\d+)$/.test(document.getElementById('zaehler').textContent),
    null, { timeout: HANG_MS });
  const vorher = await page.evaluate(() => +document.getElementById('zaehler').textContent.match(/\d+/)[0]);
  await page.selectOption('#sprache', 'de');
  await page.waitForFunction((n) => {
    const m = /^Paketvermittlung – Schritt (\d+)$/.exec(document.getElementById('zaehler').textContent);
    return m && +m[1] > n;
  }, vorher, { timeout: HANG_MS });
  await page.waitForFunction((d) => {
    const l = [...document.querySelectorAll('#ereignisliste li')].map((e) => e.innerText);
    return l.length >= d.length && d.every((t, i) => l[i] === t);
  }, deutsch, { timeout: HANG_MS }).catch(async () => {
    throw new Error(`after the switch back the events begin ${JSON.stringify((await liste(page)).slice(0, 3))}, ` +
      `not ${JSON.stringify(deutsch.slice(0, 3))}`);
  });
  await changed(page, await frames(page), 2);  // the animation goes on after the switch
  if (!(await page.evaluate(() => window.nlNochDa === true))) throw new Error('the page was loaded again');
});

// In the intro and in a menu the program starts again in the new language,
// on the same screen.
const SCREENS = [
  { name: 'the intro', start: null, keys: [] },
  { name: 'the main menu', start: null, keys: ['Space'] },
  { name: 'a selection menu', start: 6, keys: ['Space'], pageKeys: [] },
];
for (const sc of SCREENS) {
  test(`the language switch in ${sc.name} shows it in the new language`, async ({ page, url }) => {
    const args = sc.start ? ['--start', String(sc.start)] : [];
    const shots = runNative([...sc.keys.map((key) => ({ key })), { still: 'en' }], { args: [...args, '--sprache', 'en'] });
    await page.goto(sc.start ? `${url}?start=${sc.start}` : url);
    await started(page);
    // The native run waits at the intro; a link to an item goes past it.
    for (const k of sc.pageKeys ?? sc.keys) {
      const n = await page.evaluate(() => Module.nlFrames);
      await page.keyboard.press(pageKey(k));
      await page.waitForFunction((n) => Module.nlFrames > n, n, { timeout: HANG_MS });
    }
    await still(page);
    const frames = await page.evaluate(() => Module.nlFrames);
    await page.selectOption('#sprache', 'en');
    await page.waitForFunction((n) => Module.nlFrames > n, frames, { timeout: HANG_MS });
    await still(page);
    const name = `neu-en-${sc.name.replace(/\W+/g, '-')}`;
    await compare(page, name, shots.en);
  });
}

// prefers-reduced-motion: every run starts paused at its first step, and a
// line above the picture says so; Right steps on, F3 lets it run.
test('with reduced motion the page says so and every animation starts paused at its first step', async ({ page, url }) => {
  const shots = runNative([{ key: 'Space' }, { key: 'Return' }, { still: 'lauf' }, { key: 'F3' }, { key: 'Home' },
    { still: 'schritt-1' }], { args: ['--start', '9'] });
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await page.goto(`${url}?start=9`);
  await started(page);
  const zeile = page.locator('#ruhig');
  if (!(await zeile.isVisible()) || !/weniger Bewegung/.test(await zeile.innerText())) {
    throw new Error(`the line about reduced motion: "${await zeile.innerText()}"`);
  }
  await page.keyboard.press('Space');
  await still(page);
  await page.keyboard.press('Enter');
  const zaehler = (re) => page.waitForFunction((src) => new RegExp(src).test(document.getElementById('zaehler').textContent),
    re.source, { timeout: HANG_MS });
  await zaehler(/^Paketvermittlung – Schritt 1 \(Pause\)$/);
  await settled(page);  // paused in its first step: an animation that ran on would never rest
  await compare(page, 'schritt-1', shots['schritt-1']);
  await page.keyboard.press('ArrowRight');
  await zaehler(/^Paketvermittlung – Schritt 2 \(Pause\)$/);
  await page.keyboard.press('F3');
  await zaehler(/^Paketvermittlung – Schritt ([3-9]|\d\d+)$/);
  // The English line, and none without the wish
  await page.selectOption('#sprache', 'en');
  if (!/reduced motion/.test(await zeile.innerText())) throw new Error(`in English: "${await zeile.innerText()}"`);
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  await page.waitForFunction(() => document.getElementById('ruhig').hidden, null, { timeout: HANG_MS });
});

// The address's settings for pictures and colours reach the program's command line.
test('the address passes farben, bildgroesse and bildstreifen on to the program', async ({ page, url }) => {
  const table = [
    ['?farben=beamer', ['--farben', 'beamer']],
    ['?bildgroesse=2&bildstreifen=1', ['--bildgroesse', '2', '--bildstreifen']],
    ['?bildstreifen', ['--bildstreifen']],
    ['?bildstreifen=0&start=13', ['--start', '13']],
    ['?farben=beamer&bildgroesse=3&bildstreifen=ja&sprache=en',
      ['--farben', 'beamer', '--bildgroesse', '3', '--bildstreifen', '--sprache', 'en']],
  ];
  const faults = [];
  for (const [query, want] of table) {
    await page.goto(url + query);
    await page.waitForFunction(() => window.Module && (Module.nlRunning || Module.nlEnde), null, { timeout: HANG_MS });
    const got = await page.evaluate(() => Module.arguments.slice());
    if (JSON.stringify(got) !== JSON.stringify(want)) faults.push(`${query}: ${JSON.stringify(got)}`);
  }
  await page.evaluate(() => localStorage.removeItem('netzlabor.sprache'));
  if (faults.length) throw new Error(faults.join('; '));
});

// The diagram panel: F8 shows the run's figure beside the canvas, with a
// text alternative; a click on one of its bars goes to that bar's step, Left
// on the focused figure one step back; the button saves the whole run's SVG.
test('F8 shows the diagram beside the canvas; a click on a bar goes to its step; the SVG saves', async ({ page, url }) => {
  await page.goto(`${url}?start=12&tempo=11`);
  await started(page);
  await stepReached(page, 60);
  await page.keyboard.press('F8');
  await page.keyboard.press('F3');
  const pause = async (re, was) => {
    await waitInPage(page, was, ([src]) => new RegExp(src).test(document.getElementById('zaehler').textContent),
      [re.source]);
    return +(await page.locator('#zaehler').textContent()).match(/Schritt (\d+)/)[1];
  };
  const schritt = await pause(/Schritt \d+ \(Pause\)$/, 'the run did not pause');
  // The figure of the paused step: its cursor there, its text saying what it shows.
  await waitInPage(page, 'the diagram did not follow the pause', (n) => {
    const svg = document.querySelector('#diagramm-bild svg');
    return svg && +svg.getAttribute('data-cursor') === n;
  }, schritt);
  const text = await page.locator('#diagramm-text').innerText();
  if (!new RegExp(`^CSMA/CD.*: [1-9]\\d* Marken und Balken bis Schritt ${schritt}$`).test(text)) {
    throw new Error(`the diagram's text alternative says "${text}"`);
  }
  if (await page.locator('#diagramm-bild').getAttribute('aria-label') !== text) {
    throw new Error('the figure is not named by its text alternative');
  }
  // A bar well before the pause, where a click reaches it.
  const ziel = await page.evaluate((n) => {
    for (const g of document.querySelectorAll('#diagramm-bild [data-schritt]')) {
      const s = +g.getAttribute('data-schritt');
      const r = g.getBoundingClientRect();
      if (s < 2 || s > n - 5 || r.width < 3 || r.height < 3) continue;
      const x = r.left + r.width / 2, y = r.top + r.height / 2;
      const da = document.elementFromPoint(x, y);
      if (da && da.closest('[data-schritt]') === g) return { x, y, s };
    }
    return null;
  }, schritt);
  if (!ziel) throw new Error('no bar of the diagram to click');
  await page.mouse.click(ziel.x, ziel.y);
  await pause(new RegExp(`Schritt ${ziel.s} \\(Pause\\)$`), `the click did not go to step ${ziel.s}`);
  await page.focus('#diagramm-bild');
  await page.keyboard.press('ArrowLeft');
  await pause(new RegExp(`Schritt ${ziel.s - 1} \\(Pause\\)$`), 'Left on the figure did not step back');
  await waitInPage(page, 'the cursor did not follow', (n) =>
    +document.querySelector('#diagramm-bild svg').getAttribute('data-cursor') === n, ziel.s - 1);
  await accessible(page, 'the diagram panel');
  // The whole run's figure, with its title and settings, as a file.
  const [datei] = await Promise.all([page.waitForEvent('download', { timeout: HANG_MS }),
    page.click('#diagramm-speichern')]);
  const svg = fs.readFileSync(await datei.path(), 'utf8');
  if (!/^<\?xml/.test(svg) || !/<title>CSMA\/CD/.test(svg) || !/--start 12/.test(svg) || !/data-schritt=/.test(svg)) {
    throw new Error(`the saved SVG is not the figure: ${svg.slice(0, 200)}`);
  }
  // Hidden again, the program builds no figure.
  await page.focus('#bild');
  await page.keyboard.press('F8');
  await waitInPage(page, 'F8 did not hide the diagram', () =>
    document.getElementById('diagramm-inhalt').hidden && Module._nl_diagramm_stand() === 0);
});

// The prediction mode from the address: the question stands beside the
// events with its answers; a digit key answers one question and a click on
// an answer the next, and the list holds both answers.
test('vorhersage=1 asks in the page: answered by a key and by a click', async ({ page, url }) => {
  await page.goto(`${url}?start=12&tempo=11&vorhersage=1`);
  await started(page);
  const args = await page.evaluate(() => Module.arguments.slice());
  if (!args.includes('--vorhersage')) throw new Error(`no --vorhersage in ${JSON.stringify(args)}`);
  const frage = async (n) => {
    await waitInPage(page, `no question ${n} beside the events`, () => {
      const el = document.getElementById('vorhersage');
      return el && !el.hidden && el.querySelectorAll('button.antwort').length >= 2;
    });
    await eventListed(page, /Frage: /, 1);
  };
  await frage(1);
  await page.locator('#bild').focus();
  await page.keyboard.press('1');
  await eventListed(page, /Antwort 1 gewählt/);
  await frage(2);
  await page.locator('#vorhersage button.antwort[data-antwort="2"]').click();
  await eventListed(page, /Antwort 2 gewählt/);
  const antworten = await page.evaluate(() =>
    [...document.querySelectorAll('#ereignisliste li')].filter((li) => /Antwort \d/.test(li.textContent)).length);
  if (antworten !== 2) throw new Error(`${antworten} answers in the list`);
});

// In a learning platform's frame: the page finds the SCORM 1.2 API of the
// frame's parent, opens the session, reports the run that ended as
// completed with its score, commits, and finishes when it goes.
test('in a frame of a platform with a SCORM 1.2 API the page reports completion and score', async ({ page, url }) => {
  await page.route(`${url}lms.html`, (route) => route.fulfill({
    contentType: 'text/html; charset=utf-8',
    body: `<!doctype html><html lang="de"><head><title>Plattform</title><script>
      window.aufrufe = [];
      const merke = (name) => (a, b) => { aufrufe.push(b === undefined ? name : name + ' ' + a + '=' + b); return 'true'; };
      window.API = { LMSInitialize: merke('LMSInitialize'), LMSFinish: merke('LMSFinish'),
        LMSCommit: merke('LMSCommit'), LMSSetValue: merke('LMSSetValue'),
        LMSGetValue: () => '', LMSGetLastError: () => '0', LMSGetErrorString: () => '', LMSGetDiagnostic: () => '' };
      </script></head><body><main><h1>Plattform</h1><iframe src="index.html?start=12&tempo=11&vorhersage=1" width="1000" height="800"
      title="netzlabor"></iframe></main></body></html>`,
  }));
  await page.goto(`${url}lms.html`);
  const frame = await waitFor('no frame of the page', async () => page.frames().find((f) => /index\.html/.test(f.url())));
  await started(frame);
  await frame.locator('#bild').focus();
  await waitInPage(frame, 'no question in the frame',
    () => document.querySelectorAll('#vorhersage button.antwort').length >= 2);
  await page.keyboard.press('1');
  await eventListed(frame, /Antwort 1 gewählt/);
  await page.keyboard.press('Escape');
  await waitInPage(page, 'no commit after the run', () => window.aufrufe.includes('LMSCommit'));
  await page.evaluate(() => { document.querySelector('iframe').src = 'about:blank'; });
  await waitInPage(page, 'no finish when the page went', () => window.aufrufe.includes('LMSFinish'));
  const aufrufe = await page.evaluate(() => window.aufrufe.slice());
  const kurz = aufrufe.filter((a) => !/score\.(min|max)/.test(a));
  const richtig = kurz.find((a) => /score\.raw/.test(a));
  if (!/^LMSSetValue cmi\.core\.score\.raw=(0|100)$/.test(richtig || ''))
    throw new Error(`no score of one question: ${JSON.stringify(aufrufe)}`);
  const erwartet = ['LMSInitialize', 'LMSSetValue cmi.core.lesson_status=completed', richtig, 'LMSCommit', 'LMSFinish'];
  if (JSON.stringify(kurz) !== JSON.stringify(erwartet)) throw new Error(`calls: ${JSON.stringify(aufrufe)}`);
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
    const bremsen = async (p) => {
      const cdp = await context.newCDPSession(p);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    };
    if (throttle > 1) context.on('page', bremsen);  // also the tabs a case opens
    const page = await context.newPage();
    if (throttle > 1) await bremsen(page);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const t0 = Date.now();
    const dauer = () => `(${((Date.now() - t0) / 1000).toFixed(1)} s)`;
    try {
      await c.fn({ page, url });
      if (page.url().startsWith(url)) await accessible(page, 'the end of the case');
      if (errors.length) throw new Error(`errors on the page: ${errors.join('; ')}`);
      ++passed;
      console.log(`ok: ${c.name} ${dauer()}`);
    } catch (e) {
      ++failed;
      console.log(`FAILED: ${c.name} ${dauer()}: ${e.message}`);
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
