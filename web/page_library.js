// The JavaScript the browser back end calls (linked with --js-library): the data
// folder in IndexedDB, the page's language, and telling the page the game ended.
mergeInto(LibraryManager.library, {
  // Mounts IndexedDB at the folder and loads it; calls kovra_storage_ready when
  // done, whatever happened.
  kovra_mount_idbfs__deps: ['$FS', '$IDBFS'],
  kovra_mount_idbfs: function(folder) {
    const path = UTF8ToString(folder);
    const done = function() { Module._kovra_storage_ready(); };
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      console.warn('kovra: no IndexedDB storage: ' + e);
      setTimeout(done, 0);
      return;
    }
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(function() {});
    }
    Module.kovraStorage = {busy: false, again: false};
    FS.syncfs(true, function(error) {
      if (error) console.warn('kovra: reading IndexedDB failed: ' + error);
      done();
    });
  },

  // Writes the folder's changes to IndexedDB; one write at a time, and one more
  // after it when asked for meanwhile.
  kovra_sync_idbfs__deps: ['$FS'],
  kovra_sync_idbfs: function() {
    const state = Module.kovraStorage;
    if (!state) return;
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    const run = function() {
      FS.syncfs(false, function(error) {
        if (error) console.warn('kovra: writing IndexedDB failed: ' + error);
        if (state.again) {
          state.again = false;
          run();
        } else {
          state.busy = false;
        }
      });
    };
    run();
  },

  // The page's language as a two-letter code ("ko-KR" gives "ko"), malloc'ed.
  kovra_page_language: function() {
    const text = (navigator.language || 'en').split('-')[0];
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
  },

  // The value of the page's query parameter `name`, malloc'ed; null when it has none.
  kovra_page_parameter: function(name) {
    const text = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
  },

  // Tells the page's script that the game quit ("quit") or cannot go on ("failed").
  kovra_page_ended: function(how, why) {
    if (Module.kovraEnded) Module.kovraEnded(UTF8ToString(how), UTF8ToString(why));
  },
});
