// Steered flight in the page, checked from the presented pictures: with the page's frame log on,
// the menu's new game goes into the window test's arena level (nothing bursts the bubble, the
// exit cannot be reached), and real key events steer it at random, a new direction about every
// second. Every picture presented in flight must show the whole bubble; with the whole-picture
// rule turned off, some must not.
import { readFileSync } from 'node:fs';
import { inFlight, frameLog, freshPage, keepFocused, MENU, QUESTION, sleep, waitText } from './page_tools.mjs';

const DIRECTIONS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown'];
const BRAKE = 'KeyS';

// A small deterministic generator: the same steering every run.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

export async function steeredFlight(browser, url, arenaFile, { seconds, wholePictureRule, screenshot }) {
  const page = await freshPage(browser);
  await keepFocused(page);
  // Small: the picture at its own size, so that the flight costs the browser little.
  await page.setViewport({ width: 700, height: 560 });
  await page.evaluateOnNewDocument((rule) => {
    window.klivTestFrameLog = true;
    window.klivTestWholePictureRule = rule;
  }, wholePictureRule);
  await page.goto(url);
  const fail = (why) => ({ why, flying: [], broken: [], seconds: 0 });
  try {
    if (!await waitText(page, QUESTION, 60)) return fail('no start-up question');
    await page.focus('#screen');
    await sleep(300);
    await page.keyboard.press('KeyT');
    if (!await waitText(page, MENU, 60)) return fail('no menu');
    // The arena in place of level 0 (the page's files only; the next load has its own again).
    await page.evaluate((bytes) => KlivPage.test.putFile('/data/DAT/LEV_000.DAT', bytes), readFileSync(arenaFile, 'base64'));
    await sleep(300);
    await page.keyboard.press('Digit1');
    if (!await waitText(page, 'L E V E L :', 10)) return fail('no level page');
    await sleep(2500);  // the level name fades in first and flushes the keys then
    await page.keyboard.press('Enter');
    if (!await waitText(page, 'BEREITMACHEN...', 10)) return fail('no ready prompt');
    await sleep(500);
    await page.keyboard.press('Enter');
    const next = random(20261224);
    const end = Date.now() + seconds * 1000;
    let pushes = 0;
    while (Date.now() < end) {
      const key = next() < 0.1 ? BRAKE : DIRECTIONS[Math.floor(next() * DIRECTIONS.length)];
      await page.keyboard.down(key);
      await sleep(50 + next() * 250);
      await page.keyboard.up(key);
      ++pushes;
      await sleep(500 + next() * 600);
    }
    if (screenshot) await page.screenshot({ path: screenshot });
    return { ...inFlight(await frameLog(page)), pushes };
  } finally {
    await page.close();
  }
}
