/*
 * Keeps the state of the transfers in Module.gameStorage, which the C++ functions reach through
 * small JavaScript bodies. Mounting starts the read and sets ready when it ends; a save asked for
 * before that is dropped, so a folder not yet filled is not written over the stored files.
 */
#include "app/web/browser_storage.h"

#include <emscripten.h>

namespace web {
namespace {

// FS.syncfs runs one transfer at a time: a request during a transfer is
// folded into one more transfer after it.
EM_JS(void, jsMountStorage, (const char* folder), {
  const path = UTF8ToString(folder);
  const storage = Module.gameStorage = {ready : false, busy : false, again : false, saves : 0};
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(
      true, function(error) {
        if (error) console.error("saved progress could not be read: " + error);
        storage.ready = true;
      });
});

EM_JS(int, jsStorageReady, (), { return Module.gameStorage && Module.gameStorage.ready ? 1 : 0; });

EM_JS(void, jsSaveStorage, (), {
  const storage = Module.gameStorage;
  if (!storage || !storage.ready) return;
  if (storage.busy) {
    // One flag is enough for any number of requests, as the follow-up transfer starts after all of
    // them.
    storage.again = true;
    return;
  }
  storage.busy = true;
  const done = function(error) {
    if (error) console.error("progress could not be saved: " + error);
    // Rises after a failed transfer too. Three requests in a row make two transfers, so it grows
    // by 2.
    storage.saves++;
    if (storage.again) {
      storage.again = false;
      FS.syncfs(false, done);
    } else {
      storage.busy = false;
    }
  };
  FS.syncfs(false, done);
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
