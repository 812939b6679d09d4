// The level workshop (werkstatt.html) in Debian's chromium, headless, driven by puppeteer-core
// with real mouse and key events. It draws a level with the tools (a closed polyline of walls, a
// filled box, a circle, a text), drags the start and the exit, sets two header fields, and
// checks the source the text pane then holds; the downloaded source compiles natively to the
// downloaded level file byte for byte, and the workshop's pixel indices above the status band
// are kliv-render's of that file. Undo goes back to the new level, redo forward to the same
// source. An error typed into the text pane shows at its line while the picture keeps the last
// good state. The level is flown with "Probeflug" to the exit with held keys, left with Esc,
// and "Lösbar?" finds a recording that kliv-replay completes natively; with the exit walled in
// a small budget reports no solution and the checker warns. A shared link opens the same source
// in a fresh browser profile, damaged and oversized links show their messages, and "Spielen"
// plays the level in the game's page to its finale.
//
// Usage: node workshop_test.mjs PAGE_DIR NATIVE_BUILD_DIR OUT_DIR
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync, inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [pageDir, nativeDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!outDir) {
  console.error('Usage: node workshop_test.mjs PAGE_DIR NATIVE_BUILD_DIR OUT_DIR');
  process.exit(2);
}
rmSync(outDir, { recursive: true, force: true });
const downloads = join(outDir, 'downloads');
mkdirSync(downloads, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The pixel indices of an 8-bit indexed, non-interlaced PNG (as kliv-render writes it).
function pngIndices(file) {
  const png = readFileSync(file);
  let at = 8, width = 0, height = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const out = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const v = raw[y * (width + 1) + 1 + x];
      const left = x ? out[y * width + x - 1] : 0, up = y ? out[(y - 1) * width + x] : 0;
      const corner = x && y ? out[(y - 1) * width + x - 1] : 0;
      const paeth = () => {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        return pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      };
      const predictor = [0, left, up, (left + up) >> 1, paeth()][filter];
      out[y * width + x] = (v + predictor) & 255;
    }
  }
  return { width, height, pixels: out };
}

// A data root of the native build's data with the downloaded level (and recording) in it, and
// the shipped code list with the downloaded codes.txt line added, as a maker adds it.
function dataRoot(name, files, codesLine) {
  const root = join(outDir, name);
  cpSync(join(nativeDir, 'data'), root, { recursive: true });
  for (const [file, from] of Object.entries(files)) cpSync(from, join(root, 'DAT', file));
  if (codesLine) {
    const codes = readFileSync(join(here, '../../content/codes.txt'), 'utf8').replace(/^last_level = \d+$/m, 'last_level = 24');
    writeFileSync(join(outDir, 'codes.txt'), codes + readFileSync(codesLine, 'utf8'));
    execFileSync(join(nativeDir, 'kliv-level'), ['--codes', 'compile', join(outDir, 'codes.txt'), '-o', join(root, 'DAT', 'Lev_XXX.DAT')]);
  }
  return root;
}

async function waitDownload(name, seconds = 10) {
  const file = join(downloads, name);
  for (let i = 0; i < seconds * 20; ++i) {
    if (existsSync(file) && !existsSync(file + '.crdownload')) return file;
    await sleep(50);
  }
  return null;
}

