// Level 0 flown by touch alone, on a phone's screen: the start-up question answered, the menu's
// new game chosen, the level's pages passed and the bubble steered to the exit by fingers on the
// page's keypad, led by where the presented pictures show the bubble (the frame log).
import { Fingers, control, frameLog, levelPage, MENU, QUESTION, sleep, waitText } from './page_tools.mjs';

// The way through level 0: down beside the fragile box, well clear of it, along the floor under
// the hanging wall and the deadly ball, to the exit.
const WAYPOINTS = [[40, 300], [200, 370], [380, 374], [520, 374], [585, 356]];
const DIRECTIONS = { '-1,-1': 'Numpad7', '0,-1': 'Numpad8', '1,-1': 'Numpad9', '-1,0': 'Numpad4', '1,0': 'Numpad6',
                     '-1,1': 'Numpad1', '0,1': 'Numpad2', '1,1': 'Numpad3' };

// Where the bubble is and how fast it goes (pixels a second), from the last pictures in flight.
function motion(lines) {
  // Out of flight (the exit reached, the bubble burst), nothing steers: the game waits for the
  // keys to be let go.
  if (!lines.length || lines[lines.length - 1][1] !== 1) return null;
  const flying = lines.filter((l) => l[1] === 1);
  if (flying.length < 4) return null;
  const a = flying[flying.length - 4], b = flying[flying.length - 1];
  const dt = b[0] - a[0];
  if (dt <= 0) return null;
  return { x: b[2], y: b[3], vx: (b[2] - a[2]) / dt, vy: (b[3] - a[3]) / dt, t: b[0] };
}

// One axis: push towards a speed that shrinks near the target.
function push(distance, speed) {
  const wanted = Math.max(-45, Math.min(45, distance * 0.8));
  if (speed < wanted - 12) return 1;
  if (speed > wanted + 12) return -1;
  return 0;
}

export async function flyLevel0ByTouch(page, seconds = 60) {
  const fingers = await Fingers.on(page);
  const steps = [];
  const step = (ok, what) => { steps.push(`${ok ? 'ok' : 'FAILED'}: ${what}`); return ok; };
  if (!step(await waitText(page, QUESTION, 60), 'the start-up question')) return { ok: false, steps };
  await sleep(300);
  await fingers.tap(control('KeyT'));
  if (!step(await waitText(page, MENU, 60), 'the menu after T')) return { ok: false, steps };
  await sleep(300);
  await fingers.tap(control('Digit1'));
  if (!step(await waitText(page, levelPage(0), 10), 'level 0 after 1')) return { ok: false, steps };
  await sleep(2500);
  await fingers.tap(control('Enter'));
  if (!step(await waitText(page, 'BEREITMACHEN...', 10), 'the ready prompt after Enter')) return { ok: false, steps };
  await sleep(500);
  await fingers.tap(control('Enter'));

  let held = null, finger = null, waypoint = 0;
  const end = Date.now() + seconds * 1000;
  let reached = false;
  let attempts = 1, flew = false;
  while (Date.now() < end) {
    const text = await page.evaluate(() => KlivPage.test.text());
    if (text.includes(levelPage(1))) { reached = true; break; }
    const lines = await frameLog(page);
    // A burst bubble starts again at the ready prompt, from the start: so does the way.
    const flying = lines.length > 0 && lines[lines.length - 1][1] === 1;
    if (flying) flew = true;
    if (flew && !flying && text.includes('BEREITMACHEN...')) {
      flew = false;
      if (finger !== null) await fingers.up(finger);
      finger = held = null;
      await sleep(500);
      await fingers.tap(control('Enter'));
      await sleep(500);
      waypoint = 0;
      ++attempts;
      continue;
    }
    const m = motion(lines);
    let wanted = null;
    if (m) {
      const [tx, ty] = WAYPOINTS[waypoint];
      if (waypoint < WAYPOINTS.length - 1 && Math.hypot(tx - m.x, ty - m.y) < 25) ++waypoint;
      const dx = push(tx - m.x, m.vx), dy = push(ty - m.y, m.vy);
      wanted = DIRECTIONS[`${dx},${dy}`] || null;
    }
    if (wanted !== held) {
      if (finger !== null) await fingers.up(finger);
      finger = wanted ? await fingers.down(control(wanted)) : null;
      held = wanted;
    }
    await sleep(40);
  }
  if (finger !== null) await fingers.up(finger);
  if (!reached) reached = await waitText(page, levelPage(1), 5, true);
  step(reached, `level 0 flown to the exit (attempt ${attempts}, waypoint ${waypoint + 1} of ${WAYPOINTS.length} reached)`);
  return { ok: reached, steps };
}
