/*
 * Builds asset names from the names that asset files write down, by text alone and without
 * touching the file system. The folder and the relative name are split into one shared stack of
 * components, which is then joined again with single slashes.
 */
#include "engine/resources/asset_path.h"

#include <vector>

#include "engine/base/asset_name_limit.h"
#include "engine/base/printable_text.h"

namespace engine {

std::string assetFolderOf(std::string_view assetName) {
  const auto slash = assetName.rfind('/');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(assetName.substr(0, slash + 1));
}

Result<std::string> resolveAssetName(std::string_view folder, std::string_view relative) {
  const std::string quoted = quotedName(relative);
  if (relative.empty()) return Error{"empty file name"};
  if (relative.front() == '/') return Error{"file name " + quoted + " is absolute"};
  if (relative.find('\0') != std::string_view::npos ||
      relative.find('\\') != std::string_view::npos)
    return Error{"file name " + quoted + " holds a NUL or a backslash"};

  std::vector<std::string_view> parts;
  const auto walk = [&parts](std::string_view path) -> bool {
    std::size_t start = 0;
    // With "<=" an empty path or one ending in "/" yields one last empty part, which is skipped
    // below.
    while (start <= path.size()) {
      const auto end = std::min(path.find('/', start), path.size());
      const std::string_view part = path.substr(start, end - start);
      if (part == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
    return true;
  };
  // The folder goes first, so that ".." in the relative name can take its parts back: "map/" and
  // "../a.png" leave only "a.png", while "../../a.png" finds the stack empty and fails.
  if (!walk(folder) || !walk(relative))
    return Error{"file name " + quoted + " reaches outside the asset tree"};
  // Reached when everything cancels out, as with "map/" and "..".
  if (parts.empty()) return Error{"file name " + quoted + " names a folder"};
  std::string name;
  for (const std::string_view part : parts) {
    if (!name.empty()) name += '/';
    name.append(part);
    // The file access would refuse it: say so here, before the name travels.
    if (name.size() > kMaxAssetNameBytes)
      return Error{"file name " + quoted + " is longer than " + std::to_string(kMaxAssetNameBytes) +
                   " bytes"};
  }
  return name;
}

}  // namespace engine
