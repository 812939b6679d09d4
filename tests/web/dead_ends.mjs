// The page never leaves the player stuck: a failed load says why and what to do, a game that
// ended starts again without a reload, a bad or a non-applicable option in the address shows the
// program's own line, the mute button's choice survives a reload, and after a first load the
// page loads and plays with its server gone.
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { INTRO, freshPage, keepFocused, MENU, QUESTION, sleep, waitText } from './page_tools.mjs';

const noticeOf = (page) => page.$eval('#notice', (el) => (el.hidden ? '' : el.textContent)).catch(() => '');
async function waitNotice(page, seconds) {
  await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: seconds * 1000, polling: 100 })
    .catch(() => {});
  return noticeOf(page);
}

export async function deadEnds(browser, url, pageDir, check) {
  const page = await freshPage(browser);
  await keepFocused(page);
  try {
    // Loading from a file: the message says to serve the folder, and how.
    await page.goto(pathToFileURL(join(pageDir, 'index.html')).href);
    const fromFile = await waitNotice(page, 10);
    check(fromFile.includes('Webserver') && fromFile.includes('bash web.sh'), `a page opened from a file says to serve it: "${fromFile.slice(0, 90)}…"`);

    // A page whose data is missing on the server.
    const partial = mkdtempSync(join(tmpdir(), 'kliv-page-'));
    cpSync(pageDir, partial, { recursive: true, filter: (f) => !f.includes('kliv.data') });
    const broken = await serve(partial);
    try {
      await page.goto(broken.url);
      const missing = await waitNotice(page, 20);
      check(missing.includes('konnte nicht geladen werden') && missing.includes('kliv.data'), `a failed load says so: "${missing.slice(0, 120)}…"`);
    } finally {
      broken.server.close();
      rmSync(partial, { recursive: true, force: true });
    }

    // Bad options and options that mean nothing in a page: the program's line, a way out.
    for (const [args, line] of [['arg=--speed&arg=fast', "option --speed: 'fast' is not"],
                                ['arg=--headless', 'option --headless does not apply in the page'],
                                ['arg=--no-such-option', '--no-such-option']]) {
      await page.goto(`${url}?${args}`);
      const shown = await waitNotice(page, 20);
      check(shown.includes(line) && shown.includes('Ohne Optionen starten'), `?${args} shows the program's line: "${shown.slice(0, 160)}"`);
    }

    // --scaling in the address: integer shows the frame's own pixels unsmoothed, sharp the frame
    // drawn at whole multiples and smoothed down by the browser.
    for (const [mode, rendering, multiple] of [['integer', 'pixelated', false], ['sharp', 'auto', true]]) {
      await page.goto(`${url}?arg=--scaling&arg=${mode}`);
      await waitText(page, QUESTION, 30);
      await sleep(300);
      const shown = await page.evaluate(() => {
        const c = document.getElementById('screen'), f = KlivPage.test.frame();
        const r = c.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
        return { rendering: c.style.imageRendering, width: c.width, height: c.height, fw: f.width, fh: f.height,
                 sw: Math.floor(r.width * ratio), sh: Math.floor(r.height * ratio) };
      });
      const fx = shown.width / shown.fw, fy = shown.height / shown.fh;
      // Sharp: the smallest whole multiples that reach the shown size, so the browser only shrinks.
      const whole = Number.isInteger(fx) && Number.isInteger(fy);
      check(shown.rendering === rendering && whole &&
            (multiple ? shown.width >= shown.sw && shown.height >= shown.sh && (fx > 1 || fy > 1) : fx === 1 && fy === 1),
            `--scaling ${mode}: the canvas ${shown.width}x${shown.height} for the frame ${shown.fw}x${shown.fh} shown at ` +
            `${shown.sw}x${shown.sh}, image-rendering ${shown.rendering}`);
    }

    // The game ends (Esc in the menu); "Neu starten" starts it again, from its start-up question.
    await page.goto(url);
    let ok = await waitText(page, QUESTION, 30);
    await page.focus('#screen');
    await sleep(300);
    await page.keyboard.press('KeyT');
    ok = ok && await waitText(page, MENU, 60);
    await sleep(300);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => KlivPage.test.ended(), { timeout: 20000, polling: 100 }).catch(() => {});
    const button = await page.$eval('#restart', (el) => !el.hidden);
    await page.click('#restart');
    const again = await waitText(page, QUESTION, 20);
    await sleep(300);  // the question flushes the keys pressed before it
    await page.keyboard.press('KeyT');
    check(ok && button && again && await waitText(page, INTRO, 30), 'the game that ended starts again with "Neu starten", without a reload');

    // The focus given to the page outside the game's area pauses the game; back in the picture,
    // it goes on.
    await page.click('#keys');
    await sleep(200);
    const awayPaused = await page.evaluate(() => KlivPage.test.paused());
    await page.click('#screen');
    await sleep(200);
    const backPaused = await page.evaluate(() => KlivPage.test.paused());
    check(awayPaused && !backPaused, `a click below the picture pauses, one into it goes on (${awayPaused}, ${backPaused})`);

    // Mute: the button's choice comes back after a reload.
    const label = () => page.$eval('#mute', (el) => el.textContent);
    const before = await label();
    await page.click('#mute');
    await page.reload();
    await waitText(page, QUESTION, 30);
    const after = await label();
    await page.click('#mute');  // back as it was, for the other pages
    check(before === 'Ton aus' && after === 'Ton an', `mute survives a reload (the button said "${before}", after the reload "${after}")`);
  } finally {
    await page.close();
  }
}

// A server of its own, stopped after the first load: the page comes from its service worker's
// cache and plays.
export async function offline(browser, pageDir, check) {
  const { server, url } = await serve(pageDir);
  const page = await freshPage(browser);
  await keepFocused(page);
  try {
    await page.goto(url);
    await waitText(page, QUESTION, 30);
    const controlled = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 50 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 100));
      return !!navigator.serviceWorker.controller;
    });
    await new Promise((done) => { server.close(done); server.closeAllConnections(); });
    await page.reload();
    let ok = await waitText(page, QUESTION, 30);
    await page.focus('#screen');
    await sleep(300);
    await page.keyboard.press('KeyT');
    ok = ok && await waitText(page, INTRO, 30);
    check(controlled && ok, `offline: with the server stopped the page loads again and plays (service worker ${controlled ? 'in control' : 'missing'})`);
  } finally {
    await page.close();
    server.close();
  }
}
