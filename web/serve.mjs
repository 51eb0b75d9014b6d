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

export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      // a broken percent-encoding or address: the request's fault, not ours
      res.writeHead(400, { 'Content-Type': 'text/plain' }).end('ungültige Anfrage\n');
      return;
    }
    // no file name holds a control character (a NUL would throw in fs)
    if (/[\x00-\x1f]/.test(name)) {
      res.writeHead(400, { 'Content-Type': 'text/plain' }).end('ungültige Anfrage\n');
      return;
    }
    if (name === '/') name = '/index.html';
    const file = path.join(root, path.normalize(name));
    const type = TYPES[path.extname(file)];
    if (!file.startsWith(root + path.sep) || !type || req.method !== 'GET') {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('nicht gefunden\n');
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('nicht gefunden\n');
        return;
      }
      res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(data);
    });
  });
  // a client that sends garbage gets 400 instead of a silent close
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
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