const { server, url } = await serve(pageDir);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--window-size=1500,1000'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1500, height: 1000 });
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.log(`page: ${m.text()}`); });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

  const ready = (p) => p.waitForFunction(() => typeof Werkstatt !== 'undefined' && Werkstatt.test.ready(), { timeout: 30000, polling: 50 });
  const t = (p, what, ...args) => p.evaluate((w, a) => Werkstatt.test[w](...a), what, args);
  await page.goto(url + 'werkstatt.html');
  await ready(page);
  const empty = await t(page, 'source');
  check(/^steering = 150$/m.test(empty) && !/^(LIN|FLD)/m.test(empty), 'a fresh profile opens a new level: the header alone');

  // ---- drawing with the mouse ----
  const box = await page.$eval('#ueber', (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width }; });
  const at = (x, y) => [box.x + ((x + 0.5) * box.w) / 640, box.y + ((y + 0.5) * box.w) / 640];
  const click = async (x, y) => { await page.mouse.click(...at(x, y)); await sleep(30); };
  const drag = async (x1, y1, x2, y2, halfway) => {
    await page.mouse.move(...at(x1, y1));
    await page.mouse.down();
    for (let i = 1; i <= 6; ++i) {
      await page.mouse.move(...at(x1 + ((x2 - x1) * i) / 6, y1 + ((y2 - y1) * i) / 6));
      if (i === 3 && halfway) await halfway();
    }
    await page.mouse.up();
    await sleep(30);
  };
  const tool = (name) => page.click(`[data-werkzeug="${name}"]`);
  const colour = (c) => page.click(`#farben [data-farbe="${c}"]`);

  await colour(7);
  await tool('POL');
  for (const [x, y] of [[20, 20], [620, 20], [620, 390], [20, 390], [20, 20]]) await click(x, y);
  await tool('FLD');
  await colour(4);
  await drag(250, 300, 330, 380);
  await tool('CIR');
  await colour(8);
  await drag(450, 320, 480, 320, () => page.screenshot({ path: join(outDir, 'drawing.png') }));
  await tool('TXT');
  await colour(14);
  await page.click('#opt-text', { clickCount: 3 });
  await page.keyboard.type('Hallo Welt');
  await click(100, 340);
  await tool('auswahl');
  await drag(80, 200, 60, 150);   // the start
  await drag(560, 200, 580, 150); // the exit
  const field = async (name, value) => {
    await page.click(`#kopf-${name}`, { clickCount: 3 });
    await page.keyboard.type(value);
    await page.keyboard.press('Tab');
    await sleep(30);
  };
  await field('steering', '2');
  await field('time_limit', '300');
  const drawn = await t(page, 'source');
  const expected = empty
    .replace('steering = 150', 'steering = 200').replace('start_x = 80', 'start_x = 60').replace('start_y = 200', 'start_y = 150')
    .replace('exit_x = 560', 'exit_x = 580').replace('exit_y = 200', 'exit_y = 150').replace('time_limit = 0', 'time_limit = 300') +
    '\nLIN 20,20,620,20,7\nPOL 620,390\nPOL 20,390\nEOP\nFLD 250,300,330,380,4\nCIR 450,320,30,8,0,0,100\nTXT 22,13,"Hallo Welt",14\n';
  if (!check(drawn === expected, 'the text pane holds the source of what was drawn, dragged and set')) console.log(drawn);

  await page.click('#lade-quelle');
  await page.click('#lade-datei');
  await page.click('#lade-codes');
  const codesLine = await waitDownload('codes.txt-Zeile.txt');
  check(codesLine && readFileSync(codesLine, 'utf8') === '24 = "WERKSTATT"\n', 'the codes.txt line of the level');
  const lvl = await waitDownload('LEV_024.lvl'), dat = await waitDownload('LEV_024.DAT');
  check(lvl && readFileSync(lvl, 'utf8') === drawn, 'the downloaded source is the text pane\'s');
  if (lvl && dat) {
    const compiled = join(outDir, 'native_LEV_024.DAT');
    execFileSync(join(nativeDir, 'kliv-level'), ['compile', lvl, '-o', compiled]);
    check(Buffer.compare(readFileSync(compiled), readFileSync(dat)) === 0, 'kliv-level compile of the downloaded source gives the downloaded level file, byte for byte');
    const root = dataRoot('root_drawn', { 'LEV_024.DAT': dat });
    execFileSync(join(nativeDir, 'kliv-render'), [join(root, 'DAT', 'LEV_024.DAT'), '-o', join(outDir, 'render.png')]);
    const render = pngIndices(join(outDir, 'render.png'));
    const shown = await t(page, 'screen');
    let differing = 0;
    for (let i = 0; i < 640 * 410; ++i) differing += render.pixels[i] !== shown[i] ? 1 : 0;
    check(render.width === 640 && differing === 0, `the workshop's pixel indices above y = 410 are kliv-render's (${differing} differ)`);
    check(shown.slice(640 * 412, 640 * 480).some((c) => c !== 0), 'the status band is drawn below');
  }

  // ---- undo to the new level, redo to the drawing ----
  await page.click('h1');
  let steps = 0;
  while ((await t(page, 'undoDepth')) > 0 && steps < 50) { await page.keyboard.down('Control'); await page.keyboard.press('KeyZ'); await page.keyboard.up('Control'); steps += 1; }
  check((await t(page, 'source')) === empty, `undo (Ctrl+Z, ${steps} steps) goes back to the new level`);
  while ((await t(page, 'redoDepth')) > 0 && steps < 100) { await page.keyboard.down('Control'); await page.keyboard.press('KeyY'); await page.keyboard.up('Control'); steps += 1; }
  check((await t(page, 'source')) === drawn, 'redo (Ctrl+Y) comes forward to the same source');

  // ---- an error typed into the text pane ----
  const before = await t(page, 'screen');
  await page.click('#quelle');
  await page.keyboard.down('Control'); await page.keyboard.press('End'); await page.keyboard.up('Control');
  await page.keyboard.type('LIN 1,2\n');
  const error = await t(page, 'error');
  const errorLine = drawn.split('\n').length;
  check(error && error.line === errorLine && (await t(page, 'errorText')).startsWith(`Zeile ${errorLine}:`),
    `an error typed into the text pane shows at its line (${error && error.line})`);
  check(await page.$eval('#zeilen .fehlerzeile', (e) => e.textContent).catch(() => '') === String(errorLine), 'the line number is marked');
  check(JSON.stringify(await t(page, 'screen')) === JSON.stringify(before), 'the picture keeps the last good state');
  await page.keyboard.press('Backspace');
  for (let i = 0; i < 8; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type('\n');
  check((await t(page, 'error')) === null && (await t(page, 'source')) === drawn, 'the error removed, the drawing is back in step');

  // ---- Probeflug to the exit, and back with Esc ----
  await page.click('h1');
  const flight = async (keys) => {
    await page.click('#probeflug');
    await page.waitForFunction(() => Werkstatt.test.flightText().includes('TASTE'), { timeout: 20000, polling: 50 });
    // "BEREITMACHEN... TASTE!" takes a key once its tone sweep has ended (keys before it are
    // flushed): Enter until the time bar runs.
    for (let i = 0; i < 40; ++i) {
      const bubble = await t(page, 'bubble');
      if (bubble && bubble[2] < 300) break;
      await page.keyboard.press('Enter');
      await sleep(150);
    }
    await keys();
    try {
      await page.waitForFunction(() => !Werkstatt.test.busy(), { timeout: 30000, polling: 100 });
    } catch (e) {
      await page.screenshot({ path: join(outDir, 'flight_stuck.png') });
      console.log(await t(page, 'flightText'), await page.evaluate(() => document.activeElement.id));
      throw e;
    }
    return t(page, 'flight');
  };
  const flown = await flight(async () => { await page.keyboard.down('ArrowRight'); });
  await page.keyboard.up('ArrowRight');
  check(flown && flown.outcome === 'completed', `Probeflug with the right arrow held reaches the exit (${flown && flown.outcome})`);
  check((await t(page, 'recording')) && (await t(page, 'recording')).length === flown.passes, 'the flight is kept as a recording');
  const escaped = await flight(async () => { await page.keyboard.press('ArrowUp'); await sleep(300); await page.keyboard.press('Escape'); });
  check(escaped && escaped.outcome === 'escaped' && (await t(page, 'source')) === drawn, 'Esc comes back to the workshop with nothing lost');

  // ---- Lösbar? ----
  await page.click('#loesbar');
  try {
    await page.waitForFunction(() => !Werkstatt.test.solving() && Werkstatt.test.lastSolve(), { timeout: 120000, polling: 100 });
  } catch (e) {
    console.log(await t(page, 'solverText'));
    throw e;
  }
  const solved = await t(page, 'lastSolve');
  check(solved.solved && (await t(page, 'solverText')).startsWith('Lösbar:'), `"Lösbar?" finds a solution (${solved.passes} passes, ${solved.expanded} nodes, ${Number(solved.seconds).toFixed(2)} s in the worker)`);
  writeFileSync(join(outDir, 'worker_solve.json'), JSON.stringify(solved));
  const way = solved.way || [];
  check(way.length === 2 * solved.recording.length && Math.hypot(way[way.length - 2] - 580, way[way.length - 1] - 150) < 45,
    `the solution's way is drawn: a point after each recorded pass, ending at the exit (${way.slice(-2)})`);
  await page.screenshot({ path: join(outDir, 'proven.png') });
  await page.click('#abspielen');
  await page.waitForFunction(() => Werkstatt.test.replay() && !Werkstatt.test.busy(), { timeout: 30000, polling: 100 });
  check((await t(page, 'replay')).outcome === 'completed', 'the solution replays in the page to the exit');
  await page.click('#lade-aufnahme');
  const log = await waitDownload('LEV_024.LOG');
  if (log && dat) {
    const root = dataRoot('root_solved', { 'LEV_024.DAT': dat, 'LEV_024.LOG': log }, codesLine);
    const replay = spawnSync(join(nativeDir, 'kliv-replay'), ['--data', root, '24'], { encoding: 'utf8' });
    check(replay.status === 0, `kliv-replay completes the solver's recording natively: ${replay.stdout.trim()}`);
    const native = spawnSync(join(nativeDir, 'kliv-solve'), ['--data', root, '24', '-o', join(outDir, 'native.LOG')], { encoding: 'utf8' });
    writeFileSync(join(outDir, 'native_solve.txt'), native.stdout);
    check(native.status === 0 && Buffer.compare(readFileSync(join(outDir, 'native.LOG')), readFileSync(log)) === 0,
      'kliv-solve natively chooses the same recording');
    console.log(`solver speed: worker ${Number(solved.seconds).toFixed(2)} s for ${solved.expanded} nodes; native: ${(native.stdout.match(/search: .*/) || ['?'])[0]}`);
  }

  // ---- the exit walled in ----
  await tool('FLD');
  await colour(7);
  await drag(540, 110, 620, 190);
  await page.click('#budget', { clickCount: 3 });
  await page.keyboard.type('500');
  await page.click('#loesbar');
  await page.waitForFunction(() => !Werkstatt.test.solving() && Werkstatt.test.lastSolve() && !Werkstatt.test.lastSolve().solved, { timeout: 60000, polling: 100 });
  check((await t(page, 'solverText')).startsWith('Keine Lösung innerhalb des Budgets von 500 Knoten'), 'with the exit walled in, a budget of 500 nodes reports no solution');
  check((await t(page, 'checks')).some((c) => c.warning && c.text.includes('no free path')), 'and the checker warns of no free path to the exit');
  // The same search with a large budget on a heap held small: it stops with the memory's message.
  await page.evaluate(() => Werkstatt.test.setSearchMemory(80));
  await page.click('#budget', { clickCount: 3 });
  await page.keyboard.type('1000000');
  const started = Date.now();
  await page.click('#loesbar');
  await page.waitForFunction(() => !Werkstatt.test.solving(), { timeout: 120000, polling: 100 }).catch(() => {});
  check((await t(page, 'solverText')).startsWith('Der Speicher reicht nicht'), `the memory running out is said plainly (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  await page.evaluate(() => Werkstatt.test.setSearchMemory(0));
  await page.keyboard.down('Control'); await page.click('h1'); await page.keyboard.press('KeyZ'); await page.keyboard.up('Control');
  check((await t(page, 'source')) === drawn, 'undo takes the wall away again');

  // ---- selecting what was drawn: move, colour, order, delete; comments, hints and RAW kept ----
  const annotated = drawn.replace('FLD 250,300,330,380,4', 'FLD 250,300,330,380,4   # the red block')
    .replace('EOP\n', 'EOP\n#@ via 300 150 30\nRAW "XYZ"\n');
  await page.evaluate((text) => { const q = document.getElementById('quelle'); q.value = text; q.dispatchEvent(new Event('input')); }, annotated);
  await page.click('h1');
  await sleep(900);  // the typing's undo step closes
  await tool('auswahl');
  await drag(290, 340, 300, 330);  // the filled box, grabbed inside, 10 right and 10 up
  const movedBox = await t(page, 'source');
  check(movedBox === annotated.replace('FLD 250,300,330,380,4', 'FLD 260,290,340,370,4'),
    'dragging the filled box rewrites its line only: its comment, the via hint, RAW and the rest stay');
  await colour(12);
  check((await t(page, 'source')).includes('FLD 260,290,340,370,12   # the red block'), 'a colour chosen for the selected record');
  await page.$$eval('#auswahl button', (bs) => bs.find((b) => b.textContent === 'Nach vorn').click());
  const order = (await t(page, 'source')).split('\n');
  check(order.indexOf('CIR 450,320,30,8,0,0,100') + 1 === order.indexOf('FLD 260,290,340,370,12   # the red block'),
    '"Nach vorn" moves the record after its neighbour');
  await page.click('h1');
  await page.keyboard.press('Delete');
  check(!(await t(page, 'source')).includes('FLD 260'), 'Delete removes the selected record');
  check((await t(page, 'checks')).some((c) => c.warning && c.text.includes('"XYZ"')), 'the RAW record is kept and the checker names it');
  for (let i = 0; i < 5; ++i) { await page.keyboard.down('Control'); await page.keyboard.press('KeyZ'); await page.keyboard.up('Control'); }
  check((await t(page, 'source')) === drawn, 'undo goes back through all of it');

  // ---- the other tools, each appending its record and undone again ----
  const others = [
    ['LIN', 10, () => drag(100, 60, 200, 90), 'LIN 100,60,200,90,10'],
    ['BOX', 7, () => drag(120, 240, 180, 280), 'BOX 120,240,180,280,7'],
    ['FIL', 11, () => click(300, 60), 'FIL 300,60,11,7'],
    ['PIC', 7, () => click(400, 40), null],
  ];
  for (const [name, c, act, expected] of others) {
    await tool(name);
    await colour(c);
    await act();
    const picture = name === 'PIC' ? await page.$eval('#opt-bild', (e) => e.value) : '';
    const line = expected || `PIC 400,40,"${picture}"`;
    check((await t(page, 'source')) === drawn + line + '\n' && (await t(page, 'error')) === null, `the ${name} tool appends ${line}`);
    await page.click('h1');
    await page.keyboard.down('Control'); await page.keyboard.press('KeyZ'); await page.keyboard.up('Control');
  }
  check((await t(page, 'source')) === drawn, 'and undo takes each away');

  // ---- the draft is kept in the browser ----
  await sleep(500);
  await page.reload();
  await ready(page);
  check((await t(page, 'source')) === drawn, 'after a reload the draft is back from IndexedDB');

  // ---- links ----
  await page.click('#teilen');
  await page.waitForFunction(() => document.getElementById('link').value.includes('#nummer='), { timeout: 5000 });
  const shared = await page.$eval('#link', (e) => e.value);
  const fresh = await browser.createBrowserContext();
  const other = await fresh.newPage();
  other.on('pageerror', (e) => pageErrors.push(e.message));
  await other.goto(shared);
  await ready(other);
  check((await t(other, 'source')) === drawn, `a shared link (${shared.length} characters) opened in a fresh profile shows the same source`);
  const pack = (text) => deflateRawSync(Buffer.from(text)).toString('base64url');
  await other.goto(url + 'werkstatt.html#quelle=' + pack(drawn.replace('POL 620,390', 'POL 620')));
  await other.reload();
  await ready(other);
  check((await t(other, 'error')) && (await t(other, 'errorText')).includes('Zeile'), 'a bad level in a link shows the compiler\'s message at its line');
  await other.goto(url + 'werkstatt.html#quelle=' + deflateRawSync(Buffer.alloc(2 * 1024 * 1024, 32)).toString('base64url'));
  await other.reload();
  await ready(other);
  check((await other.$eval('#ablagemeldung', (e) => e.textContent)).includes('mehr als 1 MB'), 'a link that unpacks to more than 1 MB is refused with a message');
  await other.goto(url + 'werkstatt.html#quelle=!!kaputt');
  await other.reload();
  await ready(other);
  check((await other.$eval('#ablagemeldung', (e) => e.textContent)).length > 0 && (await t(other, 'source')).includes('steering'),
    'a damaged link says so and the page goes on');

  const input = await other.$('#oeffnen');
  await input.uploadFile(lvl);
  await other.waitForFunction((text) => Werkstatt.test.source() === text, { timeout: 5000 }, drawn).catch(() => {});
  check((await t(other, 'source')) === drawn, 'a .lvl file opens from the file field');

  // A shipped level with its special behaviour's guide and its via hints, for the screenshot.
  await other.select('#mitgeliefert', 'LEV_020.lvl');
  await other.waitForFunction(() => Werkstatt.test.good() && Werkstatt.test.good().special > 0, { timeout: 10000 });
  check((await t(other, 'source')).includes('#@ via'), 'a shipped level opens with its comments and via hints');
  await other.setViewport({ width: 1500, height: 1000 });
  await other.screenshot({ path: join(outDir, 'shipped.png') });

  // ---- Spielen: the game's page on a data root of that one level ----
  const playUrl = await t(page, 'playLink');
  const game = await fresh.newPage();
  await game.setViewport({ width: 1100, height: 900 });
  await game.goto(playUrl);
  const gameText = () => game.evaluate(() => KlivPage.test.text());
  const waitGame = async (text, seconds) => {
    try {
      await game.waitForFunction((s) => KlivPage.test.ready() && KlivPage.test.text().includes(s), { timeout: seconds * 1000, polling: 50 }, text);
      return true;
    } catch {
      console.log(`the game's screen shows instead:\n${await gameText().catch(() => '?')}`);
      return false;
    }
  };
  check(await waitGame('Tastatur wird empfohlen', 30), 'the "Spielen" link opens the game\'s page');
  await game.focus('#screen');
  await game.keyboard.press('KeyT');
  await sleep(1500);
  await game.keyboard.press('Enter');  // past the intro
  check(await waitGame('Raus hier!', 60), 'its menu');
  await sleep(1000);
  await game.keyboard.press('Digit1');
  check(await waitGame('L E V E L :   0', 20), 'menu item 1 starts the level as level 0');
  // The level page and the ready prompt flush the keys pressed while they fade in: the right
  // arrow pressed again and again takes both and then steers, until the finale starts.
  let finale = false;
  for (let i = 0; i < 80 && !finale; ++i) {
    await game.keyboard.down('ArrowRight');
    await sleep(400);
    await game.keyboard.up('ArrowRight');
    finale = await game.evaluate(() => KlivPage.test.program() === 'plopp');
  }
  check(finale, 'flown to the exit, its completion runs the finale');
  await fresh.close();

  check(pageErrors.length === 0, `no page errors${pageErrors.length ? ': ' + pageErrors.join('; ') : ''}`);
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} workshop check(s) failed` : 'all workshop checks passed');
process.exit(failures ? 1 : 0);
