// What the page's tests share: waiting for the screen's text, the frame log, and fingers on a
// touch screen (real touch events through the browser's input, several at once).
export const QUESTION = ' [ Tastatur wird empfohlen! ]';
export const INTRO = "  ,, DIE KLEINE SEIFENBLASE AUF IHRER ABENTEUERLICHEN SUCHE NACH IHRER MUTTER ''";
export const MENU = '[6]························Raus hier!';
export const levelPage = (n) => `       L E V E L :   ${n}`;

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function screenText(page) {
  return page.evaluate(() => (KlivPage.test.ready() ? KlivPage.test.text() : '')).catch(() => '?');
}

// True once the running program's screen shows the text; false (after printing the screen)
// when it does not within the time.
export async function waitText(page, text, seconds, quiet = false) {
  try {
    await page.waitForFunction((t) => KlivPage.test.ready() && KlivPage.test.text().includes(t),
      { timeout: seconds * 1000, polling: 50 }, text);
    return true;
  } catch {
    if (!quiet) console.log(`waiting for ${JSON.stringify(text)}, the screen shows instead:\n${await screenText(page)}`);
    return false;
  }
}

// A page in a browser context of its own: its own localStorage, so that what another page kept
// (progress, mute) does not change what it sees. Closing the page closes the context.
export async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => { context.close().catch(() => {}); });
  return page;
}

// The page believes it has the focus even while another page of the browser is in front.
export async function keepFocused(page) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  return cdp;
}

// The frame log's lines as [seconds, inFlight, x, y, whole].
export async function frameLog(page) {
  const text = await page.evaluate(() => KlivPage.test.frameLog());
  return text.split('\n').filter(Boolean).map((l) => l.split(' ').map(Number));
}

// The presented pictures in flight, and those of them without the whole bubble.
export function inFlight(lines) {
  const flying = lines.filter((f) => f[1] === 1);
  const broken = flying.filter((f) => f[4] === 0);
  const seconds = flying.length ? flying[flying.length - 1][0] - flying[0][0] : 0;
  return { flying, broken, seconds };
}

// Fingers on the page's touch screen: each down() puts one more on the centre of an element and
// keeps it there until up(); the browser gets each finger's change as a touch event of its own.
export class Fingers {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.points = new Map();
    this.next = 1;
  }

  static async on(page) {
    return new Fingers(page, await page.target().createCDPSession());
  }

  async centre(selector) {
    return this.page.$eval(selector, (el) => {
      const r = el.getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    });
  }

  async send(type, point) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [point] });
  }

  async downAt(x, y) {
    const id = this.next++;
    this.points.set(id, { x, y, id, radiusX: 4, radiusY: 4, force: 1 });
    await this.send('touchStart', this.points.get(id));
    return id;
  }

  async down(selector) {
    const [x, y] = await this.centre(selector);
    return this.downAt(x, y);
  }

  async moveTo(id, x, y) {
    Object.assign(this.points.get(id), { x, y });
    await this.send('touchMove', this.points.get(id));
  }

  // The finger lifts; the others stay where they are.
  async up(id) {
    const point = this.points.get(id);
    this.points.delete(id);
    await this.send('touchEnd', point);
  }

  async tap(selector, ms = 80) {
    const id = await this.down(selector);
    await sleep(ms);
    await this.up(id);
  }

  async swipe(x, y1, y2) {
    const id = await this.downAt(x, y1);
    for (let i = 1; i <= 10; ++i) {
      await this.moveTo(id, x, y1 + ((y2 - y1) * i) / 10);
      await sleep(16);
    }
    await this.up(id);
  }
}

export const control = (code) => `#touch [data-code="${code}"]`;
