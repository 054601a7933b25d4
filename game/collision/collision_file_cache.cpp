#include "game/collision/collision_file_cache.h"

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/file_utils.h"

namespace {

// A file is known by its name and by the search paths it was found through,
// so a test or a run on another asset tree never sees a stale parse.
struct CachedFile {
  std::string name;
  std::vector<std::string> searchPaths;
  std::shared_ptr<const CollisionFile> file;  // null: could not be read or parsed
};

struct Cache {
  std::vector<CachedFile> files;  // two in the game: a list beats a map here
  bool caching = true;
  bool resetHookAdded = false;
};

Cache& cache() {
  static Cache instance;
  return instance;
}

std::shared_ptr<const CollisionFile> readAndParse(std::string_view name) {
  engine::Result<std::string> text = engine::FileUtils::getInstance().getStringFromFile(name);
  // The file access has already said why a read failed.
  if (!text) return nullptr;
  auto parsed = CollisionFile::parse(*text, std::string(name));
  if (!parsed) return nullptr;
  return std::move(parsed).value();
}

}  // namespace

std::shared_ptr<const CollisionFile> loadCollisionFile(std::string_view name) {
  Cache& c = cache();
  if (!c.caching) return readAndParse(name);
  if (!c.resetHookAdded) {
    c.resetHookAdded = true;
    engine::Director::getInstance()->addResetHook([] { clearCollisionFileCache(); });
  }
  const std::vector<std::string>& paths = engine::FileUtils::getInstance().getSearchPaths();
  for (const CachedFile& entry : c.files) {
    if (entry.name == name && entry.searchPaths == paths) return entry.file;
  }
  c.files.push_back(CachedFile{std::string(name), paths, readAndParse(name)});
  return c.files.back().file;
}

void setCollisionFileCaching(bool on) {
  cache().caching = on;
}

void clearCollisionFileCache() {
  cache().files.clear();
}
