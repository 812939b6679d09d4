'use strict';
// The workshop's solver in a Web Worker: one search a worker, so that the page's "Stop" simply
// ends the worker. Messages in: {bytes, source, level, budget}. Out: {type: 'ready'},
// {type: 'progress', phase, items} while it searches, {type: 'result', result} at the end.
let job = null;
let ready = false;

function run() {
  if (!ready || !job) return;
  const { bytes, source, level, budget } = job;
  job = null;
  const at = Module._malloc(bytes.length);
  Module.HEAPU8.set(bytes, at);
  const text = Module.ccall('ws_solve', 'string', ['number', 'number', 'string', 'number', 'number'],
                            [at, bytes.length, source, level, budget]);
  Module._free(at);
  postMessage({ type: 'result', result: JSON.parse(text) });
}

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // Memory that cannot grow further ends the module: say so instead of a bare failure.
  onAbort: (what) => postMessage({
    type: 'result', result: { error: /memory|OOM|enlarge/i.test(String(what)) ? 'memory' : 'game', text: String(what) } }),
  onRuntimeInitialized: () => { ready = true; postMessage({ type: 'ready' }); run(); },
};
onmessage = (e) => { job = e.data; run(); };
importScripts('werkstatt_solver.js');
