// Game-loop passes per second in the page against the native build, in one run: the page's hook
// and the native benchmark BM_GameLoopPasses fly level 0 from its recording the same way (from a
// snapshot where the game loop begins to the outcome, again and again, no pacing).
//
// Usage: node pass_rate.mjs PAGE_DIR NATIVE_BUILD_DIR [SECONDS]
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';

const [pageDir, nativeDir] = process.argv.slice(2, 4).map((p) => resolve(p));
const seconds = Number(process.argv[4] || 3);
if (!nativeDir) {
  console.error('Usage: node pass_rate.mjs PAGE_DIR NATIVE_BUILD_DIR [SECONDS]');
  process.exit(2);
}

const native = JSON.parse(execFileSync(join(nativeDir, 'bench', 'kliv_bench'),
  ['--benchmark_filter=BM_GameLoopPasses$', `--benchmark_min_time=${seconds}`, '--benchmark_format=json'],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })).benchmarks[0]['passes/s'];

const { server, url } = await serve(pageDir);
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-dev-shm-usage'] });
let web = 0;
try {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => KlivPage.test.ready(), { timeout: 30000 });
  web = await page.evaluate((s) => KlivPage.test.passRate(0, s), seconds);
} finally {
  await browser.close();
  server.close();
}
const chromium = execFileSync(process.env.CHROMIUM || '/usr/bin/chromium', ['--version'],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
const millions = (v) => (v / 1e6).toFixed(2);
console.log('game-loop passes per second, level 0 from its recording, no pacing:');
console.log(`  native  ${millions(native)} million`);
console.log(`  page    ${millions(web)} million (${chromium})`);
console.log(`  the page runs at ${(100 * web / native).toFixed(0)} % of the native speed`);
