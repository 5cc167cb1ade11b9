// Serves a folder over HTTP on loopback: the web build's page for scripts/web, the browser test
// and the figures. Files only, with the types browsers need (WebAssembly is compiled while it
// downloads only when it comes as application/wasm).
//   node web/serve.mjs FOLDER PORT

import {createReadStream, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

/// Starts serving `folder` on 127.0.0.1:`port` (0 picks a free port); resolves to the server.
export function serveFolder(folder, port) {
  const root = normalize(folder);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let size = -1;
    try {
      size = (file === root || file.startsWith(root + sep)) && statSync(file).isFile() ? statSync(file).size : -1;
    } catch {
      size = -1;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {'Allow': 'GET, HEAD'}).end();
    } else if (size < 0) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
    } else {
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else createReadStream(file).pipe(response);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder || port === undefined) {
    console.error('usage: node web/serve.mjs FOLDER PORT');
    process.exit(2);
  }
  await serveFolder(folder, Number(port));
}
