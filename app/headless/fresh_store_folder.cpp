#include "app/headless/fresh_store_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/printable_text.h"

namespace runner {
namespace {

// Longest folder name said, before quoting.
constexpr std::size_t kMaxNameBytes = 200;

std::string unusable(const std::string& folder, const std::string& why) {
  return "the temporary folder " + engine::printableText(folder, kMaxNameBytes) +
         " (TMPDIR) cannot hold the run's fresh store (" + why + "); it is kept in memory";
}

}  // namespace

FreshStoreFolder makeFreshStoreFolder() {
  const char* named = std::getenv("TMPDIR");
  const std::string shown = named && *named ? named : "/tmp";
  // The error_code form: TMPDIR naming nothing or a file is no reason to stop.
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return {"", unusable(shown, error.message())};
  std::string pattern = (base / "game-headless-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {"", unusable(shown, std::strerror(errno))};
  return {pattern, ""};
}

}  // namespace runner
