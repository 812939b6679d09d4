'use strict';
// The game's page on a level from the workshop: an address "index.html#werkstatt=..." (made by
// the workshop's "Spielen") carries a level file, a level-code list of that one level and
// perhaps its recording. Before the game starts they replace the data's level 0, its code list
// and its recording, so the menu's start, code entry and replay all play that level and its
// completion runs the finale. A damaged address leaves the shipped game as it is and says so.
(() => {
  const packed = typeof KlivLink !== 'undefined' && KlivLink.fields(location.hash).get('werkstatt');
  if (!packed || typeof Module === 'undefined') return;
  let files = null;
  const say = (text) => {
    const status = document.getElementById('status');
    if (status) status.textContent = text;
  };
  const bytes = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  Module.preRun = [].concat(Module.preRun || [], () => {
    Module.addRunDependency('werkstatt');
    KlivLink.unpack(packed)
      .then((json) => {
        const level = JSON.parse(new TextDecoder().decode(json));
        files = { 'LEV_000.DAT': bytes(level.level), 'Lev_XXX.DAT': bytes(level.codes) };
        if (level.log) files['LEV_000.LOG'] = bytes(level.log);
      })
      .catch((e) => { console.warn('werkstatt: ' + e.message); })
      .finally(() => Module.removeRunDependency('werkstatt'));
  });
  const started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    if (files) {
      if (!files['LEV_000.LOG']) {
        try { Module.FS.unlink('/data/DAT/LEV_000.LOG'); } catch (e) { /* none shipped */ }
      }
      for (const [name, data] of Object.entries(files)) Module.FS.writeFile('/data/DAT/' + name, data);
    }
    if (started) started();
    say(files ? 'Läuft: ein Level aus der Werkstatt' : 'Der Level aus der Werkstatt ließ sich nicht lesen; es läuft das mitgelieferte Spiel.');
  };
})();
