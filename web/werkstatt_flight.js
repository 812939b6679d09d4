'use strict';
// The workshop's side of the browser backend (host/web_page.cpp calls the methods of KlivPage):
// during a test flight the game shows its frames on the flight canvas, takes the keys pressed
// there and the gamepad, and plays its tones. Esc is the game's own: it leaves the level, and
// the flight ends.
const KlivPage = (() => {
  const canvas = document.getElementById('flugbild');
  const context = canvas.getContext('2d', { alpha: false });
  const IS_KEY = 1, DOWN = 2, NUM_LOCK = 4, CTRL = 8, ALT = 16, KEYS_LOST = 32;
  const events = [];
  let image = null;
  let audio = null;
  let muted = false;
  let amplitude = 1 / 3;
  let lastPad = -1;
  let flying = false;

  function showFrame(rgba, width, height) {
    if (!image || image.width !== width || image.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
    }
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
  }

  function startAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function playTone(inSeconds, seconds, frequency) {
    if (!audio || muted || audio.state !== 'running' || frequency <= 0 || seconds <= 0) return;
    playSquareTone(audio, inSeconds, seconds, frequency, amplitude);
  }
  function setSound(on, volume) {
    muted = on;
    amplitude = (volume * 2) / 3;
  }

  function keyEvent(e, down) {
    if (!flying || e.metaKey || e.code === 'F5' || e.code === 'F12') return;
    e.preventDefault();
    if (down) startAudio();
    const altGr = e.getModifierState('AltGraph');
    let flags = IS_KEY;
    if (down) flags |= DOWN;
    if (e.getModifierState('NumLock')) flags |= NUM_LOCK;
    if (e.ctrlKey && !altGr) flags |= CTRL;
    if (e.altKey && !altGr) flags |= ALT;
    const text = down && [...e.key].length === 1 ? e.key : '';
    events.push({ flags, code: e.code, text });
    if (eventWaker) eventWaker();
  }
  canvas.addEventListener('keydown', (e) => keyEvent(e, true));
  canvas.addEventListener('keyup', (e) => keyEvent(e, false));
  canvas.addEventListener('blur', () => events.push({ flags: KEYS_LOST }));
  canvas.addEventListener('pointerdown', () => { startAudio(); canvas.focus(); });

  function gamepad() {
    const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter((p) => p && p.connected) : [];
    if (pads.length === 0) return null;
    const active = (p) => p.buttons.some((b) => b.pressed) || p.axes.slice(0, 2).some((a) => Math.abs(a) > 0.3);
    const touched = pads.find(active);
    if (touched) lastPad = touched.index;
    const pad = pads.find((p) => p.index === lastPad) || pads[0];
    const pressed = (i) => pad.buttons[i] && pad.buttons[i].pressed;
    const axis = (i) => Math.max(-32768, Math.min(32767, Math.round((pad.axes[i] || 0) * 32767)));
    return [axis(0), axis(1),
            (pressed(14) ? 1 : 0) | (pressed(15) ? 2 : 0) | (pressed(12) ? 4 : 0) | (pressed(13) ? 8 : 0),
            (pressed(0) ? 1 : 0) | (pressed(1) ? 2 : 0)];
  }
  const padConnected = () => !!(navigator.getGamepads && [...navigator.getGamepads()].some((p) => p && p.connected));

  function nextFrame() {
    return new Promise((resolve) => {
      let done = false;
      const finish = () => { if (!done) { done = true; resolve(); } };
      requestAnimationFrame(finish);
      setTimeout(finish, 50);
    });
  }

  // The backend's pacer asks whether the display showed a frame since the last picture (one
  // asked for 50 ms ago counts, for a page the browser does not draw), and a resting flight
  // sleeps until a key or its time.
  let frameSeen = false, frameRequest = 0, frameAskedAt = 0;
  function frameDue() {
    if (frameRequest && performance.now() - frameAskedAt > 50) {
      cancelAnimationFrame(frameRequest);
      frameRequest = 0;
      frameSeen = true;
    }
    if (!frameRequest) {
      frameAskedAt = performance.now();
      frameRequest = requestAnimationFrame(() => { frameRequest = 0; frameSeen = true; });
    }
    return frameSeen;
  }
  let eventWaker = null;
  function nextEvent(ms) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => { eventWaker = null; resolve(false); }, ms);
      eventWaker = () => { clearTimeout(timer); eventWaker = null; resolve(true); };
    });
  }
  const resumed = () => (document.hidden
    ? new Promise((resolve) => document.addEventListener('visibilitychange', resolve, { once: true }))
    : Promise.resolve());

  return {
    showFrame, playTone, setSound, gamepad, nextFrame, padConnected, frameDue, nextEvent, resumed,
    frameTaken: () => { frameSeen = false; },
    // The workshop's flights keep nothing and scale as drawn.
    setScaling: () => {}, readStored: () => null, writeStored: () => {},
    takeEvent: () => events.shift(),
    clearEvents: () => { events.length = 0; },
    // A flight stands still while its tab is hidden, as the game's page does.
    paused: () => document.hidden,
    begin: () => { flying = true; events.length = 0; startAudio(); canvas.focus(); },
    end: () => { flying = false; events.length = 0; },
  };
})();
