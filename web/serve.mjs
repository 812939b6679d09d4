// The page's static file server: what any static server does, with the type the browser wants
// for the wasm, the precompressed files beside each file (.br, .gz) where the browser takes them,
// and cache validators (ETag, Last-Modified), so that a second visit sends only what changed.
//
// Usage: node serve.mjs DIR [--port N] [--host ADDRESS]   (defaults: 8080, 127.0.0.1)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { networkInterfaces } from 'node:os';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.css': 'text/css',
  '.webmanifest': 'application/manifest+json',
};

// The precompressed file to send for what the browser accepts, best first: [path, encoding].
async function variant(file, accepted) {
  for (const [suffix, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (!accepted.includes(encoding)) continue;
    try {
      const s = await stat(file + suffix);
      if (s.isFile()) return [file + suffix, encoding, s];
    } catch { /* not packed that way */ }
  }
  return [file, null, await stat(file)];
}

export function serve(dir, { port = 0, host = '127.0.0.1' } = {}) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const plain = await stat(file);
      if (!plain.isFile()) throw new Error('not a file');
      const accepted = String(request.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
      const [sent, encoding, s] = await variant(file, accepted);
      // One validator for the file whatever its encoding: the encoding is in the tag.
      const tag = `"${plain.size.toString(16)}-${Math.floor(plain.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',  // always asked again, answered with 304 while unchanged
        'ETag': tag,
        'Last-Modified': new Date(plain.mtimeMs).toUTCString(),
        'Vary': 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === tag ||
          (!request.headers['if-none-match'] && request.headers['if-modified-since'] &&
           Date.parse(request.headers['if-modified-since']) >= Math.floor(plain.mtimeMs / 1000) * 1000)) {
        response.writeHead(304, headers).end();
        return;
      }
      if (encoding) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = s.size;
      const body = request.method === 'HEAD' ? null : await readFile(sent);
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const shown = host === '0.0.0.0' || host === '::' ? '127.0.0.1' : host;
      done({ server, url: `http://${shown.includes(':') ? `[${shown}]` : shown}:${server.address().port}/` });
    });
  });
}

function usage(message) {
  if (message) console.error(message);
  console.error('Usage: node serve.mjs DIR [--port N] [--host ADDRESS]');
  process.exit(2);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const rest = process.argv.slice(2);
  let dir = null, port = 8080, host = '127.0.0.1';
  for (let i = 0; i < rest.length; ++i) {
    const a = rest[i];
    if (a === '--port' || a === '--host') {
      if (i + 1 >= rest.length) usage(`${a} needs a value`);
      if (a === '--port') port = Number(rest[++i]);
      else host = rest[++i];
    } else if (a.startsWith('--')) {
      usage(`unknown option ${a}`);
    } else {
      dir = a;
    }
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) usage(`--port: not a port number`);
  try {
    const { url } = await serve(dir || '.', { port, host });
    console.log(`kliv in the browser: ${url}  (Ctrl+C ends the server)`);
    if (host === '0.0.0.0' || host === '::') {
      for (const list of Object.values(networkInterfaces()))
        for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`  on the network: http://${a.address}:${port}/`);
      console.log('  (over plain http from another address the page plays without offline use and installation)');
    }
  } catch (e) {
    if (e.code === 'EADDRINUSE') console.error(`The port ${port} is taken on ${host}: another server runs there. Choose another one, e.g. bash web.sh --port ${port + 1}`);
    else if (e.code === 'EADDRNOTAVAIL') console.error(`The address ${host} is not one of this machine's.`);
    else if (e.code === 'EACCES') console.error(`The port ${port} needs privileges; choose one above 1023.`);
    else console.error(`The server cannot start: ${e.message}`);
    process.exit(1);
  }
}
