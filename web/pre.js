// Runs inside ironleap.js before the program starts: puts the save store on the browser's
// persistent storage. The page (page.js) made `Module` and shows what the hooks report.
(function () {
  var inPage = typeof window === "object" && typeof document === "object";
  if (!inPage) return;  // Node.js: the store stays in memory; the command line says where
  var SAVE_DIR = "/save";
  var syncing = false, again = false, failed = false;

  function report(kind, detail) {
    if (Module.ironleapStorage) Module.ironleapStorage(kind, detail);
  }

  // Copies the store to IndexedDB. IDBFS writes every changed file in one IndexedDB transaction,
  // so what the browser keeps is the store as one commit left it, never a mix of two. A commit
  // while a copy is under way asks for one more copy after it.
  function flush() {
    if (failed) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        failed = true;
        report("refused", String(err && err.message || err));
        return;
      }
      report("saved");
      if (again) { again = false; flush(); }
    });
  }
  Module.ironleapSaveCommitted = flush;
  Module.ironleapSaveFlush = flush;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(SAVE_DIR);
    var idb = null;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) {
      failed = true;
      report("refused", "this browser gives the page no IndexedDB");
      return;
    }
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency("ironleap-save");
    FS.syncfs(true, function (err) {
      if (err) {
        failed = true;
        report("refused", String(err && err.message || err));
      } else {
        report("loaded");
      }
      removeRunDependency("ironleap-save");
    });
  });
})();

// The WebGL context the program draws with (the tests lose and restore it).
Module.ironleapGL = function () {
  return typeof GL === "object" && GL.currentContext ? GL.currentContext.GLctx : null;
};
