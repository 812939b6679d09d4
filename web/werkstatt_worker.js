'use strict';
// The workshop's solver in a Web Worker: one search a worker, so that the page's "Stop" simply
// ends the worker. Messages in: {bytes, source, level, code, budget, memory (MiB; 0: all it
// may)}. Out: {type: 'ready'},
// {type: 'progress', phase, items} while it searches, {type: 'result', result} at the end.
let job = null;
let ready = false;

// Not "run": the module's script, loaded into this same scope, has a function of that name.
function solveJob() {
  if (!ready || !job) return;
  const { bytes, source, level, code, budget, memory } = job;
  job = null;
  try {
    const at = Module._malloc(bytes.length);
    Module.HEAPU8.set(bytes, at);
    const text = Module.ccall('ws_solve', 'string', ['number', 'number', 'string', 'number', 'string', 'number', 'number'],
                              [at, bytes.length, source, level, code, budget, memory || 0]);
    Module._free(at);
    postMessage({ type: 'result', result: JSON.parse(text) });
  } catch (e) {
    postMessage({ type: 'result', result: { error: /memory|OOM|enlarge/i.test(String(e)) ? 'memory' : 'game', text: String(e) } });
  }
}

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // Memory that cannot grow further ends the module: say so instead of a bare failure.
  onAbort: (what) => postMessage({
    type: 'result', result: { error: /memory|OOM|enlarge/i.test(String(what)) ? 'memory' : 'game', text: String(what) } }),
  onRuntimeInitialized: () => { ready = true; postMessage({ type: 'ready' }); solveJob(); },
};
onmessage = (e) => { job = e.data; solveJob(); };
importScripts('werkstatt_solver.js');
