// Test of the page bundle (./web.sh --dist DIR) in headless Chromium: served
// by a plain static server, it must start again without a network after its
// first visit, a bundle of other content must replace the cached one, and
// inside an <iframe> of another page it must take clicks and keys.
//
//   node bundle_test.mjs --dist DIR [--browser PATH]
//
// Ends with "N passed, N failed"; exit code 1 when a case failed.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { settled, started, waitFor, waitInPage } from './test_wait.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const dist = option('--dist');
const browserPath = option('--browser', '/usr/bin/chromium');
if (!dist || !fs.existsSync(path.join(dist, 'sw.js'))) {
  console.error('Aufruf: node bundle_test.mjs --dist VERZEICHNIS (von ./web.sh --dist)');
  process.exit(2);
}

// ---- A static server as any host has one: files of a folder, "/" its index ----

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

async function staticServer(root) {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(server.root, path.normalize(name));
    fs.readFile(file, (err, data) => {
      if (err || !file.startsWith(server.root + path.sep)) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' })
        .end(data);
    });
  });
  server.root = path.resolve(root);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

// ---- The page ----

// Waits until the picture is at rest; returns it.
async function still(frame) {
  await settled(frame);
  return frame.evaluate(() => Module.canvas.toDataURL('image/png'));
}

// Coloured pixels on the canvas: the intro is more than a black screen.
async function colouredPixels(frame) {
  return frame.evaluate(() => {
    const c = Module.canvas;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) ++n;
    return n;
  });
}

// Until the service worker controls the page and has its cache.
async function cached(page) {
  await waitInPage(page, 'no service worker controls the page',
    () => navigator.serviceWorker.controller !== null);
  return page.evaluate(() => caches.keys());
}

// ---- Cases ----

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('after the first visit the page starts offline, also with a start item', async ({ page, context, server }) => {
  await page.goto(server.url);
  await started(page);
  const online = await still(page);
  const keys = await cached(page);
  if (keys.length !== 1 || !keys[0].startsWith('netzlabor-')) throw new Error(`caches: ${keys}`);

  await context.setOffline(true);
  await page.reload();
  await started(page);
  const offline = await still(page);
  if (offline !== online) {
    const n = await colouredPixels(page);
    if (n < 5000) throw new Error(`offline the intro shows only ${n} coloured pixels`);
  }
  await page.goto(`${server.url}index.html?start=13`);
  await started(page);
  const args = await page.evaluate(() => Module.arguments);
  if (args.join(' ') !== '--start 13') throw new Error(`offline ?start=13 gave arguments "${args}"`);
});

test('a bundle of other content replaces the cached one', async ({ page, context, server }) => {
  await page.goto(server.url);
  await started(page);
  const [alt] = await cached(page);

  // the next version: other content, so another hash in its worker
  const neu = fs.mkdtempSync(path.join(os.tmpdir(), 'nl-bundle-'));
  try {
    fs.cpSync(server.root, neu, { recursive: true });
    const html = path.join(neu, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('</title>', ' (neu)</title>'));
    const sw = path.join(neu, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-neu'"));
    server.root = neu;
    await page.reload();
    // the reload's update check finds the new worker, which takes over
    let keys = [alt];
    await waitFor(`the cache stays ${alt}`, async () => {
      keys = await page.evaluate(() => caches.keys());
      return keys.length === 1 && keys[0] !== alt;
    });
    await context.setOffline(true);
    await page.reload();
    await started(page);
    const title = await page.title();
    if (!title.endsWith('(neu)')) throw new Error(`offline after the update the page is "${title}"`);
  } finally {
    server.root = path.resolve(dist);
    fs.rmSync(neu, { recursive: true, force: true });
  }
});

test('inside an <iframe> of another page it takes clicks and keys', async ({ page, server }) => {
  // the embedding page lives on another origin, and is taller than the window
  const aussen = fs.mkdtempSync(path.join(os.tmpdir(), 'nl-embed-'));
  const outer = await staticServer(aussen);
  try {
    fs.writeFileSync(path.join(aussen, 'index.html'),
      `<!doctype html><html><body><h1>Kurs</h1>
       <iframe src="${server.url}" width="700" height="600" style="border:0"
               title="netzlabor" allow="autoplay; fullscreen"></iframe>
       <div style="height:3000px"></div></body></html>`);
    await page.goto(outer.url);
    const frame = page.frames().find((f) => f.url().startsWith(server.url));
    if (!frame) throw new Error('no frame of the bundle');
    await started(frame);
    const intro = await still(frame);
    await frame.locator('#bild').click();
    await page.keyboard.press('Space');  // leaves the intro for the main menu
    const menu = await still(frame);
    if (menu === intro) throw new Error('Space inside the frame did not leave the intro');
    await page.keyboard.press('Enter');
    await page.keyboard.press('ArrowDown');
    const sub = await still(frame);
    if (sub === menu) throw new Error('Return and Down inside the frame did not open the menu');
    const scrolled = await page.evaluate(() => window.scrollY);
    if (scrolled !== 0) throw new Error(`the keys scrolled the embedding page by ${scrolled} px`);
  } finally {
    outer.close();
    fs.rmSync(aussen, { recursive: true, force: true });
  }
});

// ---- Run ----

const server = await staticServer(dist);
const browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox'] });
let passed = 0, failed = 0;
try {
  for (const c of cases) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 760 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    try {
      await c.fn({ page, context, server });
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
console.log(`bundle: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
