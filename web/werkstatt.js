'use strict';
// The level workshop. The level is its .lvl source in the text pane; every change, typed or
// drawn, goes through the engine module (web/workshop_main.cpp): the level compiler, then the
// game's level loader and the level start's status band draw it, and the checker looks at it.
// A drawing change rewrites only the lines of the records it touches, so comments, blank lines
// and "#@ via" hints stay where the maker put them. Undo and redo step through whole sources.
const Werkstatt = (() => {
  const $ = (id) => document.getElementById(id);
  const W = 640, H = 480, BAND_TOP = 410;
  const HEADER = [
    // name, label, divisor, meaning and unit
    ['steering', 'Lenkung', 100, 'wie stark eine Taste anschiebt, in Pixeln je Durchgang² (64 Durchgänge je Sekunde); üblich 1,5'],
    ['vertical_force', 'Senkrechte Kraft', 100, 'positiv: Schwerkraft nach unten, negativ: Auftrieb; Pixel je Durchgang²'],
    ['horizontal_friction', 'Waagerechte Reibung', 100, 'wie stark die Luft die Blase seitlich bremst'],
    ['horizontal_drift', 'Wind', 100, 'waagerechter Luftzug, positiv nach rechts; Pixel je Durchgang²'],
    ['size', 'Größe', 100, 'Radius der Blase = 10 × Größe Pixel'],
    ['start_x', 'Start x', 1, 'Mittelpunkt der Blase beim Start, Pixel (im Bild ziehen)'],
    ['start_y', 'Start y', 1, 'Pixel von oben'],
    ['exit_x', 'Ausgang x', 1, 'Punkt des Ausgangs, Pixel (im Bild ziehen)'],
    ['exit_y', 'Ausgang y', 1, 'Pixel von oben'],
    ['time_limit', 'Zeitlimit', 1, 'Länge des Zeitbalkens in Pixeln; er schrumpft um 6,4 Pixel je Sekunde; 0: keine Zeitgrenze'],
    ['velocity_y', 'Anfangstempo senkrecht', 100, 'Pixel je Durchgang, positiv nach unten'],
    ['velocity_x', 'Anfangstempo waagerecht', 100, 'Pixel je Durchgang, positiv nach rechts'],
    ['brake', 'Bremse', 100, 'wie stark die Bremstaste (Ziffernblock 5, S) bremst; negativ beschleunigt sie'],
    ['rebound', 'Abprall', 100, 'wie stark die Blase von einer Wand zurückprallt'],
    ['vertical_friction', 'Senkrechte Reibung', 100, 'wie stark die Luft die Blase senkrecht bremst'],
  ];
  // What each colour does in play, in short on its button and in full in its title.
  const SHORT = ['frei', 'frei, Spur', 'frei, Spur', 'tödlich', 'tödlich', 'tödlich, wie Wand!', 'tödlich, wie zerbrechlich!',
    'Wand', 'zerbrechlich', 'tödlich, wie frei!', 'tödlich', 'tödlich', 'tödlich', 'tödlich, nicht am Ausgang', 'tödlich', 'Ausgang'];
  const COLOURS = [
    'frei: Luft', 'frei, Spur bleibt (Blau der Blase)', 'frei, Spur bleibt (Hellblau der Blase)', 'tödlich',
    'tödlich', 'tödlich, wirkt wie Wand – meiden', 'tödlich, wirkt zerbrechlich – meiden', 'Wand',
    'zerbrechliche Wand', 'tödlich, wirkt frei – meiden', 'tödlich', 'tödlich', 'tödlich',
    'tödlich, nicht neben dem Ausgang', 'tödlich', 'Ausgang'];
  const SPECIALS = ['keines', '1 Schaltplatten', '2 Kolben und Backen', '3 Spiegelkugel', '4 Schiebeblöcke',
    '5 Schranken und Schiff', '6 pulsierende Größe', '7 Spaltsäulen', '8 Spaltsäulen (wie 7)', '9 pulsierender Ring',
    '10 Feuer und Aufwinde'];
  const KINDS = {
    LIN: ['Linie', ['x1', 'y1', 'x2', 'y2', 'Farbe'], 4], BOX: ['Rahmen', ['x1', 'y1', 'x2', 'y2', 'Farbe'], 4],
    FLD: ['Fläche', ['x1', 'y1', 'x2', 'y2', 'Farbe'], 4], POL: ['Linienzug-Punkt', ['x', 'y'], -1],
    EOP: ['Linienzug-Schluss', [], -1], FIL: ['Füllung', ['x', 'y', 'Füllfarbe', 'Randfarbe'], 2],
    CIR: ['Kreis', ['x', 'y', 'Radius', 'Farbe', 'Anfang', 'Ende', 'Seitenverh.'], 3],
    TXT: ['Text', ['Zeile', 'Spalte', 'Text', 'Farbe'], 3], PIC: ['Bild', ['x', 'y', 'Bild'], -1],
    RAW: ['unbekannte Art (bleibt erhalten)', ['Art'], -1],
  };
  const NEW_LEVEL = [
    '# Ein neuer Level aus der Werkstatt.',
    ...HEADER.map(([name]) => `${name} = ${{ steering: 150, horizontal_friction: 25, size: 100, start_x: 80, start_y: 200,
      exit_x: 560, exit_y: 200, brake: 100, rebound: 50, vertical_friction: 20 }[name] || 0}`),
  ].join('\n') + '\n';
  const VIA = /^\s*#@\s*via\s+(-?\d+(?:\.\d+)?)\s+(-?\d+(?:\.\d+)?)(?:\s+(\d+(?:\.\d+)?))?/;

  const state = {
    ready: false, busy: false, source: '', good: null, goodSource: '', error: null, level: 24,
    undo: [], redo: [], typing: false, typingTimer: 0,
    tool: 'auswahl', colour: 7, selected: -1, drag: null, poly: null, mouse: null,
    palette: [], pictures: [], checks: [], solution: null, recording: null, flight: null,
    zoom: 1, grid: false, worker: null, solving: false, searchMemory: 0,
  };

  // ---- the engine ----
  const engine = {
    open: (source, level) => JSON.parse(Module.ccall('ws_open', 'string', ['string', 'number', 'string'], [source, level, $('code').value])),
    check: (level) => JSON.parse(Module.ccall('ws_check', 'string', ['number'], [level])),
    screen: () => Module.HEAPU8.subarray(Module._ws_screen(), Module._ws_screen() + W * H),
    guide: () => Module.HEAPU8.subarray(Module._ws_guide(), Module._ws_guide() + W * H),
    compiled: () => Module.HEAPU8.slice(Module._ws_compiled(), Module._ws_compiled() + Module._ws_compiled_size()),
    decompile(bytes) {
      const at = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, at);
      const answer = JSON.parse(Module.ccall('ws_decompile', 'string', ['number', 'number'], [at, bytes.length]));
      Module._free(at);
      return answer;
    },
    codes(code) {
      const answer = JSON.parse(Module.ccall('ws_codes', 'string', ['string'], [code]));
      if (answer.ok) answer.bytes = Uint8Array.from(answer.hex.match(/../g), (h) => parseInt(h, 16));
      return answer;
    },
  };

  // ---- the source text ----
  const linesOf = (text) => text.split('\n');
  // Where a line's comment begins (a '#' outside a quoted text), or -1.
  function commentAt(line) {
    let quoted = false;
    for (let i = 0; i < line.length; ++i) {
      if (line[i] === '"') quoted = !quoted;
      else if (line[i] === '#' && !quoted) return i;
    }
    return -1;
  }
  function formatRecord(kind, values) {
    const text = values.map((v) => (typeof v === 'string' ? '"' + v.replace(/"/g, '""') + '"' : String(Math.round(v))));
    return values.length ? `${kind} ${text.join(',')}` : kind;
  }
  // The line with its statement replaced, its indentation and its comment kept.
  function rewriteLine(line, statement) {
    const indent = line.match(/^\s*/)[0];
    const c = commentAt(line);
    if (c < 0) return indent + statement;
    const before = line.slice(0, c);
    const gap = before.match(/\s*$/)[0] || ' ';
    return indent + statement + gap + line.slice(c);
  }
  function withLine(text, lineNumber, statement) {
    const lines = linesOf(text);
    lines[lineNumber - 1] = rewriteLine(lines[lineNumber - 1], statement);
    return lines.join('\n');
  }
  function withRecord(text, index, values) {
    const r = state.good.records[index];
    return withLine(text, r.line, formatRecord(r.kind, values));
  }
  function withHeader(text, name, value) {
    const lines = linesOf(text);
    const pattern = new RegExp(`^(\\s*${name}\\s*=\\s*)(-?\\d+)`);
    for (let i = 0; i < lines.length; ++i) {
      const c = commentAt(lines[i]);
      const statement = c < 0 ? lines[i] : lines[i].slice(0, c);
      if (pattern.test(statement)) {
        lines[i] = lines[i].replace(pattern, (_, head) => head + Math.round(value));
        return lines.join('\n');
      }
    }
    return text;
  }
  // The first record gets a blank line between it and the header.
  const needsBlank = () => !state.good || state.good.records.length === 0;
  function withAppended(text, statements, blank = needsBlank()) {
    let out = text.replace(/\n*$/, '\n');
    if (blank) out += '\n';
    return out + statements.join('\n') + '\n';
  }
  function withoutLines(text, lineNumbers) {
    const drop = new Set(lineNumbers);
    return linesOf(text).filter((_, i) => !drop.has(i + 1)).join('\n');
  }
  function withSwappedLines(text, a, b) {
    const lines = linesOf(text);
    [lines[a - 1], lines[b - 1]] = [lines[b - 1], lines[a - 1]];
    return lines.join('\n');
  }
  const viaPoints = (text) => linesOf(text).map((l) => l.match(VIA)).filter(Boolean)
    .map((m) => [Number(m[1]), Number(m[2]), m[3] ? Number(m[3]) : 25]);

  // ---- loading: every change goes through here ----
  function load(source) {
    state.source = source;
    if (!state.ready) return;
    const answer = engine.open(source, state.level);
    if (answer.ok) {
      const palette = Module.UTF8ToString(Module._ws_palette());
      if (palette !== state.paletteText) {
        state.paletteText = palette;
        state.palette = JSON.parse(palette);
        buildPalette();
      }
      state.good = answer;
      state.goodSource = source;
      state.error = null;
      if (state.selected >= answer.records.length) state.selected = -1;
      // While the mouse drags, the picture follows; the checker looks once the drag ends.
      if (!state.drag) state.checks = engine.check(state.level);
      if (state.solution && state.solution.source !== source) state.solution.stale = true;
    } else {
      state.error = answer;
    }
    showAll();
  }
  // A change that undo can take back.
  function commit(source, before = state.source) {
    endTyping();
    if (source === before) return;
    state.undo.push(before);
    state.redo.length = 0;
    setText(source);
    load(source);
    keepDraft();
  }
  // A change while the mouse still drags: shown at once, one undo step when it ends.
  function preview(source) {
    setText(source);
    load(source);
  }
  // The pane shows the new text where it differs from the old, unless the maker types in it.
  function setText(source) {
    const pane = $('quelle');
    if (pane.value === source) return;
    const before = linesOf(pane.value), after = linesOf(source);
    let first = 0;
    while (first < before.length && first < after.length && before[first] === after[first]) ++first;
    const top = pane.scrollTop;
    pane.value = source;
    const lineHeight = 18, shown = pane.clientHeight / lineHeight;
    pane.scrollTop = first < top / lineHeight || first > top / lineHeight + shown - 2 ? Math.max(0, (first - 3) * lineHeight) : top;
    $('zeilen').scrollTop = pane.scrollTop;
  }
  function endTyping() {
    if (!state.typing) return;
    state.typing = false;
    clearTimeout(state.typingTimer);
    keepDraft();
  }
  function undo() {
    endTyping();
    if (!state.undo.length) return;
    state.redo.push(state.source);
    const source = state.undo.pop();
    setText(source);
    load(source);
    keepDraft();
  }
  function redo() {
    endTyping();
    if (!state.redo.length) return;
    state.undo.push(state.source);
    const source = state.redo.pop();
    setText(source);
    load(source);
    keepDraft();
  }
  function typed() {
    const source = $('quelle').value;
    if (!state.typing) {
      state.undo.push(state.source);
      state.redo.length = 0;
      state.typing = true;
    }
    clearTimeout(state.typingTimer);
    state.typingTimer = setTimeout(endTyping, 800);
    load(source);
  }

  // ---- the picture ----
  const screenCanvas = $('bild');
  const screenContext = screenCanvas.getContext('2d', { alpha: false });
  const overlay = $('ueber');
  const over = overlay.getContext('2d');
  const screenImage = screenContext.createImageData(W, H);
  const rgb = (c) => `rgb(${state.palette[c].join(',')})`;

  function drawScreen() {
    const px = engine.screen();
    const d = screenImage.data;
    for (let i = 0; i < W * H; ++i) {
      const [r, g, b] = state.palette[px[i]] || [0, 0, 0];
      d[4 * i] = r; d[4 * i + 1] = g; d[4 * i + 2] = b; d[4 * i + 3] = 255;
    }
    screenContext.putImageData(screenImage, 0, 0);
  }

  function sizeCanvases() {
    const z = state.zoom;
    for (const c of [screenCanvas, overlay]) {
      c.style.width = W * z + 'px';
      c.style.height = H * z + 'px';
    }
    const ratio = window.devicePixelRatio || 1;
    overlay.width = Math.round(W * z * ratio);
    overlay.height = Math.round(H * z * ratio);
  }

  // The points of each record and the pen path of the polylines, in drawing order.
  function shapes() {
    if (!state.good) return [];
    const out = [];
    let start = [0, 0], pen = [0, 0];
    for (const r of state.good.records) {
      const v = r.values;
      const s = { kind: r.kind, values: v };
      switch (r.kind) {
        case 'LIN': case 'BOX': case 'FLD':
          s.special = r.kind === 'BOX' && v[0] === v[2] && v[1] === v[3];
          start = [v[0], v[1]]; pen = [v[2], v[3]];
          break;
        case 'POL': s.from = pen; pen = [v[0], v[1]]; break;
        case 'EOP': s.from = pen; s.to = start; pen = start; break;
        case 'FIL': pen = [v[0], v[1]]; break;
        default: break;
      }
      out.push(s);
    }
    return out;
  }
  function circleRadii(v) {
    const a = (v[6] || 100) / 100;
    return a < 1 ? [v[2], v[2] * a] : [v[2] / a, v[2]];
  }
  function segmentDistance(p, a, b) {
    const [x, y] = p, dx = b[0] - a[0], dy = b[1] - a[1];
    const t = dx || dy ? Math.max(0, Math.min(1, ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy))) : 0;
    return Math.hypot(x - a[0] - t * dx, y - a[1] - t * dy);
  }
  function pictureSize(name) {
    const p = state.pictures.find((q) => q.name.toUpperCase() === String(name).toUpperCase());
    return p ? [p.width, p.height] : [16, 16];
  }
  // Whether a click at p is on what the record drew (a few pixels' grace for thin strokes).
  function hits(s, p) {
    const v = s.values, near = 3 / Math.min(1, state.zoom);
    const inside = (x1, y1, x2, y2) => p[0] >= Math.min(x1, x2) - 1 && p[0] <= Math.max(x1, x2) + 1 &&
      p[1] >= Math.min(y1, y2) - 1 && p[1] <= Math.max(y1, y2) + 1;
    switch (s.kind) {
      case 'LIN': return segmentDistance(p, [v[0], v[1]], [v[2], v[3]]) <= near;
      case 'BOX': {
        if (s.special) return false;
        const c = [[v[0], v[1]], [v[2], v[1]], [v[2], v[3]], [v[0], v[3]]];
        return c.some((a, i) => segmentDistance(p, a, c[(i + 1) % 4]) <= near);
      }
      case 'FLD': return inside(v[0], v[1], v[2], v[3]);
      case 'POL': return segmentDistance(p, s.from, [v[0], v[1]]) <= near;
      case 'EOP': return segmentDistance(p, s.from, s.to) <= near;
      case 'FIL': return Math.hypot(p[0] - v[0], p[1] - v[1]) <= 5;
      case 'CIR': {
        const [rx, ry] = circleRadii(v);
        const d = Math.hypot((p[0] - v[0]) / Math.max(rx, 1), (p[1] - v[1]) / Math.max(ry, 1));
        return Math.abs(d - 1) * Math.max(rx, ry, 1) <= near + 1;
      }
      case 'TXT': {
        const x = (v[1] - 1) * 8, y = (v[0] - 1) * 16;
        return inside(x, y, x + [...v[2]].length * 8, y + 15);
      }
      case 'PIC': {
        const [w, h] = pictureSize(v[2]);
        return inside(v[0], v[1], v[0] + w, v[1] + h);
      }
      default: return false;
    }
  }
  // The record points a handle can drag: [value index of x, value index of y].
  function handlesOf(kind) {
    return { LIN: [[0, 1], [2, 3]], BOX: [[0, 1], [2, 3]], FLD: [[0, 1], [2, 3]], POL: [[0, 1]], FIL: [[0, 1]],
      CIR: [[0, 1]], PIC: [[0, 1]] }[kind] || [];
  }
  function moved(kind, v, dx, dy) {
    const out = v.slice();
    if (kind === 'TXT') {
      out[0] = Math.max(1, Math.min(30, v[0] + Math.round(dy / 16)));
      out[1] = Math.max(1, Math.min(80, v[1] + Math.round(dx / 8)));
      return out;
    }
    for (const [ix, iy] of handlesOf(kind)) { out[ix] = v[ix] + dx; out[iy] = v[iy] + dy; }
    return out;
  }

  function drawOverlay() {
    const ratio = overlay.width / W;
    over.setTransform(1, 0, 0, 1, 0, 0);
    over.clearRect(0, 0, overlay.width, overlay.height);
    over.setTransform(ratio, 0, 0, ratio, 0, 0);
    const line = 1 / ratio;
    // The grid: every 10 pixels, and at 2 × every pixel with the text grid's cells (8 × 16) over it.
    const gridLines = (stepX, stepY, style) => {
      over.strokeStyle = style;
      over.lineWidth = line;
      over.beginPath();
      for (let x = stepX; x < W; x += stepX) { over.moveTo(x, 0); over.lineTo(x, H); }
      for (let y = stepY; y < H; y += stepY) { over.moveTo(0, y); over.lineTo(W, y); }
      over.stroke();
    };
    if (state.grid && state.zoom >= 2) {
      gridLines(1, 1, 'rgba(255,255,255,0.07)');
      gridLines(8, 16, 'rgba(255,255,255,0.2)');
    } else if (state.grid) {
      gridLines(10, 10, 'rgba(255,255,255,0.12)');
    }
    // The special's fixed geometry, as its first passes draw it.
    if (state.good && state.good.special > 0) {
      const g = engine.guide();
      over.fillStyle = 'rgba(0,255,255,0.45)';
      for (let y = 0; y < BAND_TOP; ++y)
        for (let x = 0; x < W; ++x) if (g[y * W + x]) over.fillRect(x, y, 1, 1);
    }
    if (state.good) {
      const h = state.good.header;
      over.lineWidth = 2 * line;
      over.strokeStyle = '#60ff60';
      over.beginPath();
      over.arc(h[5], h[6], 10 * Math.abs(h[4]) / 100, 0, 2 * Math.PI);
      over.stroke();
      over.fillStyle = '#60ff60';
      over.font = '10px sans-serif';
      over.fillText('Start', h[5] + 12, h[6] - 8);
      over.strokeStyle = '#ff60ff';
      over.beginPath();
      over.arc(h[7], h[8], 15, 0, 2 * Math.PI);
      over.moveTo(h[7] - 5, h[8]); over.lineTo(h[7] + 5, h[8]);
      over.moveTo(h[7], h[8] - 5); over.lineTo(h[7], h[8] + 5);
      over.stroke();
      over.fillStyle = '#ff60ff';
      over.fillText('Ausgang', h[7] + 17, h[8] - 8);
    }
    for (const [x, y, r] of viaPoints(state.goodSource)) {
      over.strokeStyle = 'rgba(255,220,80,0.9)';
      over.setLineDash([3 * line, 3 * line]);
      over.beginPath();
      over.arc(x, y, r, 0, 2 * Math.PI);
      over.stroke();
      over.setLineDash([]);
    }
    if (state.solution && state.solution.way && !state.solution.stale) {
      const w = state.solution.way;
      over.strokeStyle = '#ffff40';
      over.lineWidth = 2 * line;
      over.beginPath();
      for (let i = 0; i < w.length; i += 2) (i ? over.lineTo : over.moveTo).call(over, w[i], w[i + 1]);
      over.stroke();
    }
    for (const c of state.checks) {
      for (const m of c.text.matchAll(/\((\d+), (\d+)\)/g)) {
        over.strokeStyle = c.warning ? '#ffd080' : '#ff4040';
        over.lineWidth = 2 * line;
        over.strokeRect(Number(m[1]) - 4, Number(m[2]) - 4, 9, 9);
      }
    }
    const all = shapes();
    if (state.selected >= 0 && all[state.selected]) {
      const s = all[state.selected];
      over.strokeStyle = '#00e0ff';
      over.lineWidth = line;
      over.setLineDash([4 * line, 2 * line]);
      const b = bounds(s);
      if (b) over.strokeRect(b[0] - 2, b[1] - 2, b[2] - b[0] + 4, b[3] - b[1] + 4);
      over.setLineDash([]);
      over.fillStyle = '#00e0ff';
      for (const [ix, iy] of handlesOf(s.kind)) over.fillRect(s.values[ix] - 2.5, s.values[iy] - 2.5, 5, 5);
    }
    drawToolPreview(line);
  }
  function bounds(s) {
    const v = s.values;
    switch (s.kind) {
      case 'LIN': case 'BOX': case 'FLD':
        return [Math.min(v[0], v[2]), Math.min(v[1], v[3]), Math.max(v[0], v[2]), Math.max(v[1], v[3])];
      case 'POL': return [Math.min(s.from[0], v[0]), Math.min(s.from[1], v[1]), Math.max(s.from[0], v[0]), Math.max(s.from[1], v[1])];
      case 'EOP': return [Math.min(s.from[0], s.to[0]), Math.min(s.from[1], s.to[1]), Math.max(s.from[0], s.to[0]), Math.max(s.from[1], s.to[1])];
      case 'FIL': return [v[0] - 3, v[1] - 3, v[0] + 3, v[1] + 3];
      case 'CIR': { const [rx, ry] = circleRadii(v); return [v[0] - rx, v[1] - ry, v[0] + rx, v[1] + ry]; }
      case 'TXT': { const x = (v[1] - 1) * 8, y = (v[0] - 1) * 16; return [x, y, x + [...v[2]].length * 8, y + 15]; }
      case 'PIC': { const [w, h] = pictureSize(v[2]); return [v[0], v[1], v[0] + w, v[1] + h]; }
      default: return null;
    }
  }
  function drawToolPreview(line) {
    if (state.poly) {
      over.strokeStyle = rgb(state.colour);
      over.lineWidth = line;
      over.beginPath();
      state.poly.forEach((p, i) => (i ? over.lineTo(p[0] + 0.5, p[1] + 0.5) : over.moveTo(p[0] + 0.5, p[1] + 0.5)));
      if (state.mouse) over.lineTo(state.mouse[0] + 0.5, state.mouse[1] + 0.5);
      over.stroke();
    }
  }

  // ---- the panels ----
  function showAll() {
    if (state.ready) drawScreen();
    drawOverlay();
    showLines();
    showError();
    showHeader();
    showSelection();
    showChecks();
    $('rueckgaengig').disabled = !state.undo.length && !state.typing;
    $('wiederholen').disabled = !state.redo.length;
  }
  function showLines() {
    const count = linesOf(state.source).length;
    const bad = state.error && state.error.line;
    let html = '';
    for (let i = 1; i <= count; ++i) html += i === bad ? `<span class="fehlerzeile">${i}</span>\n` : `${i}\n`;
    $('zeilen').innerHTML = html;
    $('zeilen').scrollTop = $('quelle').scrollTop;
  }
  function showError() {
    const e = state.error;
    if (!e) { $('fehler').textContent = ''; return; }
    const text = e.error.replace(/^LEV_\d+\.lvl:\d+: /, '');
    $('fehler').textContent = (e.line ? `Zeile ${e.line}: ` : e.stage === 'loader' ? 'Der Lader hält an: ' : '') + text +
      ' – das Bild zeigt den letzten fehlerfreien Stand.';
  }
  function showHeader() {
    if (!state.good) return;
    HEADER.forEach(([name, , divisor], i) => {
      const input = $('kopf-' + name);
      if (document.activeElement !== input) input.value = String(state.good.header[i] / divisor);
      if (name === 'time_limit') {
        const t = state.good.header[i];
        $('kopf-bedeutung-time_limit').textContent = t > 0
          ? `Zeitbalken ${t} Pixel: etwa ${(t / 6.4).toFixed(1).replace('.', ',')} s Flugzeit` : 'keine Zeitgrenze';
      }
    });
    const special = state.good.special;
    if (document.activeElement !== $('sonder')) $('sonder').value = String(special);
    $('sonderhinweis').textContent = special > 0
      ? 'Heller eingeblendet: was das Sonderverhalten in seinen ersten Durchgängen zeichnet (feste Lage).' +
        (state.good.startError ? ' Der Levelstart meldet: ' + state.good.startError : '')
      : 'Ein Sonderverhalten ist ein Rahmen mit gleichen Ecken (BOX x,y,x,y,Nummer).';
  }
  function showChecks() {
    const list = $('pruefung');
    list.innerHTML = '';
    if (!state.checks.length) {
      const li = document.createElement('li');
      li.textContent = 'Keine Einwände.';
      list.append(li);
    }
    for (const c of state.checks) {
      const li = document.createElement('li');
      li.className = c.warning ? 'warnung' : 'fehler';
      const m = c.text.match(/^[^:]*LEV_\d+\.DAT:(\d+): /);
      const record = m ? Number(m[1]) - 2 : -1;
      const at = state.good && state.good.records[record] ? ` (Zeile ${state.good.records[record].line})` : '';
      li.textContent = (c.warning ? 'Warnung' : 'Fehler') + at + ': ' + c.text.replace(/^\/ws\/DAT\/LEV_\d+\.DAT(:\d+)?: /, '');
      if (record >= 0) li.addEventListener('click', () => { state.selected = record; showAll(); showLine(record); });
      list.append(li);
    }
  }
  function showLine(record) {
    const r = state.good && state.good.records[record];
    if (!r) return;
    const pane = $('quelle');
    const lines = linesOf(pane.value);
    const start = lines.slice(0, r.line - 1).reduce((n, l) => n + l.length + 1, 0);
    pane.scrollTop = Math.max(0, (r.line - 5) * 18);
    pane.setSelectionRange(start, start + lines[r.line - 1].length);
  }

  function buildPalette() {
    const box = $('farben');
    box.innerHTML = '';
    state.palette.forEach((_, c) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.dataset.farbe = c;
      b.title = `Farbe ${c}: ${COLOURS[c]}`;
      b.innerHTML = `<span class="muster" style="background:${rgb(c)}"></span><span>${c} ${SHORT[c]}</span>`;
      b.addEventListener('click', () => chooseColour(c));
      box.append(b);
    });
    markColour();
  }
  function markColour() {
    for (const b of $('farben').children) b.classList.toggle('an', Number(b.dataset.farbe) === state.colour);
  }
  function chooseColour(c) {
    state.colour = c;
    markColour();
    const s = selectedRecord();
    if (s && KINDS[s.kind] && KINDS[s.kind][2] >= 0) {
      const v = s.values.slice();
      v[KINDS[s.kind][2]] = c;
      commit(withRecord(state.source, state.selected, v));
    }
  }
  const selectedRecord = () => (state.good && state.error === null && state.good.records[state.selected]) || null;

  function buildHeaderForm() {
    const box = $('kopf');
    for (const [name, label, divisor, meaning] of HEADER) {
      const l = document.createElement('label');
      l.htmlFor = 'kopf-' + name;
      l.textContent = label;
      const input = document.createElement('input');
      input.type = 'number';
      input.id = 'kopf-' + name;
      input.step = divisor === 100 ? '0.01' : '1';
      input.addEventListener('change', () => {
        const v = Number(input.value.replace(',', '.'));
        if (!Number.isFinite(v) || !state.good) return;
        commit(withHeader(state.source, name, Math.round(v * divisor)));
      });
      const m = document.createElement('span');
      m.className = 'bedeutung';
      m.id = 'kopf-bedeutung-' + name;
      m.textContent = meaning + (divisor === 100 ? ` (gespeichert × 100: ${name})` : ` (${name})`);
      box.append(l, input, m);
    }
    const select = $('sonder');
    SPECIALS.forEach((s, i) => select.append(new Option(s, String(i))));
    select.addEventListener('change', () => setSpecial(Number(select.value)));
  }
  function setSpecial(n) {
    if (!state.good) return;
    const i = state.good.records.findIndex((r) => r.kind === 'BOX' && r.values[0] === r.values[2] && r.values[1] === r.values[3]);
    if (i >= 0 && n === 0) commit(withoutLines(state.source, [state.good.records[i].line]));
    else if (i >= 0) commit(withRecord(state.source, i, [0, 0, 0, 0, n]));
    else if (n > 0) commit(withAppended(state.source, [formatRecord('BOX', [0, 0, 0, 0, n])]));
  }

  // The selected record's fields, its colour, and what can be done with it.
  function showSelection() {
    const box = $('auswahl');
    const s = selectedRecord();
    if (!s) {
      box.innerHTML = state.tool === 'auswahl' ? '<span class="bedeutung">Klicken Sie auf etwas Gezeichnetes, um es zu wählen; Start und Ausgang lassen sich ziehen.</span>' : '';
      return;
    }
    const [name, fields] = KINDS[s.kind] || [s.kind, []];
    if (box.dataset.shown === `${state.selected}:${state.source}` && box.contains(document.activeElement)) return;
    box.dataset.shown = `${state.selected}:${state.source}`;
    box.innerHTML = '';
    const title = document.createElement('b');
    title.textContent = `${name} (Zeile ${s.line}) `;
    box.append(title);
    fields.forEach((f, i) => {
      const l = document.createElement('label');
      const input = document.createElement('input');
      const text = typeof s.values[i] === 'string';
      input.type = text ? 'text' : 'number';
      input.value = s.values[i];
      input.dataset.feld = i;
      input.addEventListener('change', () => {
        const v = s.values.slice();
        v[i] = text ? input.value : Math.round(Number(input.value));
        commit(withRecord(state.source, state.selected, v));
      });
      l.append(f + ' ', input);
      box.append(l);
    });
    const button = (label, action) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', action);
      box.append(b, ' ');
    };
    button('Löschen', deleteSelected);
    button('Nach vorn', () => reorder(1));
    button('Nach hinten', () => reorder(-1));
    button('Zeile zeigen', () => showLine(state.selected));
  }
  function deleteSelected() {
    const s = selectedRecord();
    if (!s) return;
    state.selected = -1;
    commit(withoutLines(state.source, [s.line]));
  }
  // Later records draw over earlier ones: "nach vorn" swaps the record's line with the next one's.
  function reorder(step) {
    const s = selectedRecord();
    const other = s && state.good.records[state.selected + step];
    if (!other) return;
    state.selected += step;
    commit(withSwappedLines(state.source, s.line, other.line));
  }

  // ---- drawing with the mouse ----
  function buildTools() {
    for (const b of document.querySelectorAll('[data-werkzeug]')) b.addEventListener('click', () => chooseTool(b.dataset.werkzeug));
    chooseTool('auswahl');
  }
  function chooseTool(tool) {
    state.tool = tool;
    state.poly = null;
    if (tool !== 'auswahl') state.selected = -1;
    for (const b of document.querySelectorAll('[data-werkzeug]')) b.classList.toggle('an', b.dataset.werkzeug === tool);
    const o = $('optionen');
    o.innerHTML = '';
    const number = (id, label, value) => `<label>${label} <input type="number" id="${id}" value="${value}"></label>`;
    if (tool === 'CIR') {
      o.innerHTML = number('opt-anfang', 'Bogen von', 0) + number('opt-ende', 'bis', 0) +
        '<span class="bedeutung">(Hundertstel Radiant; 0 und 0: ganzer Kreis)</span> ' +
        number('opt-seiten', 'Seitenverhältnis', 100) + '<span class="bedeutung">(Hundertstel; 100: rund)</span>';
    } else if (tool === 'TXT') {
      o.innerHTML = '<label>Text <input type="text" id="opt-text" value="Text" style="width:220px"></label>' +
        '<span class="bedeutung">Das Textraster hat 30 Zeilen und 80 Spalten zu 8 × 16 Pixeln.</span>';
    } else if (tool === 'FIL') {
      o.innerHTML = '<label>Randfarbe <select id="opt-rand"></select></label><span class="bedeutung">Füllt mit der gewählten Farbe bis zur Randfarbe.</span>';
      state.palette.forEach((_, c) => $('opt-rand').append(new Option(`${c} ${COLOURS[c]}`, String(c))));
      $('opt-rand').value = '7';
    } else if (tool === 'PIC') {
      o.innerHTML = '<label>Bild <select id="opt-bild"></select></label>';
      for (const p of state.pictures) $('opt-bild').append(new Option(`${p.name} (${p.width} × ${p.height})`, p.name));
    } else if (tool === 'POL') {
      o.innerHTML = '<span class="bedeutung">Punkte klicken; Doppelklick oder Enter beendet, ein Klick auf den ersten Punkt schließt den Linienzug, Esc bricht ab.</span>';
    }
    showAll();
  }
  const option = (id, fallback) => ($(id) ? $(id).value : fallback);

  function pointAt(e) {
    const box = overlay.getBoundingClientRect();
    return [Math.max(0, Math.min(W - 1, Math.floor(((e.clientX - box.left) / box.width) * W))),
            Math.max(0, Math.min(H - 1, Math.floor(((e.clientY - box.top) / box.height) * H)))];
  }
  function showPosition(p) {
    $('lage').textContent = p ? `x ${p[0]}, y ${p[1]} · Textraster: Zeile ${Math.floor(p[1] / 16) + 1}, Spalte ${Math.floor(p[0] / 8) + 1}` +
      (p[1] >= BAND_TOP ? ' · Statusleiste: was hier gezeichnet wird, übermalt sie' : '') : '';
  }

  function down(e) {
    if (!state.ready || state.busy || e.button !== 0) return;
    if (state.error) { $('fehler').textContent = 'Bitte erst den Fehler im Text beheben: gezeichnet wird auf dem fehlerfreien Text.'; return; }
    overlay.setPointerCapture(e.pointerId);
    const p = pointAt(e);
    const h = state.good.header;
    const start = { before: state.source, from: p, last: p };
    if (state.tool === 'auswahl') {
      if (Math.hypot(p[0] - h[5], p[1] - h[6]) <= Math.max(8, 10 * Math.abs(h[4]) / 100)) {
        state.drag = { ...start, what: 'start', origin: [h[5], h[6]] };
        return;
      }
      if (Math.hypot(p[0] - h[7], p[1] - h[8]) <= 15) {
        state.drag = { ...start, what: 'exit', origin: [h[7], h[8]] };
        return;
      }
      const s = selectedRecord();
      if (s) {
        const handle = handlesOf(s.kind).find(([ix, iy]) => Math.hypot(p[0] - s.values[ix], p[1] - s.values[iy]) <= 4);
        if (handle) {
          state.drag = { ...start, what: 'handle', handle, values: s.values.slice() };
          return;
        }
      }
      const all = shapes();
      let hit = -1;
      for (let i = all.length - 1; i >= 0 && hit < 0; --i) if (hits(all[i], p)) hit = i;
      state.selected = hit;
      if (hit >= 0) state.drag = { ...start, what: 'move', values: state.good.records[hit].values.slice() };
      showAll();
      return;
    }
    if (state.tool === 'POL') {
      const poly = state.poly || [];
      if (poly.length >= 3 && Math.hypot(p[0] - poly[0][0], p[1] - poly[0][1]) <= 4) return finishPolyline(true);
      if (!poly.length || poly[poly.length - 1][0] !== p[0] || poly[poly.length - 1][1] !== p[1]) poly.push(p);
      state.poly = poly;
      drawOverlay();
      return;
    }
    if (state.tool === 'FIL') return commit(withAppended(state.source, [formatRecord('FIL', [p[0], p[1], state.colour, Number(option('opt-rand', 7))])]));
    if (state.tool === 'TXT') {
      const text = option('opt-text', 'Text');
      return commit(withAppended(state.source, [formatRecord('TXT', [Math.floor(p[1] / 16) + 1, Math.floor(p[0] / 8) + 1, text, state.colour])]));
    }
    if (state.tool === 'PIC') {
      const name = option('opt-bild', '');
      if (name) commit(withAppended(state.source, [formatRecord('PIC', [p[0], p[1], name])]));
      return;
    }
    // Shapes drawn by dragging: appended as the drag begins, reshaped while it lasts.
    const record = shapeRecord(state.tool, p, p);
    state.drag = { ...start, what: 'new', blank: needsBlank() };
    preview(withAppended(state.source, [record], state.drag.blank));
    state.drag.index = state.good.records.length - 1;
    state.drag.base = state.drag.before;
  }
  function shapeRecord(tool, a, b) {
    if (tool === 'CIR') {
      return formatRecord('CIR', [a[0], a[1], Math.round(Math.hypot(b[0] - a[0], b[1] - a[1])), state.colour,
        Number(option('opt-anfang', 0)), Number(option('opt-ende', 0)), Number(option('opt-seiten', 100))]);
    }
    return formatRecord(tool, [a[0], a[1], b[0], b[1], state.colour]);
  }
  function move(e) {
    const p = pointAt(e);
    state.mouse = p;
    showPosition(p);
    const d = state.drag;
    if (!d) { if (state.poly) drawOverlay(); return; }
    if (p[0] === d.last[0] && p[1] === d.last[1]) return;
    d.last = p;
    const dx = p[0] - d.from[0], dy = p[1] - d.from[1];
    let source = d.before;
    if (d.what === 'start' || d.what === 'exit') {
      const [nx, ny] = d.what === 'start' ? ['start_x', 'start_y'] : ['exit_x', 'exit_y'];
      source = withHeader(withHeader(d.before, nx, d.origin[0] + dx), ny, d.origin[1] + dy);
    } else if (d.what === 'move') {
      source = withRecord(d.before, state.selected, moved(state.good.records[state.selected].kind, d.values, dx, dy));
    } else if (d.what === 'handle') {
      const v = d.values.slice();
      v[d.handle[0]] = p[0];
      v[d.handle[1]] = p[1];
      source = withRecord(d.before, state.selected, v);
    } else if (d.what === 'new') {
      source = withAppended(d.base, [shapeRecord(state.tool, d.from, p)], d.blank);
    }
    preview(source);
  }
  function up() {
    const d = state.drag;
    if (!d) return;
    const source = state.source;
    state.drag = null;
    if (source === d.before) { showAll(); return; }
    // The last preview drew this very source; it goes through once more for the checker.
    if (d.what === 'new') state.selected = -1;
    commit(source, d.before);
  }
  function finishPolyline(closed) {
    const poly = state.poly;
    state.poly = null;
    if (!poly || poly.length < 2) { drawOverlay(); return; }
    const lines = [formatRecord('LIN', [poly[0][0], poly[0][1], poly[1][0], poly[1][1], state.colour])];
    for (const p of poly.slice(2)) lines.push(formatRecord('POL', p));
    if (closed) lines.push('EOP');
    commit(withAppended(state.source, lines));
  }

  // ---- Probeflug ----
  async function fly() {
    if (!state.ready || state.busy || !state.good) return;
    state.busy = true;
    $('flug').hidden = false;
    KlivPage.begin();
    let answer;
    try {
      answer = JSON.parse(await Module.ccall('ws_fly', 'string', ['number', 'number'],
        [state.level, KlivPage.padConnected() ? 1 : 0], { async: true }));
    } finally {
      KlivPage.end();
      $('flug').hidden = true;
      state.busy = false;
    }
    state.flight = answer;
    const bytes = Module.HEAPU8.slice(Module._ws_recording(), Module._ws_recording() + Module._ws_recording_size());
    const words = { completed: 'Ausgang erreicht', burst: 'geplatzt', escaped: 'mit Esc verlassen', 'recording ended': 'beendet' };
    let text = `Probeflug: ${words[answer.outcome] || answer.outcome || 'beendet'}`;
    if (answer.failure) text += ` – das Spiel meldet: ${answer.failure}`;
    // A flight that reached the exit is not given up for a later one that did not.
    const kept = state.recording;
    const better = !kept || kept.source !== state.goodSource || kept.outcome !== 'completed' || answer.outcome === 'completed';
    if (bytes.length && better) {
      state.recording = { bytes, from: 'Probeflug', outcome: answer.outcome, source: state.goodSource };
      text += `; die Aufnahme (${bytes.length} Durchgänge) ist behalten.`;
    } else if (bytes.length) {
      text += '; behalten bleibt die frühere Aufnahme, die den Ausgang erreicht.';
    }
    $('zustand').textContent = text;
    load(state.source);
    $('lade-aufnahme').disabled = !state.recording;
    keepDraft();
  }

  // ---- Lösbar? ----
  function solve() {
    if (!state.ready || state.solving || !state.good) return;
    const budget = Math.max(1, Math.round(Number($('budget').value) || 30000));
    const worker = new Worker('werkstatt_worker.js');
    state.worker = worker;
    state.solving = true;
    $('stop').disabled = false;
    $('loesbar').disabled = true;
    const say = (text) => { $('loesermeldung').textContent = text; };
    say('Der Löser startet …');
    const source = state.goodSource;
    const phases = { search: 'Suche', choice: 'Auswahl der nachsichtigsten Lösung', robustness: 'Robustheit' };
    worker.onmessage = (e) => {
      const m = e.data;
      if (m.type === 'progress') {
        say(m.phase === 'search'
          ? `Suche: ${m.items.toLocaleString('de-DE')} Knoten durchsucht (höchstens ${budget.toLocaleString('de-DE')} je Flugstil, bis zu 4 Stile) …`
          : `${phases[m.phase] || m.phase}: ${m.items} Flüge …`);
      } else if (m.type === 'result') {
        finishSolving();
        showSolution(m.result, source, budget);
      }
    };
    worker.onerror = (e) => {
      finishSolving();
      say('Der Löser ist abgebrochen: ' + (e.message || 'unbekannter Fehler') + '. Vermutlich reichte der Speicher nicht; versuchen Sie ein kleineres Budget.');
    };
    worker.postMessage({ bytes: engine.compiled(), source, level: state.level, code: $('code').value, budget, memory: state.searchMemory });
  }
  function finishSolving() {
    if (state.worker) state.worker.terminate();
    state.worker = null;
    state.solving = false;
    $('stop').disabled = true;
    $('loesbar').disabled = false;
  }
  function stopSolving() {
    if (!state.solving) return;
    finishSolving();
    $('loesermeldung').textContent = 'Angehalten. Die Suche ist verworfen.';
  }
  function showSolution(r, source, budget) {
    const n = (x) => Number(x).toLocaleString('de-DE');
    const effort = `${n(r.expanded)} Knoten, ${n(r.passesSimulated)} Durchgänge simuliert, ${Number(r.seconds).toFixed(1).replace('.', ',')} s`;
    let text;
    if (r.error === 'memory') {
      text = 'Der Speicher reicht nicht: die Suche brauchte mehr, als der Browser gibt. Versuchen Sie ein kleineres Budget oder Zwischenziele (#@ via).';
    } else if (r.error) {
      text = `Der Löser meldet: ${r.text}`;
    } else if (!r.solved && r.outOfMemory) {
      text = `Der Speicher reicht nicht: die Suche hielt bei ${n(r.expanded)} Knoten an, weil der Browser ihr nicht mehr gibt ` +
        `(${effort}). Versuchen Sie ein kleineres Budget oder Zwischenziele (#@ via). ` +
        `Am nächsten kam ein Flug nach ${r.goalsPassed} von ${r.goals} Zwischenzielen, noch ${n(r.nearest)} Pixel Weg vom Ausgang.`;
      state.solution = { solved: false, source };
    } else if (!r.solved) {
      text = `Keine Lösung innerhalb des Budgets von ${n(budget)} Knoten je Flugstil (${r.styles} Stile; ${effort}). ` +
        `Am nächsten kam ein Flug nach ${r.goalsPassed} von ${r.goals} Zwischenzielen, noch ${n(r.nearest)} Pixel Weg vom Ausgang.`;
      state.solution = { solved: false, source };
    } else {
      const share = ((100 * r.stillReach) / r.copies).toFixed(1).replace('.', ',');
      text = (r.outOfMemory ? 'Der Speicher reichte nicht für die ganze Suche, doch vorher fand sie einen Weg. ' : '') +
        `Lösbar: in ${n(r.passes)} Durchgängen (etwa ${(r.passes / 64).toFixed(1).replace('.', ',')} s), ` +
        `die nachsichtigste von ${r.candidates} gefundenen. Robustheit: ${r.stillReach} von ${r.copies} gestörten Kopien ` +
        `(${share} %) erreichen den Ausgang. Suche: ${effort}.`;
      state.solution = { solved: true, way: r.way, source, recording: Uint8Array.from(r.recording), result: r };
      state.recording = { bytes: Uint8Array.from(r.recording), from: 'Lösung', outcome: 'completed', source };
      $('lade-aufnahme').disabled = false;
      $('zustand').textContent = 'Die Lösung des Lösers ist als Aufnahme behalten.';
      keepDraft();
    }
    state.lastSolve = r;
    $('loesermeldung').textContent = text;
    $('abspielen').disabled = !(state.solution && state.solution.solved);
    drawOverlay();
  }
  async function replaySolution() {
    const s = state.solution;
    if (!s || !s.solved || state.busy) return;
    state.busy = true;
    $('flug').hidden = false;
    KlivPage.begin();
    const at = Module._malloc(s.recording.length);
    Module.HEAPU8.set(s.recording, at);
    let answer;
    try {
      answer = JSON.parse(await Module.ccall('ws_replay', 'string', ['number', 'number', 'number'],
        [state.level, at, s.recording.length], { async: true }));
    } finally {
      Module._free(at);
      KlivPage.end();
      $('flug').hidden = true;
      state.busy = false;
    }
    state.replay = answer;
    $('zustand').textContent = answer.outcome === 'completed' ? 'Die Lösung erreicht den Ausgang.' : `Die Lösung endet: ${answer.outcome}`;
    load(state.source);
  }

  // ---- keeping and sharing ----
  const levelName = () => 'LEV_' + String(state.level).padStart(3, '0');
  function download(name, data, type) {
    const url = URL.createObjectURL(new Blob([data], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  const codesLine = () => `${state.level} = "${$('code').value.replace(/"/g, '""')}"`;

  let database = null;
  function openDatabase() {
    if (database || !window.indexedDB) return database;
    database = new Promise((resolve, reject) => {
      const request = indexedDB.open('kliv-werkstatt', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('entwuerfe', { keyPath: 'name' });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    return database;
  }
  async function store(mode, work) {
    const db = await openDatabase();
    return new Promise((resolve, reject) => {
      const t = db.transaction('entwuerfe', mode);
      const r = work(t.objectStore('entwuerfe'));
      t.oncomplete = () => resolve(r && r.result);
      t.onerror = () => reject(t.error);
    });
  }
  let keepTimer = 0;
  function keepDraft() {
    clearTimeout(keepTimer);
    keepTimer = setTimeout(async () => {
      const draft = { name: $('name').value || 'Entwurf', source: state.source, level: state.level, code: $('code').value,
        recording: state.recording ? Array.from(state.recording.bytes) : null, updated: Date.now() };
      try {
        await store('readwrite', (s) => s.put(draft));
        state.kept = draft.updated;
        listDrafts();
      } catch (e) {
        $('ablagemeldung').textContent = 'Der Entwurf ließ sich im Browser nicht ablegen: ' + e.message;
      }
    }, 300);
  }
  async function listDrafts() {
    let drafts = [];
    try { drafts = (await store('readonly', (s) => s.getAll())) || []; } catch (e) { return []; }
    drafts.sort((a, b) => b.updated - a.updated);
    const list = $('entwuerfe');
    list.innerHTML = '';
    for (const d of drafts) {
      const li = document.createElement('li');
      li.textContent = `${d.name} (Level ${d.level}, ${new Date(d.updated).toLocaleString('de-DE')})`;
      const open = document.createElement('button');
      open.textContent = 'Öffnen';
      open.addEventListener('click', () => openDraft(d));
      const remove = document.createElement('button');
      remove.textContent = 'Löschen';
      remove.addEventListener('click', async () => { await store('readwrite', (s) => s.delete(d.name)); listDrafts(); });
      li.append(open, remove);
      list.append(li);
    }
    return drafts;
  }
  function openDraft(d) {
    $('name').value = d.name;
    $('code').value = d.code || '';
    setLevel(d.level);
    state.recording = d.recording ? { bytes: Uint8Array.from(d.recording), from: 'Entwurf' } : null;
    $('lade-aufnahme').disabled = !state.recording;
    replaceSource(d.source);
  }
  // A whole new source (opened, shared, dropped): one undo step back to what was there.
  function replaceSource(source) {
    state.selected = -1;
    state.solution = null;
    commit(source);
  }
  function setLevel(n) {
    const level = Math.max(0, Math.min(9999, Math.round(Number(n)) || 0));
    state.level = level;
    $('nummer').value = String(level);
  }

  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const m = file.name.match(/LEV_(\d+)/i);
    if (m) setLevel(Number(m[1]));
    if (/\.dat$/i.test(file.name)) {
      const answer = engine.decompile(bytes);
      if (!answer.ok) { $('ablagemeldung').textContent = 'Die Leveldatei ließ sich nicht lesen: ' + answer.error; return; }
      replaceSource(answer.source);
    } else {
      replaceSource(new TextDecoder().decode(bytes));
    }
    $('name').value = file.name.replace(/\.[^.]*$/, '');
    $('ablagemeldung').textContent = `${file.name} geöffnet.`;
  }

  async function shareLink() {
    const packed = await KlivLink.pack(new TextEncoder().encode(state.source));
    const url = new URL(`werkstatt.html#nummer=${state.level}&quelle=${packed}`, location.href).href;
    $('link').value = url;
    $('ablagemeldung').textContent = 'Der Link trägt den ganzen Level; wer ihn öffnet, sieht ihn in der Werkstatt.';
    if (navigator.clipboard) navigator.clipboard.writeText(url).catch(() => {});
    return url;
  }
  async function playLink() {
    if (!state.good) return null;
    const codes = engine.codes($('code').value);
    if (!codes.ok) { $('ablagemeldung').textContent = 'Der Code geht nicht: ' + codes.error; return null; }
    const base64 = (bytes) => btoa(String.fromCharCode(...bytes));
    // The game's page plays it as level 0, the one level of its code list; the file is the same
    // whatever its number.
    const level = engine.compiled();
    const payload = { level: base64(level), codes: base64(codes.bytes) };
    if (state.recording && state.recording.source === state.goodSource) payload.log = base64(state.recording.bytes);
    const packed = await KlivLink.pack(new TextEncoder().encode(JSON.stringify(payload)));
    const url = new URL(`index.html#werkstatt=${packed}`, location.href).href;
    $('link').value = url;
    $('ablagemeldung').textContent = 'Die Spielseite spielt den Level als einzigen: Menüpunkt 1 startet ihn, 3 nimmt seinen Code, ' +
      (payload.log ? '5 zeigt die behaltene Aufnahme.' : '5 hat keine Aufnahme (keine behalten).');
    return url;
  }

  // A link's level, at the start: the source it carries (a bad one shows its error as typed).
  async function openFromAddress() {
    const fields = KlivLink.fields(location.hash);
    if (!fields.has('quelle')) return false;
    if (fields.has('nummer')) setLevel(fields.get('nummer'));
    try {
      const bytes = await KlivLink.unpack(fields.get('quelle'));
      const source = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      $('name').value = 'Geteilter Level ' + state.level;
      replaceSource(source);
      $('ablagemeldung').textContent = 'Der Level aus dem Link ist geöffnet.';
    } catch (e) {
      $('ablagemeldung').textContent = e.message;
      $('fehler').textContent = 'Der Link ließ sich nicht öffnen: ' + e.message;
      return false;
    }
    return true;
  }

  function openShipped(name) {
    const text = Module.FS.readFile('/quellen/' + name, { encoding: 'utf8' });
    setLevel(Number(name.match(/\d+/)[0]));
    $('code').value = Module.UTF8ToString(Module._ws_shipped_code(state.level));
    $('name').value = name.replace(/\.lvl$/, '');
    replaceSource(text);
  }

  // ---- wiring ----
  function wire() {
    $('quelle').addEventListener('input', typed);
    $('quelle').addEventListener('scroll', () => { $('zeilen').scrollTop = $('quelle').scrollTop; });
    overlay.addEventListener('pointerdown', down);
    overlay.addEventListener('pointermove', move);
    overlay.addEventListener('pointerup', up);
    overlay.addEventListener('pointerleave', () => { state.mouse = null; showPosition(null); });
    overlay.addEventListener('dblclick', () => { if (state.poly) finishPolyline(false); });
    $('rueckgaengig').addEventListener('click', undo);
    $('wiederholen').addEventListener('click', redo);
    $('raster').addEventListener('change', () => { state.grid = $('raster').checked; drawOverlay(); });
    $('massstab').addEventListener('change', () => { state.zoom = Number($('massstab').value); sizeCanvases(); drawOverlay(); });
    $('probeflug').addEventListener('click', fly);
    $('loesbar').addEventListener('click', solve);
    $('stop').addEventListener('click', stopSolving);
    $('abspielen').addEventListener('click', replaySolution);
    $('nummer').addEventListener('change', () => { setLevel($('nummer').value); load(state.source); keepDraft(); });
    $('code').addEventListener('change', () => { load(state.source); keepDraft(); });
    $('name').addEventListener('change', keepDraft);
    $('lade-quelle').addEventListener('click', () => download(levelName() + '.lvl', state.source, 'text/plain'));
    $('lade-datei').addEventListener('click', () => state.good && download(levelName() + '.DAT', engine.compiled(), 'application/octet-stream'));
    $('lade-aufnahme').addEventListener('click', () => state.recording && download(levelName() + '.LOG', state.recording.bytes, 'application/octet-stream'));
    $('lade-codes').addEventListener('click', () => download('codes.txt-Zeile.txt', codesLine() + '\n', 'text/plain'));
    $('teilen').addEventListener('click', shareLink);
    $('spielen').addEventListener('click', async () => { const url = await playLink(); if (url) window.open(url, '_blank'); });
    $('oeffnen').addEventListener('change', () => { if ($('oeffnen').files[0]) openFile($('oeffnen').files[0]); });
    $('mitgeliefert').addEventListener('change', () => { if ($('mitgeliefert').value) openShipped($('mitgeliefert').value); $('mitgeliefert').value = ''; });
    $('neu').addEventListener('click', () => { $('name').value = 'Entwurf ' + new Date().toLocaleString('de-DE'); replaceSource(NEW_LEVEL); });
    document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('ablage-ziel'); });
    document.addEventListener('dragleave', () => document.body.classList.remove('ablage-ziel'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      document.body.classList.remove('ablage-ziel');
      const file = e.dataTransfer.files[0];
      if (file) openFile(file);
    });
    document.addEventListener('keydown', (e) => {
      if (state.busy) return;
      const inField = ['INPUT', 'SELECT'].includes(document.activeElement.tagName);
      const key = e.key.toLowerCase();
      if ((e.ctrlKey || e.metaKey) && !e.altKey && (key === 'z' || key === 'y') && !inField) {
        e.preventDefault();
        if (key === 'y' || e.shiftKey) redo(); else undo();
        return;
      }
      if (inField || document.activeElement === $('quelle')) return;
      if (e.key === 'Delete' || e.key === 'Backspace') { e.preventDefault(); deleteSelected(); }
      else if (e.key === 'Escape') { state.poly = null; state.selected = -1; showAll(); }
      else if (e.key === 'Enter' && state.poly) finishPolyline(false);
    });
  }

  async function start() {
    state.ready = true;
    Module._ws_prepare();
    setLevel(Module._ws_last_shipped_level() + 1);
    state.palette = JSON.parse(Module.UTF8ToString(Module._ws_palette()));
    state.pictures = JSON.parse(Module.UTF8ToString(Module._ws_pictures()));
    for (const name of Module.FS.readdir('/quellen').filter((n) => n.endsWith('.lvl')).sort()) $('mitgeliefert').append(new Option(name, name));
    buildPalette();
    buildHeaderForm();
    buildTools();
    sizeCanvases();
    if (!(await openFromAddress())) {
      const drafts = await listDrafts().catch(() => []);
      const last = drafts && drafts[0];
      if (last) {
        openDraft(last);
        state.undo.length = 0;
      } else {
        setText(NEW_LEVEL);
        load(NEW_LEVEL);
      }
    }
    listDrafts();
    $('zustand').textContent = 'Bereit';
    showAll();
  }

  window.Module = {
    canvas: $('flugbild'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: () => { start().catch((e) => { $('zustand').textContent = 'Fehler: ' + e.message; console.error(e); }); },
  };
  wire();
  sizeCanvases();
  state.source = '';

  // For the page's tests: the state as the maker sees it.
  return {
    test: {
      ready: () => state.ready && $('zustand').textContent !== 'Lädt …',
      source: () => $('quelle').value,
      screen: () => Array.from(engine.screen()),
      error: () => state.error,
      errorText: () => $('fehler').textContent,
      checks: () => state.checks,
      good: () => state.good,
      solverText: () => $('loesermeldung').textContent,
      solving: () => state.solving,
      lastSolve: () => state.lastSolve,
      flight: () => state.flight,
      replay: () => state.replay,
      busy: () => state.busy,
      undoDepth: () => state.undo.length,
      redoDepth: () => state.redo.length,
      kept: () => state.kept,
      recording: () => (state.recording ? Array.from(state.recording.bytes) : null),
      bubble: () => JSON.parse(Module.UTF8ToString(Module._ws_test_bubble())),
      flightText: () => Module.UTF8ToString(Module._ws_test_text()),
      // The heap the search may hold, in MiB (0: as far as the browser lets it grow).
      setSearchMemory: (mib) => { state.searchMemory = mib; },
      shareLink, playLink,
    },
  };
})();
