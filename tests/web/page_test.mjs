// The page in a real browser: Debian's chromium, headless, driven by puppeteer-core. It answers
// the start-up question with a real key press, waits through the intro to the menu, compares the
// menu's unscaled picture pixel for pixel with the headless build's shot of the same moment,
// replays level 0 from the menu and waits for the menu again, and checks that every shipped
// recording, and every recording of the specials' fixture levels, flies to the same per-pass
// trace in the page as in the native kliv-replay, the trace its pin names (trace_pins.txt beside
// the recordings). A second
// page starts at the finale: plopp must run in the page and hand back to kliv's intro. A third
// answers the question with J and calibrates a stand-in gamepad. Meanwhile two more pages fly
// steered in the window test's arena with their frame logs: every picture presented in flight
// shows the whole bubble, as it does during the replay, and without the whole-picture rule some
// do not. Then the phone (phone.mjs), the ways out of dead ends (dead_ends.mjs) and the page
// offline.
//
// Usage: node page_test.mjs PAGE_DIR NATIVE_BUILD_DIR OUT_DIR
// OUT_DIR gets the page's screenshots (menu.png, play.png, plopp.png, phone_portrait.png,
// phone_landscape.png, steered.png), the reference shot and the traces.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';
import { colourAid } from './colour_aid.mjs';
import { deadEnds, offline } from './dead_ends.mjs';
import { frameLog, inFlight, keepFocused } from './page_tools.mjs';
import { phoneCodeEntry, phoneFlight } from './phone.mjs';
import { steeredFlight } from './steered_flight.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [pageDir, nativeDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!outDir) {
  console.error('Usage: node page_test.mjs PAGE_DIR NATIVE_BUILD_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const QUESTION = ' [ Tastatur wird empfohlen! ]';
const INTRO = "  ,, DIE KLEINE SEIFENBLASE AUF IHRER ABENTEUERLICHEN SUCHE NACH IHRER MUTTER ''";
const MENU = '[6]························Raus hier!';
const REPLAY_ITEM = '[5]························Lösung des Level ansehen';
const LEVEL_PAGE = '       L E V E L :   0';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

const { server, url } = await serve(pageDir);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--window-size=1100,950'],
});
try {
  // The steered flights run beside everything else: they take their time in real time.
  const arena = join(nativeDir, 'test-runs', 'steered-frames', 'DAT', 'LEV_000.DAT');
  const STEER_SECONDS = 60;
  const steered = steeredFlight(browser, url, arena, { seconds: STEER_SECONDS, wholePictureRule: true,
                                                      screenshot: join(outDir, 'steered.png') });
  const withoutRule = steeredFlight(browser, url, arena, { seconds: 20, wholePictureRule: false });

  // Every page believes it has the focus: several run at once, and a page out of focus pauses.
  const page = await browser.newPage();
  await keepFocused(page);
  await page.evaluateOnNewDocument(() => { window.klivTestFrameLog = true; });
  await page.setViewport({ width: 1100, height: 950 });
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') console.log(`page: ${m.text()}`); });
  await page.goto(url);

  const screenText = () => page.evaluate(() => KlivPage.test.text());
  const waitText = async (text, seconds) => {
    try {
      await page.waitForFunction((t) => KlivPage.test.ready() && KlivPage.test.text().includes(t), { timeout: seconds * 1000, polling: 50 }, text);
      return true;
    } catch {
      console.log(`the screen shows instead:\n${await screenText().catch(() => '?')}`);
      return false;
    }
  };

  check(await waitText(QUESTION, 60), 'the start-up question');
  await page.focus('#screen');
  await new Promise((r) => setTimeout(r, 300));
  await page.keyboard.press('KeyT');
  check(await waitText(INTRO, 30), 'the intro after T');
  check(await waitText(MENU, 60), 'the main menu');
  await new Promise((r) => setTimeout(r, 1000));
  await page.screenshot({ path: join(outDir, 'menu.png') });

  // The same moment headless: the picture must be the same, pixel for pixel.
  execFileSync(join(nativeDir, 'kliv'), ['--headless', '--script', join(here, 'menu_shot.txt')], { cwd: outDir });
  const reference = readFileSync(join(outDir, 'reference_menu.png'), { encoding: 'base64' });
  const comparison = await page.evaluate(async (png) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const c = canvas.getContext('2d');
    c.drawImage(bitmap, 0, 0);
    window.referencePicture = { width: bitmap.width, height: bitmap.height, rgba: c.getImageData(0, 0, bitmap.width, bitmap.height).data };
    window.differingFromReference = () => {
      const want = window.referencePicture, shown = KlivPage.test.frame();
      if (!shown || shown.width !== want.width || shown.height !== want.height)
        return { size: `${shown && shown.width}x${shown && shown.height} instead of ${want.width}x${want.height}` };
      let differing = 0;
      for (let i = 0; i < want.rgba.length; i += 4)
        if (want.rgba[i] !== shown.rgba[i] || want.rgba[i + 1] !== shown.rgba[i + 1] || want.rgba[i + 2] !== shown.rgba[i + 2]) differing += 1;
      return { differing, pixels: want.rgba.length / 4 };
    };
    return window.differingFromReference();
  }, reference);
  check(comparison.differing === 0,
        `the menu's picture equals the headless shot (${comparison.size || `${comparison.differing} of ${comparison.pixels} pixels differ`})`);

  // The page loses the focus: the pause sign covers part of the picture, and the picture is the
  // game's own again when the focus is back.
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await new Promise((r) => setTimeout(r, 500));
  const whilePaused = await page.evaluate(() => window.differingFromReference());
  check(whilePaused.differing > 0, `the pause sign shows while the page is out of focus (${whilePaused.differing} pixels)`);
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await page.focus('#screen');
  await new Promise((r) => setTimeout(r, 500));
  const afterPause = await page.evaluate(() => window.differingFromReference());
  check(afterPause.differing === 0, 'the menu is back whole after the pause');
  // The button under the picture opens the options screen over it; Esc closes it.
  await page.click('#options');
  await new Promise((r) => setTimeout(r, 500));
  const withOptions = await page.evaluate(() => window.differingFromReference());
  await page.focus('#screen');
  await page.keyboard.press('Escape');
  await new Promise((r) => setTimeout(r, 500));
  const afterOptions = await page.evaluate(() => window.differingFromReference());
  check(withOptions.differing > 10000 && afterOptions.differing === 0,
        `the page's "Optionen" opens the options screen over the picture (${withOptions.differing} pixels) and Esc closes it`);
  await new Promise((r) => setTimeout(r, 500));

  // Item 5: level 0 from its recording, back to the menu at its end.
  await page.keyboard.press('Digit5');
  check(await waitText(LEVEL_PAGE, 20), 'the replay of level 0 starts');
  check(await waitText('Effektivität: ', 30), 'the level is in play');
  await new Promise((r) => setTimeout(r, 700));
  await page.screenshot({ path: join(outDir, 'play.png') });
  check(await waitText(MENU, 120) && (await screenText()).includes(REPLAY_ITEM), 'the replay ends back at the menu');
  const replay = inFlight(await frameLog(page));
  // Level 0's recording flies straight to the exit: about a second and a half.
  check(replay.flying.length > 20 * replay.seconds && replay.seconds > 1 && replay.broken.length === 0,
        `every picture presented during the replay shows the whole bubble (${replay.broken.length} of ` +
        `${replay.flying.length} in ${replay.seconds.toFixed(1)} s of flight without)`);

  // Every shipped recording, and those of the fixture levels of the special behaviours (whose
  // data root the test puts into the page's files): the page's trace equals the native one, byte
  // for byte, so the page's maths flies exactly as the native one, and its SHA-256 is the one
  // pinned in the source tree, so that both fly as the recording was pinned.
  const pinnedHashes = (pinsFile) => new Map(readFileSync(join(here, '..', '..', pinsFile), 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#')).map((line) => line.split(' '))
    .map(([recording, , , hash]) => [recording, hash]));
  const compareTraces = async (nativeRoot, pageRoot, name, pinsFile) => {
    const pins = pinnedHashes(pinsFile);
    const levels = readdirSync(join(nativeRoot, 'DAT')).map((f) => /^LEV_(\d+)\.LOG$/.exec(f)).filter(Boolean)
      .map((m) => Number(m[1]));
    check(levels.length > 0, `${name}: recordings found (${levels.join(', ')})`);
    for (const level of levels) {
      const nativeTrace = join(outDir, `trace_${name}_native_${level}.csv`);
      execFileSync(join(nativeDir, 'kliv-replay'), ['--data', nativeRoot, String(level), '--trace', nativeTrace]);
      const webTrace = await page.evaluate((l, root) => KlivPage.test.trace(l, root), level, pageRoot);
      writeFileSync(join(outDir, `trace_${name}_web_${level}.csv`), webTrace);
      check(webTrace.length > 0 && webTrace === readFileSync(nativeTrace, 'utf8'),
            `${name} level ${level}: the page's trace equals the native one (${webTrace.split('\n').length - 1} lines)`);
      const recording = `LEV_${String(level).padStart(3, '0')}.LOG`;
      const hash = createHash('sha256').update(webTrace).digest('hex');
      check(hash === pins.get(recording), `${name} level ${level}: the trace is the one ${pinsFile} pins (${hash})`);
    }
  };
  await compareTraces(join(nativeDir, 'data'), '/data', 'shipped', 'content/recordings/trace_pins.txt');
  const specials = join(nativeDir, 'test-runs', 'specials');
  for (const folder of ['DAT', 'PICS'])
    for (const file of readdirSync(join(specials, folder)))
      await page.evaluate((path, bytes) => KlivPage.test.putFile(path, bytes), `/specials/${folder}/${file}`,
                          readFileSync(join(specials, folder, file), { encoding: 'base64' }));
  await compareTraces(specials, '/specials', 'specials', 'tests/specials/recordings/trace_pins.txt');
  // The flights above went through the direct invokes (web/direct_invokes.js), the replay from
  // the menu with every hand-over to the browser unwinding and rewinding through them.
  const direct = await page.evaluate(() => KlivPage.test.directInvokes());
  check(direct !== null && direct.stackSaveUnwrapped && ['invoke_vi', 'invoke_vii'].every((n) => direct.replaced.includes(n)),
        `calls that may throw reach their callee directly (${direct ? direct.replaced.length : 0} invokes, ` +
        `stackSave ${direct && direct.stackSaveUnwrapped ? '' : 'not '}unwrapped)`);
  // Keys on the canvas are the game's: arrows, PageDown and Space scroll nothing, though the
  // page is taller than the window now.
  await page.setViewport({ width: 1100, height: 500 });
  await page.focus('#screen');
  for (const key of ['ArrowDown', 'PageDown', 'Space']) await page.keyboard.press(key);
  await new Promise((r) => setTimeout(r, 200));
  const scroll = await page.evaluate(() => [window.scrollY, document.documentElement.scrollHeight - window.innerHeight]);
  check(scroll[0] === 0 && scroll[1] > 0, `arrows, PageDown and Space do not scroll the page (scrolled ${scroll[0]} of ${scroll[1]})`);

  // The finale in a page of its own: plopp runs in kliv's place and kliv's intro follows.
  const finale = await browser.newPage();
  await keepFocused(finale);
  await finale.setViewport({ width: 1100, height: 950 });
  finale.on('pageerror', (e) => pageErrors.push(e.message));
  await finale.goto(`${url}?arg=--test-finale`);
  const program = () => finale.evaluate(() => KlivPage.test.ready() && KlivPage.test.program());
  await finale.waitForFunction(() => KlivPage.test.ready() && KlivPage.test.program() === 'plopp', { timeout: 30000, polling: 50 })
    .catch(() => {});
  check(await program() === 'plopp', 'the finale starts plopp in the page');
  await finale.focus('#screen');
  await new Promise((r) => setTimeout(r, 3000));
  await finale.screenshot({ path: join(outDir, 'plopp.png') });
  await finale.keyboard.press('Space');
  await new Promise((r) => setTimeout(r, 5000));
  await finale.keyboard.press('Space');
  try {
    await finale.waitForFunction(() => KlivPage.test.program() === 'kliv' && KlivPage.test.text().includes('DIE KLEINE SEIFENBLASE'),
                                 { timeout: 60000, polling: 50 });
    check(true, "plopp ends and kliv's intro follows");
  } catch {
    check(false, `plopp ends and kliv's intro follows (${await program()} runs)`);
  }
  await finale.close();

  // A gamepad (the browser's Gamepad API, played by a stand-in the page cannot tell from a real
  // one): answered with J, the calibration reads its stick at each side and its first button.
  const pad = await browser.newPage();
  await keepFocused(pad);
  pad.on('pageerror', (e) => pageErrors.push(e.message));
  await pad.evaluateOnNewDocument(() => {
    window.standInPad = { index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                          buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    navigator.getGamepads = () => [window.standInPad];
  });
  await pad.goto(url);
  const padText = (text, seconds) => pad.waitForFunction((t) => KlivPage.test.ready() && KlivPage.test.text().includes(t),
    { timeout: seconds * 1000, polling: 50 }, text).then(() => true, () => false);
  const sticks = [];
  const hold = async (x, y) => {
    await pad.evaluate((ax, ay) => { window.standInPad.axes[0] = ax; window.standInPad.axes[1] = ay; }, x, y);
    await new Promise((r) => setTimeout(r, 300));
    sticks.push((await pad.evaluate(() => KlivPage.test.stick())).join(' '));
    await pad.evaluate(() => { window.standInPad.buttons[0].pressed = true; });
    await new Promise((r) => setTimeout(r, 150));
    await pad.evaluate(() => { window.standInPad.buttons[0].pressed = false; });
  };
  let calibrated = await padText(QUESTION, 30);
  await pad.focus('#screen');
  await pad.keyboard.press('KeyJ');
  for (const [side, x, y] of [['LINKS', -1, 0], ['RECHTS', 1, 0], ['OBEN', 0, -1], ['UNTEN', 0, 1], ['MITTE', 0, 0]]) {
    calibrated = calibrated && await padText(` Bewegen Sie den Joystick ${side === 'MITTE' ? 'zur' : 'nach'} ${side}`, 20);
    if (calibrated) await hold(x, y);
  }
  check(calibrated && await padText(MENU, 60), 'a gamepad calibrates as the joystick, and the menu follows');
  // The stick's sides are the game port's ends, its rest the centre.
  check(sticks.join(', ') === '1 100, 200 100, 100 1, 100 200, 100 100',
        `the stick reads as the game port's counts (${sticks.join(', ')})`);
  await pad.close();

  // A phone, upright and on its side; the code entry by its keyboard; the ways out of dead
  // ends; the page offline.
  // The two flights by touch one after the other: their fingers follow the bubble, which wants
  // a quick page.
  await Promise.all([
    phoneFlight(browser, url, 'Pixel 5', join(outDir, 'phone_portrait.png'), check),
    (async () => {
      await phoneCodeEntry(browser, url, 'Pixel 5', check);
      await deadEnds(browser, url, pageDir, check);
      await offline(browser, pageDir, check);
      await colourAid(browser, url, check);
    })(),
  ]);
  await phoneFlight(browser, url, 'Pixel 5 landscape', join(outDir, 'phone_landscape.png'), check);

  const flight = await steered;
  // At least ten pictures a second: so many even on two busy cores.
  check(!flight.why && flight.seconds > STEER_SECONDS - 5 && flight.flying.length > 10 * flight.seconds && flight.broken.length === 0,
        `${STEER_SECONDS} s of steered flight: every presented picture shows the whole bubble ` +
        `(${flight.why || `${flight.broken.length} of ${flight.flying.length} in ${flight.seconds.toFixed(1)} s without, ${flight.pushes} pushes`})`);
  for (const f of flight.broken.slice(0, 10)) console.log(`  at ${f[0]} s, the bubble drawn at (${f[2]}, ${f[3]})`);
  const loose = await withoutRule;
  check(!loose.why && loose.flying.length > 10 * loose.seconds && loose.broken.length > 0,
        `without the whole-picture rule some pictures in flight lack the bubble (${loose.why || `${loose.broken.length} of ${loose.flying.length}`})`);

  check(pageErrors.length === 0, `no script errors on the page${pageErrors.length ? `: ${pageErrors.join('; ')}` : ''}`);
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} check(s) failed` : 'The page passed.');
process.exit(failures ? 1 : 0);
