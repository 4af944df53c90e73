// The save store's folder in IndexedDB (emscripten's IDBFS), included ahead of the program.
// gwOpenStore reads it in and then starts the game; gwWriteStore writes it out.

// ?scene=NAME opens another scene first; ?step=fixed steps 1/60 s a frame, as `run` does;
// ?timeline=FILE plays assets/timelines/FILE (at that step); ?frames=N stops after N frames
// (Module.gwDone is then true).
Module['gwOpenStore'] = function () {
  var query = new URLSearchParams(location.search);
  var scene = query.get('scene') || '';
  var fixed = query.get('step') === 'fixed' ? 1 : 0;
  var timeline = query.get('timeline') || '';
  var frames = Number(query.get('frames') || 0) | 0;
  var go = function (failed) {
    Module.ccall('gw_web_start', null, ['number', 'string', 'number', 'string', 'number'],
      [failed, scene, fixed, timeline, frames]);
  };
  FS.mkdir('/store');
  try {
    FS.mount(IDBFS, {}, '/store');
  } catch (e) {
    console.warn('groundwork: IndexedDB cannot be used: ' + e);
    go(1);
    return;
  }
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('groundwork: the save store could not be read from IndexedDB: ' + err);
      // A fresh folder in memory; IndexedDB keeps what it holds.
      try {
        FS.unmount('/store');
      } catch (e) {}
      go(1);
      return;
    }
    go(0);
  });
};

Module['gwWriteStore'] = function () {
  FS.syncfs(false, function (err) {
    if (err) console.warn('groundwork: the save store could not be written to IndexedDB: ' + err);
    Module.gwSyncs = (Module.gwSyncs || 0) + 1;
    Module._gw_web_synced(err ? 1 : 0);
  });
};
