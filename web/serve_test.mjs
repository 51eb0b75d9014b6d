// The static server (web/serve.mjs) on its own: HEAD is answered as GET is,
// without a body; other methods get 405 with Allow; a client that stays
// silent, or sends its headers too slowly, loses its connection. The waits
// are for what the server does, with long time-outs only against a hang.
//   node web/serve_test.mjs
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { serve, HEADERS_TIMEOUT_MS, IDLE_TIMEOUT_MS } from './serve.mjs';

const HANG_MS = 20000;

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'netzlabor-serve-'));
const index = '<!doctype html><title>netzlabor</title>\n';
fs.writeFileSync(path.join(dir, 'index.html'), index);
fs.writeFileSync(path.join(dir, 'a.js'), 'export const a = 1;\n');

// One raw exchange: what the server sends until it closes the connection.
function raw(port, request, { end = false } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    const hang = setTimeout(() => {
      socket.destroy();
      reject(new Error(`no close after ${HANG_MS} ms: ${JSON.stringify(request)}`));
    }, HANG_MS);
    socket.on('data', (d) => chunks.push(d));
    socket.on('error', () => {});
    socket.on('close', () => {
      clearTimeout(hang);
      resolve(Buffer.concat(chunks).toString('latin1'));
    });
    socket.on('connect', () => {
      if (request) socket.write(request);
      if (end) socket.end();
    });
  });
}

function parse(reply) {
  const [head, ...rest] = reply.split('\r\n\r\n');
  const lines = head.split('\r\n');
  const headers = {};
  for (const l of lines.slice(1)) {
    const i = l.indexOf(':');
    headers[l.slice(0, i).toLowerCase()] = l.slice(i + 1).trim();
  }
  return { status: Number(lines[0].split(' ')[1]), headers, body: rest.join('\r\n\r\n') };
}

const failures = [];
function check(name, ok, detail = '') {
  if (!ok) failures.push(`${name}${detail ? ': ' + detail : ''}`);
}

const fast = { headersTimeoutMs: 300, idleTimeoutMs: 300 };
const server = await serve(dir, 0, fast);
const port = server.address().port;
try {
  const ask = (method, p) =>
    raw(port, `${method} ${p} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`, { end: false }).then(parse);

  // HEAD as GET, without the body
  for (const p of ['/', '/a.js', '/nicht-da.html', '/%']) {
    const get = await ask('GET', p);
    const head = await ask('HEAD', p);
    check(`HEAD ${p} status`, head.status === get.status, `${head.status} vs ${get.status}`);
    for (const h of ['content-type', 'content-length', 'cache-control'])
      check(`HEAD ${p} ${h}`, head.headers[h] === get.headers[h], `${head.headers[h]} vs ${get.headers[h]}`);
    check(`HEAD ${p} has no body`, head.body === '', JSON.stringify(head.body));
    check(`GET ${p} length`, Number(get.headers['content-length']) === Buffer.byteLength(get.body, 'latin1'));
  }
  const root = await ask('GET', '/');
  check('GET / is the index', root.status === 200 && root.body === index, root.body);

  // every other method: 405 and what is allowed
  for (const m of ['POST', 'PUT', 'DELETE', 'OPTIONS', 'PATCH', 'TRACE']) {
    const r = await ask(m, '/');
    check(`${m} status`, r.status === 405, String(r.status));
    check(`${m} Allow`, r.headers.allow === 'GET, HEAD', r.headers.allow);
  }

  // a client that says nothing, one that never ends its headers, and one
  // that keeps an answered connection open: the server closes each
  const silent = await raw(port, '', { end: false });
  check('a silent connection is closed', silent === '', JSON.stringify(silent));
  const slow = await raw(port, 'GET / HTTP/1.1\r\nHost: x\r\n', { end: false });
  check('slow headers are cut off', slow === '' || /^HTTP\/1\.1 408/.test(slow), JSON.stringify(slow));
  const kept = await raw(port, 'GET /a.js HTTP/1.1\r\nHost: x\r\n\r\n', { end: false });
  check('an idle kept-alive connection is closed', parse(kept).status === 200, kept.slice(0, 40));
} finally {
  server.close();
}

// Without options the time-outs are the server's defaults.
const plain = await serve(dir, 0);
check('default headers time-out', plain.headersTimeout === HEADERS_TIMEOUT_MS, String(plain.headersTimeout));
check('default idle time-out', plain.timeout === IDLE_TIMEOUT_MS && plain.keepAliveTimeout === IDLE_TIMEOUT_MS,
  `${plain.timeout} ${plain.keepAliveTimeout}`);
check('defaults are well below a minute', HEADERS_TIMEOUT_MS <= 10000 && IDLE_TIMEOUT_MS <= 10000);
plain.close();
fs.rmSync(dir, { recursive: true, force: true });

if (failures.length) {
  for (const f of failures) console.log(`FAILED: ${f}`);
  process.exit(1);
}
console.log('serve: all cases passed');
