// The page's last build step: the service worker with its cache named by the build (a hash of
// every file it caches) and their list, and every file precompressed beside itself (.gz, and .br
// where node offers brotli) for the page's server. Files already packed and not changed since
// are left as they are.
//
// Usage: node pack_page.mjs PAGE_DIR SERVICE_WORKER_TEMPLATE
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import zlib from 'node:zlib';

const [dir, template] = process.argv.slice(2);
if (!template) {
  console.error('Usage: node pack_page.mjs PAGE_DIR SERVICE_WORKER_TEMPLATE');
  process.exit(2);
}
const packed = (f) => f.endsWith('.gz') || f.endsWith('.br');
const files = readdirSync(dir).filter((f) => !packed(f) && f !== 'sw.js' && statSync(join(dir, f)).isFile()).sort();

const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(dir, f)));
const build = hash.digest('hex').slice(0, 16);
const worker = readFileSync(template, 'utf8').replace('@BUILD@', build)
  .replace('@FILES@', JSON.stringify(['./', ...files]));
const workerFile = join(dir, 'sw.js');
if (!existsSync(workerFile) || readFileSync(workerFile, 'utf8') !== worker) writeFileSync(workerFile, worker);

const brotli = typeof zlib.brotliCompressSync === 'function';
for (const f of [...files, 'sw.js']) {
  const path = join(dir, f);
  const changed = statSync(path).mtimeMs;
  const stale = (out) => !existsSync(out) || statSync(out).mtimeMs < changed;
  if (!stale(path + '.gz') && (!brotli || !stale(path + '.br'))) continue;
  const body = readFileSync(path);
  writeFileSync(path + '.gz', zlib.gzipSync(body, { level: 9 }));
  if (brotli) {
    writeFileSync(path + '.br', zlib.brotliCompressSync(body, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }));
  }
}
console.log(`The page's build ${build}: ${files.length} files packed${brotli ? ' (gzip, brotli)' : ' (gzip)'}.`);
