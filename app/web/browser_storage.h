#pragma once

#include <string>

namespace web {

/// The browser's lasting storage for the game's files: a folder of
/// emscripten's file system backed by IndexedDB (IDBFS). The files live in
/// memory while the page runs; mountBrowserStorage() reads them in from the
/// browser's database, saveBrowserStorage() writes them back out.
///
/// The folder where the files live (the settings store's home).
inline constexpr const char* kStorageFolder = "/persist";

/// Makes the folder, mounts IndexedDB there and starts reading its files in.
/// The read completes between frames: poll browserStorageReady().
void mountBrowserStorage();
/// True once the files read at mount time are in the folder (also when the
/// browser's database could not be read: the folder then starts empty, and
/// the reason is on the console).
bool browserStorageReady();
/// Writes the folder back to IndexedDB, in the background, once the page is
/// idle (within half a second; at once when the page is put away), not in
/// the frame that asked. A save asked for while one runs follows it, so the
/// last one always lands.
void saveBrowserStorage();
/// How many saves have completed (for the page's test).
int browserStorageSaves();

}  // namespace web
