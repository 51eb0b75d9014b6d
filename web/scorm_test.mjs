// The page's SCORM 1.2 reporting (web/scorm.js) against a stub API, and the
// package ./web.sh --scorm writes (with --zip FILE: unzip -l shows the
// manifest at its root, one entry per link).
//
//   node scorm_test.mjs [--zip FILE.zip --links N]
//
// Ends with "N passed, N failed"; exit code 1 when a case failed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import vm from 'node:vm';

// The page loads scorm.js as a classic script: here in a context of its own.
const kontext = {};
vm.runInNewContext(fs.readFileSync(new URL('./scorm.js', import.meta.url), 'utf8'), kontext);
const { Verbindung } = kontext.nlScorm;

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// A platform's API that writes down every call.
function stub() {
  const calls = [];
  const api = {};
  for (const name of ['LMSInitialize', 'LMSFinish', 'LMSCommit', 'LMSGetLastError']) {
    api[name] = (arg) => { calls.push([name, arg]); return 'true'; };
  }
  api.LMSSetValue = (k, v) => { calls.push(['LMSSetValue', k, v]); return 'true'; };
  api.LMSGetValue = (k) => { calls.push(['LMSGetValue', k]); return ''; };
  return { api, calls };
}

// A window, optionally in frames below a top window that holds the API.
function fenster({ api = null, tiefe = 0, opener = null } = {}) {
  const top = { opener };
  top.parent = top;
  if (api) top.API = api;
  let w = top;
  for (let i = 0; i < tiefe; i++) w = { parent: w, opener: null };
  return w;
}

const cases = [];
function test(name, f) { cases.push([name, f]); }

test('a run in a platform: initialise, completed, the score, commit, finish, in that order', () => {
  const s = stub();
  const v = Verbindung(fenster({ api: s.api, tiefe: 2 }));
  assert.equal(v.gefunden, true);
  v.beginnen();
  v.laufEnde(3, 4);
  v.beenden();
  const names = s.calls.map((c) => (c[0] === 'LMSSetValue' ? c[1] + '=' + c[2] : c[0]));
  assert.deepEqual(names, [
    'LMSInitialize', 'cmi.core.lesson_status=completed', 'cmi.core.score.min=0',
    'cmi.core.score.max=100', 'cmi.core.score.raw=75', 'LMSCommit', 'LMSFinish']);
});

test('the score is the share of right answers over every run; a run without questions completes only', () => {
  const s = stub();
  const v = Verbindung(fenster({ api: s.api }));
  v.beginnen();
  v.laufEnde(0, 0);
  assert.equal(s.calls.some((c) => c[1] === 'cmi.core.score.raw'), false);
  v.laufEnde(1, 2);
  v.laufEnde(2, 2);
  const raws = s.calls.filter((c) => c[1] === 'cmi.core.score.raw').map((c) => c[2]);
  assert.deepEqual(raws, ['50', '75']);
  v.beenden();
  v.beenden();
  v.laufEnde(1, 1);
  assert.equal(s.calls.filter((c) => c[0] === 'LMSFinish').length, 1);
  assert.equal(s.calls[s.calls.length - 1][0], 'LMSFinish');
});

test('the API of the opener counts; without one nothing is called', () => {
  const s = stub();
  const v = Verbindung(fenster({ opener: fenster({ api: s.api, tiefe: 1 }) }));
  assert.equal(v.gefunden, true);
  v.beginnen();
  assert.deepEqual(s.calls[0], ['LMSInitialize', '']);
  const ohne = Verbindung(fenster({ tiefe: 3 }));
  assert.equal(ohne.gefunden, false);
  ohne.beginnen();
  ohne.laufEnde(1, 1);
  ohne.beenden();
});

test('a platform that refuses the session gets no values', () => {
  const s = stub();
  s.api.LMSInitialize = (arg) => { s.calls.push(['LMSInitialize', arg]); return 'false'; };
  const v = Verbindung(fenster({ api: s.api }));
  v.beginnen();
  v.laufEnde(1, 1);
  v.beenden();
  assert.deepEqual(s.calls.map((c) => c[0]), ['LMSInitialize']);
});

const zip = option('--zip');
if (zip) {
  const links = Number(option('--links', '1'));
  test('the package has imsmanifest.xml at its root and one entry per link', () => {
    const liste = execFileSync('unzip', ['-l', zip], { encoding: 'utf8' });
    // "  Length  Date  Time  Name" rows: a name at the root has no "/".
    const namen = liste.split('\n').map((z) => /^\s*\d+\s+\S+\s+\S+\s+(.+)$/.exec(z))
      .filter(Boolean).map((m) => m[1]);
    assert.ok(namen.includes('imsmanifest.xml'), liste);
    assert.ok(namen.includes('index.html'), liste);
    assert.ok(namen.includes('scorm.js'), liste);
    const manifest = execFileSync('unzip', ['-p', zip, 'imsmanifest.xml'], { encoding: 'utf8' });
    assert.equal((manifest.match(/<item /g) || []).length, links);
    assert.match(manifest, /<schemaversion>1\.2<\/schemaversion>/);
    assert.match(manifest, /adlcp:scormtype="sco" href="index.html"/);
    for (const f of namen.filter((n) => n !== 'imsmanifest.xml' && !n.endsWith('/')))
      assert.ok(manifest.includes(`<file href="${f}"/>`), f);
  });
}

let passed = 0, failed = 0;
for (const [name, f] of cases) {
  try {
    await f();
    passed++;
    console.log('ok   ' + name);
  } catch (e) {
    failed++;
    console.log('FAIL ' + name + '\n' + (e && e.stack ? e.stack : e));
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
