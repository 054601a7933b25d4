#pragma once

#include <string>

namespace runner {

/// Where a run without `--store` keeps its fresh store.
struct FreshStoreFolder {
  /// A new folder of its own (removed when the run ends), or empty.
  std::string folder;
  /// When `folder` is empty: one line saying why none could be made.
  std::string problem;
};

/// Makes a new folder "game-headless-XXXXXX" under the system's temporary
/// folder (TMPDIR, else /tmp). Where TMPDIR names nothing, a file, or a
/// folder that cannot be written, `folder` is empty and `problem` says so:
/// the run then keeps its store in memory, never in the working folder.
FreshStoreFolder makeFreshStoreFolder();

}  // namespace runner
