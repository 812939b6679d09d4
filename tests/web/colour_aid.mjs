// The colour aid in the page: the host's marks over the presented picture while a level is in
// play, asked for in the address, and none without it. Counted in the presented frame itself:
// the aid rings the bubble in its own yellow, a colour the game's palette of play does not have.
import { freshPage, keepFocused, MENU, QUESTION, sleep, waitText } from './page_tools.mjs';

const AID_YELLOW = [255, 224, 0];

async function yellowInPlay(browser, url, query) {
  const page = await freshPage(browser);
  await keepFocused(page);
  try {
    await page.goto(`${url}${query}`);
    if (!await waitText(page, QUESTION, 30)) return -1;
    await page.focus('#screen');
    await sleep(300);
    await page.keyboard.press('KeyT');
    if (!await waitText(page, MENU, 60)) return -2;
    await sleep(1000);  // the menu takes keys once its bubble is drawn
    await page.keyboard.press('Digit5');  // level 0 from its recording
    if (!await waitText(page, 'Effektivität: ', 30)) return -3;
    // The replay's flight starts after the ready prompt: the most marks seen over its first
    // seconds, a picture every tenth of a second.
    let most = 0;
    for (let i = 0; i < 40; ++i) {
      const n = await page.evaluate(([r, g, b]) => {
        const f = KlivPage.test.frame();
        let count = 0;
        for (let j = 0; j < f.rgba.length; j += 4) count += f.rgba[j] === r && f.rgba[j + 1] === g && f.rgba[j + 2] === b;
        return count;
      }, AID_YELLOW);
      most = Math.max(most, n);
      await sleep(100);
    }
    return most;
  } finally {
    await page.close();
  }
}

export async function colourAid(browser, url, check) {
  const withAid = await yellowInPlay(browser, url, '?arg=--colour-aid');
  const without = await yellowInPlay(browser, url, '');
  check(withAid > 40 && without === 0,
        `the colour aid marks the picture in play with ?arg=--colour-aid (${withAid} ring pixels) and not without (${without})`);
}
