// The page on a phone, by touch alone: the picture fills the screen's smaller side, a swipe on it
// scrolls nothing, level 0 is flown to its exit by fingers on the page's controls, a held
// direction stays the game's key while another finger taps, and a level code goes in through
// the phone's own keyboard (the page's text field).
import { KnownDevices } from 'puppeteer-core';
import { control, Fingers, freshPage, keepFocused, levelPage, MENU, QUESTION, sleep, waitText } from './page_tools.mjs';
import { flyLevel0ByTouch } from './touch_flight.mjs';

// Set-1 codes of the keypad's 6 and the digit 1, as the game's steering reads them.
const PAD6 = 0x4d;

async function phonePage(browser, url, device) {
  const page = await freshPage(browser);
  await keepFocused(page);
  await page.emulate(KnownDevices[device]);
  await page.evaluateOnNewDocument(() => { window.klivTestFrameLog = true; });
  await page.goto(url);
  return page;
}

// One orientation: the layout, the swipe, and the flight. check(ok, what) reports.
export async function phoneFlight(browser, url, device, screenshot, check) {
  const page = await phonePage(browser, url, device);
  try {
    await waitText(page, QUESTION, 60);
    await sleep(500);
    await page.screenshot({ path: screenshot });
    const layout = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      const touch = document.getElementById('touch');
      return { w: r.width, h: r.height, vw: window.innerWidth, vh: window.innerHeight,
               overlay: getComputedStyle(touch).display !== 'none',
               touchAction: getComputedStyle(document.getElementById('stage')).touchAction };
    });
    const smaller = Math.min(layout.vw, layout.vh);
    const covered = (layout.vw < layout.vh ? layout.w : layout.h) / smaller;
    check(layout.overlay && covered >= 0.9 && layout.touchAction === 'none',
          `${device}: the touch controls show, the picture covers ${(covered * 100).toFixed(0)} % of the screen's smaller side ` +
          `(${Math.round(layout.w)}x${Math.round(layout.h)} on ${layout.vw}x${layout.vh}), touch-action ${layout.touchAction}`);

    // A swipe on the picture moves nothing, though the page could scroll; one below it does.
    await page.evaluate(() => { document.body.style.paddingBottom = '3000px'; });
    const fingers = await Fingers.on(page);
    const box = await page.$eval('#screen', (el) => { const r = el.getBoundingClientRect(); return [r.x + r.width / 2, r.y, r.height]; });
    await fingers.swipe(box[0], box[1] + box[2] * 0.8, box[1] + box[2] * 0.1);
    await sleep(300);
    const onPicture = await page.evaluate(() => window.scrollY);
    const bar = await page.$eval('#status', (el) => { const r = el.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
    await fingers.swipe(bar[0], bar[1], Math.max(5, bar[1] - 300));
    await sleep(500);
    const below = await page.evaluate(() => window.scrollY);
    await page.evaluate(() => { window.scrollTo(0, 0); document.body.style.paddingBottom = ''; });
    check(onPicture === 0 && below > 0, `${device}: a swipe on the picture scrolls nothing (${onPicture} px; below it ${below} px)`);

    await page.bringToFront();  // drawn at the display's frames, not behind another page
    const flight = await flyLevel0ByTouch(page, 60);
    check(flight.ok, `${device}: level 0 flown to the exit by touch alone (${flight.steps.join('; ')})`);
    if (!flight.ok) return;
    // The completion is kept in the page's store: after a reload the menu offers its level.
    const kept = await page.evaluate(() => localStorage.getItem('kliv.progress'));
    await page.reload();
    let ok = await waitText(page, QUESTION, 60);
    await sleep(300);
    await fingers.tap(control('KeyT'));
    ok = ok && await waitText(page, "Letzter Levelkode: 'BALLONFAHRT'", 60);
    check(ok && /level = 1/.test(kept || ''), `${device}: the completed level is kept in the page's store and offered after a reload (${JSON.stringify(kept)})`);
  } finally {
    await page.close();
  }
}

// The code entry through the text field, and a held direction that outlasts another finger's tap.
export async function phoneCodeEntry(browser, url, device, check) {
  const page = await phonePage(browser, url, device);
  try {
    const fingers = await Fingers.on(page);
    let ok = await waitText(page, QUESTION, 60);
    await sleep(300);
    await fingers.tap(control('KeyT'));
    ok = ok && await waitText(page, MENU, 60);
    await sleep(300);
    const held = await fingers.down(control('Numpad6'));
    await sleep(150);
    await fingers.tap(control('Digit4'));
    await sleep(150);
    const latest = await page.evaluate(() => KlivPage.test.latestScan());
    await fingers.up(held);
    check(latest === PAD6, `${device}: a direction held while another finger taps stays the game's latest key (${latest})`);
    await sleep(300);
    await fingers.tap(control('Digit2'));
    ok = ok && await waitText(page, 'Geben Sie bitte den Levelkode ein!', 10);
    await fingers.tap('#type');
    await sleep(200);
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    // The phone's keyboard types into the focused field.
    await page.keyboard.type('ballonfahrt', { delay: 60 });
    await page.keyboard.press('Enter');
    check(ok && focused === 'code' && await waitText(page, levelPage(1), 10),
          `${device}: the level code typed into the page's text field starts level 1 (focus on ${focused})`);
  } finally {
    await page.close();
  }
}
