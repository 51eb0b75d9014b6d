// Waiting in the browser tests: every wait is for something the page or the
// program does (the program started, the canvas changed, the picture is at
// rest, a step number, an event in the list, a file stored), never for an
// amount of time. The time-outs only end a run that hangs, so they are
// generous: a loaded two-core machine may be many times slower than this one.
//
// Each helper takes a Playwright Page or Frame (anything with evaluate and
// waitForFunction). The page side is web/glue.js (Module.nl*).

export const HANG_MS = 60000;

const POLL_MS = 20;  // how often a condition is looked at, not a wait

// Waits until fn() in the page is true (arg passed on); `what` names the
// condition in the error of a hung run.
export async function waitInPage(page, what, fn, arg, timeout = HANG_MS) {
  try {
    return await page.waitForFunction(fn, arg, { timeout, polling: POLL_MS });
  } catch (e) {
    if (e.name === 'TimeoutError' || /Timeout/.test(e.message)) {
      throw new Error(`${what}: not within ${timeout / 1000} s`);
    }
    throw e;
  }
}

// Waits until the async check() in the test returns something truthy, and
// returns it; `what` as above.
export async function waitFor(what, check, timeout = HANG_MS) {
  const bis = Date.now() + timeout;
  for (;;) {
    const r = await check();
    if (r) return r;
    if (Date.now() > bis) throw new Error(`${what}: not within ${timeout / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// The program runs and has drawn its first frame.
export async function started(page, timeout = HANG_MS) {
  await waitInPage(page, 'the program did not start',
    () => window.Module && Module.nlRunning && Module.nlFrames > 0, null, timeout);
}

// How many frames have reached the canvas so far.
export function frames(page) {
  return page.evaluate(() => Module.nlFrames);
}

// The canvas changed: at least n frames reached it after `since` (a count
// from frames()).
export async function changed(page, since, n = 1) {
  await waitInPage(page, `the canvas did not change ${n} times`,
    ([since, n]) => Module.nlFrames >= since + n, [since, n]);
}

// The picture is at rest: all input has been handed to the program, which
// now waits for more with the canvas showing its latest frame. An animation
// never rests (it pauses through Delay), a menu, a pause or an end screen
// rests as soon as it is drawn.
export async function settled(page) {
  const mark = await page.evaluate(() => Module.nlRests);
  await waitInPage(page, 'the picture did not come to rest',
    (mark) => Module.nlRests > mark && Module.nlRestFrames === Module.nlFrames &&
      Module.nlInputWaiting() === 0, mark);
}

// Every key and click sent so far has been handed to the program.
export async function inputTaken(page) {
  await waitInPage(page, 'the program did not take the input',
    () => Module.nlInputWaiting() === 0);
}

// The title (the page's step counter shows it) matches re; returns it.
export async function titleMatches(page, re, what = `the title did not become ${re}`) {
  await waitInPage(page, what,
    ([src, flags]) => new RegExp(src, flags).test(Module.nlTitleText), [re.source, re.flags]);
  return page.evaluate(() => Module.nlTitleText);
}

// The step counter of the running visualisation has reached step n.
export async function stepReached(page, n) {
  await waitInPage(page, `step ${n} was not reached`, (n) => {
    const m = /Schritt (\d+)/.exec(Module.nlTitleText);
    return m !== null && Number(m[1]) >= n;
  }, n);
}

// The event list beside the canvas holds at least n items, and one matching re.
export async function eventListed(page, re, n = 1) {
  await waitInPage(page, `no event ${re} in the list`, ([src, flags, n]) => {
    const items = [...document.querySelectorAll('#ereignisliste li')];
    return items.length >= n && items.some((li) => new RegExp(src, flags).test(li.textContent));
  }, [re.source, re.flags, n]);
}

// A line of the backend's log (Sound, NoSound, files read and written) matches re.
export async function logged(page, re) {
  await waitInPage(page, `no log line ${re}`,
    ([src, flags]) => Module.nlLog.some((l) => new RegExp(src, flags).test(l)), [re.source, re.flags]);
}

// A save that started after nlSaved was `before` is in the browser's store.
export async function stored(page, before) {
  await waitInPage(page, 'the save did not reach the store',
    (before) => Module.nlSaved > before && Module.nlSavesPending() === 0, before);
}
