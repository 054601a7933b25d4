#include "app/web/browser_storage.h"

#include <emscripten.h>

namespace web {
namespace {

// FS.syncfs runs one transfer at a time: a request during a transfer is
// folded into one more transfer after it.
EM_JS(void, jsMountStorage, (const char* folder), {
  const path = UTF8ToString(folder);
  const storage =
      Module.gameStorage = {ready : false, pending : null, busy : false, again : false, saves : 0};
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(
      true, function(error) {
        if (error) console.error("saved progress could not be read: " + error);
        storage.ready = true;
      });
  // A page put away (another app, the tab hidden) saves at once: it may not
  // get another moment.
  document.addEventListener(
      "visibilitychange", function() {
        if (document.visibilityState == "hidden" && storage.pending) storage.pending();
      });
});

EM_JS(int, jsStorageReady, (), { return Module.gameStorage && Module.gameStorage.ready ? 1 : 0; });

// The transfer starts once the page is idle (within half a second), not in
// the frame that flushed: it walks the folder, work a loading frame can do
// without. Flushes before it starts need no transfer of their own.
EM_JS(void, jsSaveStorage, (), {
  const storage = Module.gameStorage;
  if (!storage || !storage.ready || storage.pending) return;
  if (storage.busy) {
    storage.again = true;
    return;
  }
  const schedule = function() {
    let started = false;
    const start = storage.pending = function() {
      if (started) return;
      started = true;
      storage.pending = null;
      storage.busy = true;
      FS.syncfs(false, done);
    };
    if (typeof requestIdleCallback == "function") {
      requestIdleCallback(start, {timeout : 500});
    } else {
      setTimeout(start, 0);
    }
  };
  const done = function(error) {
    if (error) console.error("progress could not be saved: " + error);
    storage.saves++;
    storage.busy = false;
    if (storage.again) {
      storage.again = false;
      schedule();
    }
  };
  schedule();
});

EM_JS(int, jsStorageSaves, (), { return Module.gameStorage ? Module.gameStorage.saves : 0; });

}  // namespace

void mountBrowserStorage() {
  jsMountStorage(kStorageFolder);
}

bool browserStorageReady() {
  return jsStorageReady() != 0;
}

void saveBrowserStorage() {
  jsSaveStorage();
}

int browserStorageSaves() {
  return jsStorageSaves();
}

}  // namespace web
