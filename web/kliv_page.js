'use strict';
// The page around the kliv module: it owns the canvas, the keyboard and gamepad, the sound and
// the pause, and the module's browser backend (host/web_page.cpp) calls the methods of
// KlivPage. The test hooks at the end are how the page's tests read the game.
const KlivPage = (() => {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const muteButton = document.getElementById('mute');
  const statusLine = document.getElementById('status');

  // Event flags as web_page.cpp reads them.
  const IS_KEY = 1, DOWN = 2, NUM_LOCK = 4, CTRL = 8, ALT = 16, KEYS_LOST = 32;
  const events = [];
  let image = null;
  let aspect = 4 / 3;
  let pausedByKey = false;
  let pageFocused = true;
  let hidden = document.hidden;
  let audio = null;
  let muted = false;
  let amplitude = 1 / 3;  // the window's: two thirds of the volume, which starts at a half
  let ended = false;
  let lastPad = -1;

  // ---- picture ----
  // The frame at 1x, and the same repeated by whole factors: the sharp scaling repeats every
  // pixel to just above the shown size and only then smooths down to it, so every stroke keeps
  // its width, as the window's sharp scaling does.
  const source = document.createElement('canvas');
  const sourceContext = source.getContext('2d', { alpha: false });
  const prescaled = document.createElement('canvas');
  const prescaledContext = prescaled.getContext('2d', { alpha: false });

  function render() {
    if (!image) return;
    const px = Math.max(1, Math.ceil(canvas.width / source.width));
    const py = Math.max(1, Math.ceil(canvas.height / source.height));
    if (prescaled.width !== source.width * px || prescaled.height !== source.height * py) {
      prescaled.width = source.width * px;
      prescaled.height = source.height * py;
    }
    prescaledContext.imageSmoothingEnabled = false;
    prescaledContext.drawImage(source, 0, 0, prescaled.width, prescaled.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(prescaled, 0, 0, canvas.width, canvas.height);
  }

  // The canvas at the frame's aspect in the stage, its backing store in device pixels.
  function fit() {
    const box = stage.getBoundingClientRect();
    let width = box.width, height = width / aspect;
    if (height > box.height) { height = box.height; width = height * aspect; }
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(height) + 'px';
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.floor(width * ratio));
    canvas.height = Math.max(1, Math.floor(height * ratio));
    render();
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  function showFrame(rgba, width, height, frameAspect) {
    if (source.width !== width || source.height !== height || !image) {
      source.width = width;
      source.height = height;
      image = sourceContext.createImageData(width, height);
    }
    image.data.set(rgba);
    sourceContext.putImageData(image, 0, 0);
    if (frameAspect !== aspect) {
      aspect = frameAspect;
      fit();
    } else {
      render();
    }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // ---- sound: the speaker's square waves, once the player has touched the page ----
  function startAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function playTone(inSeconds, seconds, frequency) {
    if (!audio || muted || audio.state !== 'running' || frequency <= 0 || seconds <= 0) return;
    const start = audio.currentTime + Math.max(0, inSeconds), end = start + seconds, ramp = 0.002;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    // Short ramps against clicks.
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(amplitude, start + ramp);
    gain.gain.setValueAtTime(amplitude, Math.max(start + ramp, end - ramp));
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(end + 0.01);
  }
  function setSound(on, volume) {
    amplitude = (volume * 2) / 3;
    setMuted(on);
  }
  function setMuted(on) {
    muted = on;
    muteButton.textContent = muted ? 'Ton an' : 'Ton aus';
  }

  // ---- keyboard: only while the canvas has the focus ----
  // Keys that stay the browser's: reloading, closing, the developer tools.
  function browsersKey(e) {
    if (e.metaKey || e.code === 'F5' || e.code === 'F12') return true;
    return e.ctrlKey && !e.getModifierState('AltGraph') && ['KeyR', 'KeyW', 'KeyT', 'KeyN', 'KeyL', 'KeyQ'].includes(e.code);
  }
  // The page's own keys, which the game never sees.
  function pagesKey(e) {
    const altGr = e.getModifierState('AltGraph');
    if (e.code === 'F11' || (e.altKey && !altGr && (e.code === 'Enter' || e.code === 'NumpadEnter'))) return toggleFullscreen;
    if (e.ctrlKey && !e.altKey && e.code === 'KeyU') return () => setMuted(!muted);
    if (e.code === 'Pause') return () => { pausedByKey = !pausedByKey; };
    return null;
  }
  function keyEvent(e, down) {
    if (browsersKey(e)) return;
    e.preventDefault();  // no scrolling on arrows or Space, no browser shortcuts
    if (down) startAudio();
    const own = pagesKey(e);
    if (own) { if (down && !e.repeat) own(); return; }
    const altGr = e.getModifierState('AltGraph');
    let flags = IS_KEY;
    if (down) flags |= DOWN;
    if (e.getModifierState('NumLock')) flags |= NUM_LOCK;
    if (e.ctrlKey && !altGr) flags |= CTRL;
    if (e.altKey && !altGr) flags |= ALT;
    const text = down && [...e.key].length === 1 ? e.key : '';
    events.push({ flags, code: e.code, text });
  }
  canvas.addEventListener('keydown', (e) => keyEvent(e, true));
  canvas.addEventListener('keyup', (e) => keyEvent(e, false));
  // Keys let go while the canvas had no focus never told us.
  canvas.addEventListener('blur', () => events.push({ flags: KEYS_LOST }));
  canvas.addEventListener('pointerdown', () => { startAudio(); canvas.focus(); });

  window.addEventListener('blur', () => { pageFocused = false; });
  window.addEventListener('focus', () => { pageFocused = true; });
  document.addEventListener('visibilitychange', () => { hidden = document.hidden; });

  document.getElementById('fullscreen').addEventListener('click', () => { startAudio(); toggleFullscreen(); });
  muteButton.addEventListener('click', () => { startAudio(); setMuted(!muted); canvas.focus(); });

  // ---- gamepad: the one touched last, in the standard mapping ----
  // [x, y, d-pad bits, button bits] of that pad, or null without one.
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

  // One display frame, or a short while when the browser shows none (a hidden tab).
  function nextFrame() {
    return new Promise((resolve) => {
      let done = false;
      const finish = () => { if (!done) { done = true; resolve(); } };
      requestAnimationFrame(finish);
      setTimeout(finish, 50);
    });
  }

  function programEnded(status) {
    ended = true;
    statusLine.textContent = 'Das Spiel ist beendet (' + status + '). Neu laden, um wieder zu spielen.';
  }

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    arguments: new URLSearchParams(location.search).getAll('arg'),
    onRuntimeInitialized: () => { statusLine.textContent = 'Läuft'; canvas.focus(); },
  };
  fit();

  const hooks = {
    // The running program's shadow text, row by row.
    text: () => Module.UTF8ToString(Module._kliv_test_text()),
    // The program running: "kliv", or "plopp" in the finale.
    program: () => Module.UTF8ToString(Module._kliv_test_program()),
    // Joystick A's axis counts, [x, y].
    stick: () => [Module._kliv_test_stick(0), Module._kliv_test_stick(1)],
    // The per-pass CSV trace of a level flown from its recording, of the page's data or of a
    // data root the test put into the page's files.
    trace: (level, root = '/data') => {
      const path = Module._malloc(root.length * 4 + 1);
      Module.stringToUTF8(root, path, root.length * 4 + 1);
      const csv = Module.UTF8ToString(Module._kliv_test_trace(level, path));
      Module._free(path);
      return csv;
    },
    // Puts a file (bytes given as base64) into the page's files, its folders made on the way.
    putFile: (path, base64) => {
      const parts = path.split('/').filter(Boolean);
      for (let i = 1; i < parts.length; ++i) {
        const dir = '/' + parts.slice(0, i).join('/');
        if (!Module.FS.analyzePath(dir).exists) Module.FS.mkdir(dir);
      }
      Module.FS.writeFile(path, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
    },
    // Game-loop passes per second, as the native benchmark measures them.
    passRate: (level, seconds) => Module._kliv_test_pass_rate(level, seconds),
    // The picture as shown at 1x: width, height and the RGBA bytes.
    frame: () => (image ? { width: image.width, height: image.height, rgba: Array.from(image.data) } : null),
    ready: () => !!(Module.calledRun),
    ended: () => ended,
    paused: () => pausedByKey || hidden || !pageFocused,
  };

  return {
    showFrame, playTone, setSound, takeEvent: () => events.shift(), clearEvents: () => { events.length = 0; }, gamepad,
    paused: hooks.paused, nextFrame, programEnded, test: hooks,
  };
})();
