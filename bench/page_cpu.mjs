// The page's use of the processor, side by side with another build of it and the native window,
// in one run: the CPU time of chromium's renderer processes (and of its GPU process, where the
// compositing goes) over SECONDS at rest in the menu, and over SECONDS of level 0's replay
// (menu item 5) started again whenever it ends; the native kliv in a private X server the same.
// Same viewport (1100 x 950) and pixel ratio (1) for every page; one page at a time.
//
// Usage: node bench/page_cpu.mjs PAGE_DIR [OTHER_PAGE_DIR] [--native KLIV] [--seconds S]
// Needs puppeteer-core (tests/web/node_modules: npm install there) and, for --native, Xvfb.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '..', 'tests', 'web', 'package.json'));
const { default: puppeteer } = await import(require.resolve('puppeteer-core'));

const args = process.argv.slice(2);
const pages = [], options = { seconds: 30, native: null };
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') options.seconds = Number(args[++i]);
  else if (args[i] === '--native') options.native = resolve(args[++i]);
  else pages.push(resolve(args[i]));
}
if (!pages.length) {
  console.error('Usage: node bench/page_cpu.mjs PAGE_DIR [OTHER_PAGE_DIR] [--native KLIV] [--seconds S]');
  process.exit(2);
}

const TICK = 100;  // clock ticks a second in /proc/PID/stat (Linux's USER_HZ)
const QUESTION = ' [ Tastatur wird empfohlen! ]';
const MENU = 'Raus hier!';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// CPU seconds so far of a process.
function cpuOf(pid) {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(fields[11]) + Number(fields[12])) / TICK;
  } catch {
    return 0;
  }
}

// Chromium's processes of a kind (renderer, gpu-process), among the browser's descendants.
function processes(root, type) {
  const found = [];
  const children = (pid) => {
    try {
      return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').split(' ').filter(Boolean).map(Number);
    } catch {
      return [];
    }
  };
  const walk = (pid) => {
    for (const child of children(pid)) {
      try {
        if (readFileSync(`/proc/${child}/cmdline`, 'utf8').includes(`--type=${type}`)) found.push(child);
      } catch { /* gone */ }
      walk(child);
    }
  };
  walk(root);
  return found;
}

async function measure(browserPid, seconds) {
  const sum = (type) => processes(browserPid, type).reduce((s, pid) => s + cpuOf(pid), 0);
  const r0 = sum('renderer'), g0 = sum('gpu-process');
  await sleep(seconds * 1000);
  return { renderer: (sum('renderer') - r0) / seconds, gpu: (sum('gpu-process') - g0) / seconds };
}

async function pageFigures(dir) {
  const { server, url } = await serve(dir);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--window-size=1100,950', '--mute-audio'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 950, deviceScaleFactor: 1 });
    await page.goto(url);
    const waitText = (t, s) => page.waitForFunction((x) => window.Module && Module.calledRun && KlivPage.test.text().includes(x),
                                                    { timeout: s * 1000, polling: 100 }, t);
    await waitText(QUESTION, 60);
    await page.focus('#screen');
    await sleep(300);
    await page.keyboard.press('KeyT');
    await waitText(MENU, 60);
    await sleep(2000);
    const pid = browser.process().pid;
    const rest = await measure(pid, options.seconds);
    // The replay again whenever the menu is back.
    let looping = true;
    const loop = (async () => {
      while (looping) {
        await page.keyboard.press('Digit5');
        await page.waitForFunction((x) => !KlivPage.test.text().includes(x), { timeout: 20000, polling: 200 }, MENU).catch(() => {});
        await page.waitForFunction((x) => KlivPage.test.text().includes(x), { timeout: 120000, polling: 200 }, MENU).catch(() => {});
        await sleep(300);
      }
    })();
    await sleep(3000);
    const replay = await measure(pid, options.seconds);
    looping = false;
    await loop.catch(() => {});
    return { rest, replay };
  } finally {
    await browser.close();
    server.close();
  }
}

// The native window in a private X server, driven by a script of its own.
async function nativeFigures(kliv) {
  const work = mkdtempSync(join(tmpdir(), 'kliv-cpu-'));
  // The menu is up well within the first 25 s; the measurement at rest lies in the long wait.
  const lines = [`wait-text "${QUESTION}" 30`, 'wait 0.3', 'press T', `wait-text "${MENU}" 60`,
                 `wait ${options.seconds + 30}`];
  for (let i = 0; i < 40; ++i) lines.push('press 5', 'wait 2', `wait-text "${MENU}" 120`, 'wait 0.3');
  lines.push('quit');
  writeFileSync(join(work, 'cpu.txt'), lines.join('\n') + '\n');
  writeFileSync(join(work, 'kliv.cfg'), 'pause-on-focus-loss = no\n');
  const x = spawn('Xvfb', [':97', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  await sleep(1000);
  const env = { ...process.env, DISPLAY: ':97', SDL_AUDIODRIVER: 'dummy', XDG_CONFIG_HOME: join(work, 'config') };
  const game = spawn(kliv, ['--script', join(work, 'cpu.txt'), '--config', join(work, 'kliv.cfg'), '--mute'],
                     { env, cwd: dirname(kliv), stdio: 'ignore' });
  try {
    await sleep(25000);  // the question, the intro, the menu
    const c0 = cpuOf(game.pid);
    await sleep(options.seconds * 1000);
    const rest = (cpuOf(game.pid) - c0) / options.seconds;
    await sleep(35000);  // the rest of the wait, and the first replay under way
    const c1 = cpuOf(game.pid);
    await sleep(options.seconds * 1000);
    const replay = (cpuOf(game.pid) - c1) / options.seconds;
    return { rest: { renderer: rest, gpu: 0 }, replay: { renderer: replay, gpu: 0 } };
  } finally {
    game.kill();
    x.kill();
    rmSync(work, { recursive: true, force: true });
  }
}

const percent = (v) => `${(v * 100).toFixed(1)} %`.padStart(8);
console.log(`CPU of a core, over ${options.seconds} s each; page: chromium's renderer (GPU process)`);
console.log(`${'what'.padEnd(40)} ${'menu at rest'.padStart(20)} ${'replay of level 0'.padStart(20)}`);
for (const dir of pages) {
  const f = await pageFigures(dir);
  console.log(`${dir.padEnd(40)} ${percent(f.rest.renderer)} (${percent(f.rest.gpu)}) ${percent(f.replay.renderer)} (${percent(f.replay.gpu)})`);
}
if (options.native) {
  const f = await nativeFigures(options.native);
  console.log(`${'native window ' + options.native}`.padEnd(40) + ` ${percent(f.rest.renderer)}${' '.repeat(11)} ${percent(f.replay.renderer)}`);
}
