// Appended to the module's generated script (--post-js). A call that may throw, made where its
// caller has a destructor to run or a catch, goes through an invoke_* import: a JavaScript
// function that catches the exception for the caller. Emscripten 3.1.6 generates them to reach
// the callee through the module's exported dynCall_* and the stack pointer through its exported
// stackSave, and with Asyncify every export is wrapped to keep its stack of calls into the
// module: three crossings and two wrappers a call, about a dozen calls a game-loop pass. These
// take the callee from the function table and the stack pointer from the unwrapped export, and
// otherwise do what the generated ones do: the same catch, stack restore and flag for the
// caller. They never start a call into the module from outside, which is all the wrappers'
// stack is for: the export that started the running call stays the one Asyncify rewinds from.
// The page's test checks that they are in place.
(function () {
  // Only invokes whose arguments and result are plain numbers: i64 ones pass their halves through
  // helpers of their own and stay as generated.
  const SIMPLE = /^invoke_[vifd][ifd]*$/;
  const replaced = [];
  let rawExports = null;
  let rawStackSave = null;
  const table = [];
  const callee = (index) => table[index] || (table[index] = wasmTable.get(index));
  // The unwrapped stackSave: the wrapped one, once called, is the module's export under the
  // same (minified) key.
  const stackPointer = () => {
    if (!rawStackSave) {
      stackSave();
      const key = Object.keys(Module['asm']).find((k) => Module['asm'][k] === stackSave);
      rawStackSave = key && rawExports[key] ? rawExports[key] : stackSave;
    }
    return rawStackSave();
  };
  const caught = (sp, e) => {
    stackRestore(sp);
    if (e !== e + 0) throw e;
    _setThrew(1, 0);
  };
  // One function for each number of arguments up to the common ones: spreading them costs more
  // than the call it wraps.
  const byArity = [
    (i) => { const sp = stackPointer(); try { return callee(i)(); } catch (e) { caught(sp, e); } },
    (i, a) => { const sp = stackPointer(); try { return callee(i)(a); } catch (e) { caught(sp, e); } },
    (i, a, b) => { const sp = stackPointer(); try { return callee(i)(a, b); } catch (e) { caught(sp, e); } },
    (i, a, b, c) => { const sp = stackPointer(); try { return callee(i)(a, b, c); } catch (e) { caught(sp, e); } },
    (i, a, b, c, d) => { const sp = stackPointer(); try { return callee(i)(a, b, c, d); } catch (e) { caught(sp, e); } },
    (i, a, b, c, d, f) => {
      const sp = stackPointer();
      try { return callee(i)(a, b, c, d, f); } catch (e) { caught(sp, e); }
    },
    (i, a, b, c, d, f, g) => {
      const sp = stackPointer();
      try { return callee(i)(a, b, c, d, f, g); } catch (e) { caught(sp, e); }
    },
    (i, a, b, c, d, f, g, h) => {
      const sp = stackPointer();
      try { return callee(i)(a, b, c, d, f, g, h); } catch (e) { caught(sp, e); }
    },
  ];
  const spread = (i, ...args) => { const sp = stackPointer(); try { return callee(i)(...args); } catch (e) { caught(sp, e); } };
  const direct = (name) => byArity[name.length - 'invoke_v'.length] || spread;
  for (const key of Object.keys(asmLibraryArg)) {
    const generated = asmLibraryArg[key];
    if (typeof generated === 'function' && SIMPLE.test(generated.name)) {
      asmLibraryArg[key] = direct(generated.name);
      replaced.push(generated.name);
    }
  }
  const instrument = Asyncify.instrumentWasmExports;
  Asyncify.instrumentWasmExports = function (exports) {
    rawExports = exports;
    return instrument(exports);
  };
  // For the page's test: which invokes go the direct way, and whether they found the unwrapped
  // stackSave (after the first of them ran).
  Module['directInvokes'] = () => ({ replaced, stackSaveUnwrapped: !!rawStackSave && rawStackSave !== stackSave });
})();
