#include "engine/platform/file_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/printable_text.h"
#include "engine/platform/file_io.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"files"};
}  // namespace

namespace engine {
namespace {

std::string normalizedFolder(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Where `path` really is, every link on the way followed; "" when some part
// of it cannot be resolved.
std::string realPathOf(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(
      ::realpath(path.empty() ? "." : path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// Whether some part of `name` below `folder` (the file or a folder on its
// way) is a link. Only then is the real place asked for: most trees hold
// none, and where paths cannot be resolved (a browser's file system) a tree
// without links is read as before.
bool passesALink(const std::string& folder, std::string_view name) {
  std::string path = folder;
  std::size_t start = 0;
  while (start < name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    path.append(name.substr(start, end - start));
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return true;
    path.push_back('/');
    start = end + 1;
  }
  return false;
}

// Whether `real` (a resolved path) lies inside the resolved folder `root`.
bool liesInside(const std::string& real, const std::string& root) {
  if (real.empty() || root.empty()) return false;
  if (root == "/") return true;
  return real.size() > root.size() && real.starts_with(root) && real[root.size()] == '/';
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
  if (name.find('\0') != std::string_view::npos) {
    return Error{"asset name " + quotedName(name) + " contains a NUL byte"};
  }
  if (name.front() == '/') return Error{"asset name " + quotedName(name) + " is absolute"};
  std::size_t start = 0;
  while (start <= name.size()) {
    const auto end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") {
      return Error{"asset name " + quotedName(name) + " has a \"..\" component"};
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
    if (!isRegularFile(candidate)) continue;
    // A link in the tree (the file or a folder on its way) may lead
    // anywhere: refused like a ".." name when it ends outside the tree.
    if (passesALink(folder, name)) {
      const std::string real = realPathOf(candidate);
      if (!liesInside(real, realPathOf(folder))) {
        return Error{"asset " + quotedName(name) + " leads out of the asset tree, to " +
                     quotedName(real.empty() ? candidate : real)};
      }
    }
    return candidate;
  }
  if (searchPaths_.empty())
    return Error{"asset " + quotedName(name) + " not found (no search path set)"};
  std::string message = "asset " + quotedName(name) + " not found in";
  for (const auto& folder : searchPaths_) message += " " + quotedName(folder);
  return Error{message};
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
  auto found = locate(name);
  return found ? std::move(found).value() : std::string();
}

bool FileUtils::isFileExist(std::string_view name) const {
  return locate(name).ok();
}

Result<std::string> FileUtils::getStringFromFile(std::string_view name) const {
  auto path = locate(name);
  if (!path) return reported<std::string>(Error{path.error()});
  return reported(readFileToString(*path, kMaxFileBytes));
}

Result<std::vector<std::uint8_t>> FileUtils::getDataFromFile(std::string_view name) const {
  auto path = locate(name);
  if (!path) return reported<std::vector<std::uint8_t>>(Error{path.error()});
  return reported(readFileToBytes(*path, kMaxFileBytes));
}

}  // namespace engine
