'use strict';
// The page around the kliv module: it owns the canvas, the keyboard, the touch controls and the
// gamepad, the sound, the pause and the player's stored choices, and the module's browser backend
// (host/web_page.cpp) calls the methods of KlivPage. It also loads the module, with a progress
// bar and a message when loading fails. The test hooks at the end are how the page's tests read
// the game.
const KlivPage = (() => {
  const stage = document.getElementById('stage');
  const gameArea = document.getElementById('game');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const muteButton = document.getElementById('mute');
  const statusLine = document.getElementById('status');
  const progress = document.getElementById('progress');
  const notice = document.getElementById('notice');
  const restartButton = document.getElementById('restart');
  const codeField = document.getElementById('code');

  // Event flags as web_page.cpp reads them.
  const IS_KEY = 1, DOWN = 2, NUM_LOCK = 4, CTRL = 8, ALT = 16, KEYS_LOST = 32, REPEAT = 64;
  const events = [];
  let image = null;
  let aspect = 4 / 3;
  let scaling = 'sharp';
  let pausedByKey = false;
  let pageFocused = true;
  let focusAway = false;  // the focus went to the page outside the game's area
  let hidden = document.hidden;
  let audio = null;
  let muted = false;
  let volume = 0.5;
  let running = false;
  let ended = false;
  let lastPad = -1;
  let padUsed = false;
  const stderrLines = [];

  // ---- the player's stored choices (localStorage, where the browser keeps one) ----
  function readStored(name) {
    try { return window.localStorage.getItem('kliv.' + name); } catch { return null; }
  }
  function writeStored(name, value) {
    try { window.localStorage.setItem('kliv.' + name, value); } catch { /* the browser keeps nothing */ }
  }

  // ---- wakers: the module sleeps on a promise until one of these calls it ----
  const wakers = { frame: [], event: [], resume: [], restart: [] };
  function wake(kind) {
    const list = wakers[kind];
    wakers[kind] = [];
    for (const w of list) w();
  }
  const paused = () => pausedByKey || hidden || !pageFocused || focusAway;
  function pauseChanged() {
    if (!paused()) wake('resume');
    else wake('event');  // a resting game goes to its pause at once
  }

  // ---- picture ----
  // The frame at 1x, drawn once at the sharp scaling's whole multiples into the canvas (every
  // pixel repeated, no smoothing), and that canvas shown at its size by the browser, which
  // smooths it down: so every stroke keeps its width, as in the window's sharp scaling. The
  // integer scaling shows whole multiples of the lines unsmoothed, the smooth one the frame itself.
  const source = document.createElement('canvas');
  const sourceContext = source.getContext('2d', { alpha: false });
  let shownWidth = 1, shownHeight = 1;  // the picture's size on the screen in device pixels
  const MAX_SIDE = 8192;

  function prescale() {
    if (scaling !== 'sharp' || !window.Module || !Module._kliv_page_prescale) return [1, 1];
    const packed = Module._kliv_page_prescale(source.width, source.height, shownWidth, shownHeight, MAX_SIDE);
    return [Math.floor(packed / 4096), packed % 4096];
  }

  function render() {
    if (!image) return;
    const [px, py] = scaling === 'integer' ? [1, 1] : prescale();
    if (canvas.width !== source.width * px || canvas.height !== source.height * py) {
      canvas.width = source.width * px;
      canvas.height = source.height * py;
    }
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  // The picture at the frame's aspect in the stage; in the integer scaling every line the same
  // whole number of device pixels.
  function fit() {
    const box = stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    let width = box.width, height = width / aspect;
    if (height > box.height) { height = box.height; width = height * aspect; }
    if (scaling === 'integer' && image) {
      const lines = Math.floor((height * ratio) / source.height);
      if (lines >= 1) { height = (lines * source.height) / ratio; width = height * aspect; }
    }
    canvas.style.width = Math.floor(width) + 'px';
    canvas.style.height = Math.floor(height) + 'px';
    canvas.style.imageRendering = scaling === 'integer' ? 'pixelated' : 'auto';
    shownWidth = Math.max(1, Math.floor(width * ratio));
    shownHeight = Math.max(1, Math.floor(height * ratio));
    render();
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  function showFrame(rgba, width, height, frameAspect) {
    if (source.width !== width || source.height !== height || !image) {
      source.width = width;
      source.height = height;
      image = sourceContext.createImageData(width, height);
      image.data.set(rgba);
      sourceContext.putImageData(image, 0, 0);
      aspect = frameAspect;
      fit();
      return;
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

  function setScaling(name) {
    scaling = ['integer', 'sharp', 'smooth'].includes(name) ? name : 'sharp';
    fit();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (gameArea.requestFullscreen) gameArea.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // ---- display frames: one requested at a time, and only while the module waits for one ----
  // A page the browser does not draw (behind another in its window) gets no frames: a frame
  // asked for 50 ms ago counts as shown then.
  let frameSeen = false;
  let frameRequest = 0, frameAskedAt = 0;
  function requestFrame() {
    if (frameRequest) return;
    frameAskedAt = performance.now();
    frameRequest = requestAnimationFrame(() => {
      frameRequest = 0;
      frameSeen = true;
      wake('frame');
    });
  }
  function frameDue() {
    if (frameRequest && performance.now() - frameAskedAt > 50) {
      cancelAnimationFrame(frameRequest);
      frameRequest = 0;
      frameSeen = true;
    }
    requestFrame();
    return frameSeen;
  }
  function frameTaken() { frameSeen = false; }
  // One display frame, or a short while when the browser shows none (a hidden tab); the timer
  // goes when the frame comes first.
  function nextFrame() {
    return new Promise((resolve) => {
      let timer = 0;
      const done = () => { clearTimeout(timer); resolve(); };
      requestFrame();
      wakers.frame.push(done);
      timer = setTimeout(() => {
        wakers.frame = wakers.frame.filter((w) => w !== done);
        resolve();
      }, 50);
    });
  }
  // The next thing the player does (true), or ms (false), whichever comes first.
  function nextEvent(ms) {
    return new Promise((resolve) => {
      let timer = 0;
      const done = () => { clearTimeout(timer); resolve(true); };
      wakers.event.push(done);
      timer = setTimeout(() => {
        wakers.event = wakers.event.filter((w) => w !== done);
        resolve(false);
      }, ms);
    });
  }
  // Sleeps, with no timer and no frames, until the game may go on.
  function resumed() {
    return paused() ? new Promise((resolve) => wakers.resume.push(resolve)) : Promise.resolve();
  }

  // ---- sound: the speaker's square waves, once the player has touched the page ----
  function startAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function playTone(inSeconds, seconds, frequency) {
    if (!audio || muted || audio.state !== 'running' || frequency <= 0 || seconds <= 0) return;
    playSquareTone(audio, inSeconds, seconds, frequency, (volume * 2) / 3);  // the window's: two thirds of the volume
  }
  function setSound(on, level) {
    volume = level;
    showMuted(on);
  }
  function showMuted(on) {
    muted = on;
    muteButton.textContent = muted ? 'Ton an' : 'Ton aus';
  }
  // The player's choice: kept for the next visit.
  function setMuted(on) {
    showMuted(on);
    writeStored('mute', on ? '1' : '0');
  }

  // ---- keyboard: only while the game's area has the focus ----
  function queue(e) {
    events.push(e);
    wake('event');
  }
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
    if (e.code === 'Pause') return () => { pausedByKey = !pausedByKey; pauseChanged(); };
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
    if (down && e.repeat) flags |= REPEAT;  // a typematic repeat gives way to a newer press
    if (e.getModifierState('NumLock')) flags |= NUM_LOCK;
    if (e.ctrlKey && !altGr) flags |= CTRL;
    if (e.altKey && !altGr) flags |= ALT;
    const text = down && [...e.key].length === 1 ? e.key : '';
    queue({ flags, code: e.code, text });
  }
  canvas.addEventListener('keydown', (e) => keyEvent(e, true));
  canvas.addEventListener('keyup', (e) => keyEvent(e, false));
  // The keys that scroll a page never do while the game runs, wherever the focus is.
  const SCROLLING = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', 'Space'];
  window.addEventListener('keydown', (e) => {
    if (running && SCROLLING.includes(e.code) && !(e.target instanceof HTMLInputElement)) e.preventDefault();
  });

  // The game's area is the picture and the touch controls: a focus that leaves it pauses, as
  // the window's lost focus does; back in it, the game goes on.
  const inGameArea = (node) => !!node && gameArea.contains(node);
  canvas.addEventListener('blur', (e) => {
    // Keys let go while the canvas had no focus never tell us.
    queue({ flags: KEYS_LOST });
    if (!inGameArea(e.relatedTarget)) { focusAway = true; pauseChanged(); }
  });
  canvas.addEventListener('focus', () => { focusAway = false; pauseChanged(); });
  codeField.addEventListener('focus', () => { focusAway = false; pauseChanged(); });
  codeField.addEventListener('blur', (e) => {
    if (!inGameArea(e.relatedTarget)) { focusAway = true; pauseChanged(); }
  });
  canvas.addEventListener('pointerdown', () => { startAudio(); canvas.focus(); });

  window.addEventListener('blur', () => { pageFocused = false; pauseChanged(); });
  window.addEventListener('focus', () => { pageFocused = true; pauseChanged(); });
  document.addEventListener('visibilitychange', () => { hidden = document.hidden; pauseChanged(); });

  document.getElementById('fullscreen').addEventListener('click', () => { startAudio(); toggleFullscreen(); });
  muteButton.addEventListener('click', () => { startAudio(); setMuted(!muted); canvas.focus(); });
  // The options screen is the game's host's, over the picture: the button is its key, F1.
  document.getElementById('options').addEventListener('click', () => {
    startAudio();
    canvas.focus();
    queue({ flags: IS_KEY | DOWN, code: 'F1', text: '' });
    queue({ flags: IS_KEY, code: 'F1', text: '' });
  });

  // ---- touch: the keypad, burst, Esc and the keys the game waits for, over or beside the picture ----
  // A control presses its key while a finger is on it: each finger is its own, so steering goes
  // on while another finger taps. The controls take no focus from the game.
  function press(code, text, down) {
    queue({ flags: IS_KEY | (down ? DOWN : 0), code, text: down ? text : '' });
  }
  // The controls held down, the last pressed last: when a tap on another ends, the one still held
  // goes down again, as a held key repeats on a keyboard, so the game's latest key is the
  // steering again.
  const held = [];
  for (const control of document.querySelectorAll('#touch [data-code]')) {
    const code = control.dataset.code, text = control.dataset.text || '';
    const fingers = new Set();
    const up = (e) => {
      if (!fingers.delete(e.pointerId)) return;
      if (fingers.size > 0) return;
      control.classList.remove('held');
      press(code, text, false);
      held.splice(held.indexOf(control), 1);
      if (held.length) {
        const still = held[held.length - 1];
        press(still.dataset.code, still.dataset.text || '', true);
      }
    };
    control.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      startAudio();
      if (fingers.size === 0) { control.classList.add('held'); held.push(control); press(code, text, true); }
      fingers.add(e.pointerId);
      control.setPointerCapture(e.pointerId);
      if (document.activeElement !== codeField) canvas.focus({ preventScroll: true });
    });
    control.addEventListener('pointerup', up);
    control.addEventListener('pointercancel', up);
    control.addEventListener('contextmenu', (e) => e.preventDefault());
  }
  // Code entry through the phone's own keyboard: each letter typed goes to the game as its key.
  document.getElementById('type').addEventListener('pointerdown', (e) => {
    e.preventDefault();
    codeField.value = '';
    codeField.focus({ preventScroll: true });
  });
  codeField.addEventListener('beforeinput', (e) => {
    if (e.inputType === 'deleteContentBackward') { press('Backspace', '', true); press('Backspace', '', false); }
    if (e.inputType === 'insertLineBreak') { press('Enter', '', true); press('Enter', '', false); }
  });
  codeField.addEventListener('input', () => {
    for (const c of codeField.value) {
      const upper = c.toUpperCase();
      const code = upper >= 'A' && upper <= 'Z' ? 'Key' + upper : upper >= '0' && upper <= '9' ? 'Digit' + upper : null;
      if (!code) continue;
      press(code, c, true);
      press(code, '', false);
    }
    codeField.value = '';
  });
  codeField.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') { e.preventDefault(); press('Enter', '', true); press('Enter', '', false); }
  });

  // The controls show on a touch screen (a coarse pointer, or the first touch), not on a
  // desktop and not while a gamepad plays.
  function showTouch(on) {
    document.body.classList.toggle('touch', on);
    fit();
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouch(true);
  window.addEventListener('touchstart', () => { if (!document.body.classList.contains('touch')) showTouch(true); },
                          { passive: true });

  // ---- gamepad: the one touched last, in the standard mapping ----
  // [x, y, d-pad bits, button bits] of that pad, or null without one.
  function gamepad() {
    const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter((p) => p && p.connected) : [];
    document.body.classList.toggle('pad', pads.length > 0 && padUsed);
    if (pads.length === 0) return null;
    const active = (p) => p.buttons.some((b) => b.pressed) || p.axes.slice(0, 2).some((a) => Math.abs(a) > 0.3);
    const touched = pads.find(active);
    if (touched) { lastPad = touched.index; padUsed = true; }
    const pad = pads.find((p) => p.index === lastPad) || pads[0];
    const pressed = (i) => pad.buttons[i] && pad.buttons[i].pressed;
    const axis = (i) => Math.max(-32768, Math.min(32767, Math.round((pad.axes[i] || 0) * 32767)));
    return [axis(0), axis(1),
            (pressed(14) ? 1 : 0) | (pressed(15) ? 2 : 0) | (pressed(12) ? 4 : 0) | (pressed(13) ? 8 : 0),
            (pressed(0) ? 1 : 0) | (pressed(1) ? 2 : 0)];
  }
  window.addEventListener('gamepadconnected', () => document.body.classList.add('gamepad'));
  window.addEventListener('gamepaddisconnected', () => {
    const left = navigator.getGamepads ? [...navigator.getGamepads()].some((p) => p && p.connected) : false;
    document.body.classList.toggle('gamepad', left);
    if (!left) { padUsed = false; document.body.classList.remove('pad'); }
  });

  // ---- the game's end, and the way back into it ----
  function showNotice(html) {
    notice.innerHTML = html;
    notice.hidden = !html;
  }
  const escapeHtml = (t) => t.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

  function programEnded(status) {
    running = false;
    ended = true;
    statusLine.textContent = status === 0 ? 'Das Spiel ist beendet.' : `Das Spiel ist beendet (Status ${status}).`;
    restartButton.hidden = false;
    restartButton.focus();
  }
  function restartWanted() {
    return new Promise((resolve) => wakers.restart.push(resolve));
  }
  restartButton.addEventListener('click', () => {
    restartButton.hidden = true;
    ended = false;
    running = true;
    statusLine.textContent = 'Läuft';
    startAudio();
    canvas.focus();
    wake('restart');
  });
  // The address asked for something the program does not take: its own line, and the way out.
  function optionsRefused() {
    running = false;
    ended = true;
    const line = stderrLines.length ? stderrLines[stderrLines.length - 1] : '';
    statusLine.textContent = 'Nicht gestartet';
    showNotice('<p><strong>Das Spiel ist nicht gestartet:</strong> Die Adresse enthält eine Option, die es nicht annimmt.</p>' +
               `<pre>${escapeHtml(line)}</pre>` +
               `<p><a href="${escapeHtml(location.pathname)}">Ohne Optionen starten</a></p>`);
  }

  // ---- loading ----
  // The loader's reason, with the file it names first: "kliv.data: Not Found".
  function describe(what) {
    const file = /(kliv\.(?:data|wasm|js))/.exec(what);
    const reason = /(Not Found|NetworkError|Failed to fetch|failed to load|abort)/i.exec(what);
    return file ? `Die Datei ${file[1]} fehlt oder ist nicht erreichbar (${reason ? reason[1] : what}).` : what;
  }
  function loadFailed(what) {
    if (running || ended) return;
    ended = true;
    progress.hidden = true;
    statusLine.textContent = 'Laden fehlgeschlagen';
    const fromFile = location.protocol === 'file:';
    showNotice(fromFile
      ? '<p><strong>Das Spiel kann nicht direkt aus einer Datei geladen werden.</strong> Der Browser lädt sein ' +
        'WebAssembly-Modul nur von einem Webserver. Bitte stellen Sie den Ordner mit einem Webserver bereit, ' +
        'zum Beispiel im Quellverzeichnis mit</p><pre>bash web.sh</pre><p>oder im Ordner dieser Seite mit</p>' +
        '<pre>python3 -m http.server 8080</pre><p>und öffnen Sie dann die Adresse, die der Server nennt.</p>'
      : `<p><strong>Das Spiel konnte nicht geladen werden:</strong> ${escapeHtml(describe(what))}</p>` +
        '<p>Bitte prüfen Sie die Verbindung und ob der Server alle Dateien der Seite bereitstellt ' +
        '(kliv.js, kliv.wasm, kliv.data), und laden Sie die Seite dann neu.</p>');
  }
  function setStatus(text) {
    // The module's loader says "Downloading data... (loaded/total)" while kliv.data comes in.
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      progress.hidden = false;
      progress.max = Number(m[2]);
      progress.value = Math.min(Number(m[1]), Number(m[2]));
    }
  }

  const args = new URLSearchParams(location.search).getAll('arg');
  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => { stderrLines.push(text); console.warn(text); },
    setStatus,
    onAbort: (what) => loadFailed(String(what || 'Abbruch')),
    preRun: [() => { progress.hidden = true; }],
    onRuntimeInitialized: () => {
      running = true;
      progress.hidden = true;
      statusLine.textContent = 'Läuft';
      canvas.focus();
    },
  };
  window.addEventListener('error', (e) => { if (!running) loadFailed(e.message || 'ein Skriptfehler'); });
  window.addEventListener('unhandledrejection', (e) => { if (!running) loadFailed(String(e.reason)); });
  function load() {
    if (location.protocol === 'file:') { loadFailed(''); return; }
    statusLine.textContent = 'Lädt …';
    progress.hidden = false;
    const script = document.createElement('script');
    script.src = 'kliv.js';
    script.onerror = () => loadFailed('kliv.js fehlt oder ist nicht erreichbar.');
    document.body.appendChild(script);
    // Installable and playable offline where the browser allows it (https, or localhost); over
    // plain http from another address the page plays the same without.
    if ('serviceWorker' in navigator && window.isSecureContext) navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  fit();

  let frameLogWanted = false, wholePictureRule = true;
  const hooks = {
    // The running program's shadow text, row by row.
    text: () => Module.UTF8ToString(Module._kliv_test_text()),
    // The program running: "kliv", or "plopp" in the finale.
    program: () => Module.UTF8ToString(Module._kliv_test_program()),
    // The keyboard's latest scan code, as the game's steering reads it.
    latestScan: () => Module._kliv_test_latest_scan(),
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
    // Which calls that may throw reach their callee directly (direct_invokes.js).
    directInvokes: () => (Module.directInvokes ? Module.directInvokes() : null),
    // The picture as shown at 1x: width, height and the RGBA bytes.
    frame: () => (image ? { width: image.width, height: image.height, rgba: Array.from(image.data) } : null),
    // Asked before the program starts (a test sets them on a new document): a frame log of
    // every presented picture, and the whole-picture rule off to show that it is needed.
    wantsFrameLog: () => frameLogWanted || !!window.klivTestFrameLog,
    wholePictureRule: () => wholePictureRule && window.klivTestWholePictureRule !== false,
    frameLog: () => {
      try { return new TextDecoder().decode(Module.FS.readFile('/tmp/kliv-frames.log')); } catch { return ''; }
    },
    ready: () => !!(window.Module && Module.calledRun),
    ended: () => ended,
    paused,
  };

  // After the page's other scripts (the workshop's level in the address sets up the module).
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', load);
  else load();
  return {
    showFrame, playTone, setSound, setScaling, readStored, writeStored,
    takeEvent: () => events.shift(), clearEvents: () => { events.length = 0; }, gamepad,
    paused, frameDue, frameTaken, nextFrame, nextEvent, resumed, programEnded, restartWanted, optionsRefused,
    test: hooks,
  };
})();
