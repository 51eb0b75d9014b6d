// Serves the site folder on 127.0.0.1 only: node web/serve.mjs DIR [PORT]
// PORT 0 picks a free one. The first line on stdout says where.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// A client gets this long for its request's headers, and a connection that
// says nothing this long is closed, so idle or slow clients cannot hold the
// server's connections.
export const HEADERS_TIMEOUT_MS = 10000;
export const IDLE_TIMEOUT_MS = 10000;

const ALLOWED = 'GET, HEAD';

export function serve(dir, port = 0, { headersTimeoutMs = HEADERS_TIMEOUT_MS,
  idleTimeoutMs = IDLE_TIMEOUT_MS } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer({
    headersTimeout: headersTimeoutMs,
    requestTimeout: headersTimeoutMs + idleTimeoutMs,
    // how often the headers' time-out is looked at
    connectionsCheckingInterval: Math.max(50, Math.min(1000, Math.floor(headersTimeoutMs / 4))),
  }, (req, res) => {
    // HEAD is answered as GET is, without the body
    const answer = (code, headers, body) => {
      const bytes = typeof body === 'string' ? Buffer.from(body) : body;
      res.writeHead(code, { ...headers, 'Content-Length': bytes.length });
      res.end(req.method === 'HEAD' ? undefined : bytes);
    };
    const text = (code, body, headers = {}) =>
      answer(code, { 'Content-Type': 'text/plain; charset=utf-8', ...headers }, body);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      text(405, 'Methode nicht erlaubt\n', { Allow: ALLOWED });
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      // a broken percent-encoding or address: the request's fault, not ours
      text(400, 'ungültige Anfrage\n');
      return;
    }
    // no file name holds a control character (a NUL would throw in fs)
    if (/[\x00-\x1f]/.test(name)) {
      text(400, 'ungültige Anfrage\n');
      return;
    }
    if (name === '/') name = '/index.html';
    const file = path.join(root, path.normalize(name));
    const type = TYPES[path.extname(file)];
    if (!file.startsWith(root + path.sep) || !type) {
      text(404, 'nicht gefunden\n');
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        text(404, 'nicht gefunden\n');
        return;
      }
      answer(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }, data);
    });
  });
  server.keepAliveTimeout = idleTimeoutMs;
  server.timeout = idleTimeoutMs;  // a socket silent this long is closed
  // a client that sends garbage gets 400 instead of a silent close
  server.on('clientError', (err, socket) => {
    if (socket.writable && err.code !== 'ECONNRESET') {
      const status = err.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? '408 Request Timeout' : '400 Bad Request';
      socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    } else {
      socket.destroy();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] ?? 8080);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('Aufruf: node serve.mjs VERZEICHNIS [PORT]');
    process.exit(2);
  }
  serve(dir, port).then(
    (server) => {
      console.log(`netzlabor läuft auf http://127.0.0.1:${server.address().port}/ (Strg+C beendet)`);
    },
    (err) => {
      console.error(`netzlabor: Port ${port} lässt sich nicht öffnen: ${err.message}`);
      process.exit(1);
    });
}
