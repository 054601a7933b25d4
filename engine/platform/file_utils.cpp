/*
 * Finds assets by name in an ordered list of folders and reads them whole. Each lookup validates
 * the name, then tries the folders in turn; the reading calls log a failure as well as returning
 * it, while the path and existence queries stay silent. The folder list belongs to the one shared
 * instance, so it has to be set before assets are looked up.
 */
#include "engine/platform/file_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/file_io.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"files"};
}  // namespace

namespace engine {
namespace {

std::string normalizedFolder(std::string path) {
  // Lookups join folder and name directly, so "res" must become "res/". An empty path stays empty,
  // since a slash would turn it into the root folder.
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a regular file counts, while a folder of that name does not.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Quotes a name for a message, cut short so that a hostile name cannot make
// the line unbounded.
std::string quoted(std::string_view name) {
  constexpr std::size_t kShownBytes = 200;
  std::string out = "\"";
  out.append(name.substr(0, kShownBytes));
  if (name.size() > kShownBytes) out.append("...");
  out.push_back('"');
  return out;
}

template <class T>
Result<T> reported(Result<T> result) {
  if (!result) logErrorOnce(kLog, result.error(), result.error());
  return result;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  static FileUtils instance;
  return instance;
}

void FileUtils::resetInstance() {
  // Assigns over the existing object, so references obtained earlier stay valid and see the reset
  // state.
  getInstance() = FileUtils{};
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  for (auto& path : paths) path = normalizedFolder(std::move(path));
  searchPaths_ = std::move(paths);
}

void FileUtils::addSearchPath(std::string path) {
  searchPaths_.push_back(normalizedFolder(std::move(path)));
}

Status FileUtils::checkAssetName(std::string_view name) {
  if (name.empty()) return Error{"empty asset name"};
  if (name.size() > kMaxNameBytes) {
    return Error{"asset name of " + std::to_string(name.size()) + " bytes is too long"};
  }
  // The system calls take C strings and would stop at the NUL, opening a different file than the
  // name says.
  if (name.find('\0') != std::string_view::npos) {
    return Error{"asset name " + quoted(name) + " contains a NUL byte"};
  }
  if (name.front() == '/') return Error{"asset name " + quoted(name) + " is absolute"};
  std::size_t start = 0;
  // Compares whole components, so "a..b" passes. For "a/..", the first pass tests "a" and moves
  // start to 2, the second tests ".." and refuses. The last component ends at the name's size,
  // which puts start past it and ends the loop.
  while (start <= name.size()) {
    const auto end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") {
      return Error{"asset name " + quoted(name) + " has a \"..\" component"};
    }
    start = end + 1;
  }
  return Done{};
}

Result<std::string> FileUtils::locate(std::string_view name) const {
  if (auto valid = checkAssetName(name); !valid) return Error{valid.error()};
  for (const auto& folder : searchPaths_) {
    std::string candidate = folder;
    candidate.append(name);
    // The first folder holding the file wins, so earlier search paths override later ones.
    if (isRegularFile(candidate)) return candidate;
  }
  if (searchPaths_.empty())
    return Error{"asset " + quoted(name) + " not found (no search path set)"};
  std::string message = "asset " + quoted(name) + " not found in";
  for (const auto& folder : searchPaths_) message += " " + quoted(folder);
  return Error{message};
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
  auto found = locate(name);
  // The reason for a failure is dropped; an empty string stands for both a refused name and a
  // missing file.
  return found ? std::move(found).value() : std::string();
}

bool FileUtils::isFileExist(std::string_view name) const {
  return locate(name).ok();
}

Result<std::string> FileUtils::getStringFromFile(std::string_view name) const {
  auto path = locate(name);
  if (!path) return reported<std::string>(Error{path.error()});
  // The file can still vanish or prove too large after it was located, so the read's own error is
  // reported too.
  return reported(readFileToString(*path, kMaxFileBytes));
}

Result<std::vector<std::uint8_t>> FileUtils::getDataFromFile(std::string_view name) const {
  auto path = locate(name);
  if (!path) return reported<std::vector<std::uint8_t>>(Error{path.error()});
  return reported(readFileToBytes(*path, kMaxFileBytes));
}

}  // namespace engine
