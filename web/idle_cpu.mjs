// What the page costs while it waits on the main menu, run by hand:
//   node web/idle_cpu.mjs [SITE_DIR] [SECONDS]
// Prints the page's main-thread busy time (Chromium's TaskDuration) and the
// CPU time of all Chromium processes, each as a share of one core.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import { serve } from './serve.mjs';

const site = process.argv[2] ?? 'build/web/site';
const sekunden = Number(process.argv[3] ?? 10);
const TICK = 100;  // clock ticks per second of /proc/PID/stat

function kinder(pid) {
  const alle = [];
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      alle.push({ pid: Number(d), ppid: Number(f[1]), cpu: Number(f[11]) + Number(f[12]) });
    } catch {
      // gone meanwhile
    }
  }
  const baum = new Set([pid]);
  let mehr = true;
  while (mehr) {
    mehr = false;
    for (const p of alle) if (!baum.has(p.pid) && baum.has(p.ppid)) { baum.add(p.pid); mehr = true; }
  }
  // without this node process itself: only what Chromium spends
  return alle.filter((p) => baum.has(p.pid) && p.pid !== pid).reduce((s, p) => s + p.cpu, 0) / TICK;
}

const server = await serve(site, 0);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const page = await browser.newPage({ viewport: { width: 1024, height: 860 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.Module && Module.nlRunning && Module.nlFrames > 0);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;

  for (const [name, taste] of [['Vorspann', null], ['Hauptmenü', 'Space']]) {
    if (taste) await page.keyboard.press(taste);
    await page.waitForTimeout(2000);
    const t0 = await task(), c0 = kinder(process.pid), w0 = Date.now();
    await page.waitForTimeout(sekunden * 1000);
    const t1 = await task(), c1 = kinder(process.pid), w1 = Date.now();
    const wand = (w1 - w0) / 1000;
    console.log(`${name}: Seite ${(100 * (t1 - t0) / wand).toFixed(1)} % eines Kerns, ` +
      `Chromium gesamt ${(100 * (c1 - c0) / wand).toFixed(1)} % (über ${wand.toFixed(1)} s)`);
  }
} finally {
  await browser.close();
  server.close();
}
