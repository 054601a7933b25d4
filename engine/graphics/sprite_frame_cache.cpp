/*
 * Turns sprite sheets into named frames that share one texture. A sheet is either parsed on demand
 * or parsed ahead on the loader thread and left in a waiting map, from which the next add by file
 * takes it. Each way of adding then settles on a texture and passes both to addFrames, which
 * checks every rectangle and stores the frames by name. Lookups read that map and report a missing
 * name through a set of faults already said.
 */
#include "engine/graphics/sprite_frame_cache.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/graphics/texture_cache.h"
#include "engine/platform/file_utils.h"
#include "engine/resources/plist_reader.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"frames"};
}  // namespace

namespace engine {
namespace {

// The folder part of an asset name, with its trailing slash ("" for none).
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot counts as an extension only after the last slash: "ui/hero.plist" gives "ui/hero.png",
// while "v1.2/hero" keeps its folder's dot and gives "v1.2/hero.png".
std::string withPngExtension(const std::string& plist) {
  const auto slash = plist.rfind('/');
  const auto dot = plist.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache instance;
  return &instance;
}

SpriteFrameCache::SpriteFrameCache() {
  // The hook can keep `this` because the only instance is the static one in getInstance().
  Director::getInstance()->addResetHook([this] { reset(); });
}

void SpriteFrameCache::reset() {
  frames_.clear();
  prepared_.clear();
  reported_.clear();
}

// Callers prefix their keys ("texture:", "frame:"), so a sheet and a frame of the same name do not
// silence each other.
void SpriteFrameCache::reportOnce(const std::string& key, const std::string& message) const {
  // Remembering is capped so that endless distinct bad names cannot grow the
  // set without bound; past the cap every fault is simply said.
  constexpr std::size_t kMaxRemembered = 4096;
  if (reported_.contains(key)) return;
  if (reported_.size() < kMaxRemembered) reported_.insert(key);
  logError(kLog, message);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  // The sheet is read before the texture because it may name it. This uses up a prepared sheet
  // even if the texture then fails to load, so a retry parses the file again.
  auto sheet = readSheet(plist);
  if (!sheet) return false;
  const std::string textureName = sheet->textureFileName.empty()
                                      ? withPngExtension(plist)
                                      : folderOf(plist) + sheet->textureFileName;
  RefPtr<Texture2D> texture = TextureCache::getInstance()->addImage(textureName);
  if (!texture) return false;  // the texture cache has said why
  addFrames(plist, *sheet, false, texture);
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFileName) {
  auto sheet = readSheet(plist);
  if (!sheet) return false;
  RefPtr<Texture2D> texture = TextureCache::getInstance()->addImage(textureFileName);
  if (!texture) return false;
  addFrames(plist, *sheet, false, texture);
  return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  // Checked before readSheet, so a prepared sheet stays waiting for a later add that has a
  // texture.
  if (!texture) {
    reportOnce("texture:" + plist, plist + ": no texture, no frames added");
    return false;
  }
  auto sheet = readSheet(plist);
  if (!sheet) return false;
  addFrames(plist, *sheet, false, RefPtr<Texture2D>(texture));
  return true;
}

void SpriteFrameCache::prepareSpriteFramesAsync(const std::string& plist) {
  // The name is captured by value since the task outlives this call. The outer function does the
  // parsing on the loader thread; the function it returns is the only part that touches the
  // cache's map, which has no lock.
  TextureCache::getInstance()->runOnLoaderThread([plist]() -> std::function<void()> {
    // A sheet that cannot be read is said here, once, and kept as a failure
    // so that its add does not read it again.
    return [plist, parsed = parseSheetFile(plist)]() mutable {
      SpriteFrameCache* cache = getInstance();
      // At the cap even a sheet already waiting is not refreshed; below it, a second preparation
      // replaces the first.
      if (cache->prepared_.size() < kMaxPreparedSheets)
        cache->prepared_.insert_or_assign(plist, std::move(parsed));
    };
  });
}

// A prepared entry serves one add only. A stored failure is handed out once as nullopt, and the
// call after that tries the file again.
std::optional<SpriteSheetData> SpriteFrameCache::readSheet(const std::string& plist) {
  if (auto found = prepared_.find(plist); found != prepared_.end()) {
    std::optional<SpriteSheetData> sheet = std::move(found->second);
    prepared_.erase(found);
    return sheet;
  }
  return parseSheetFile(plist);
}

// Uses no member of the cache, which is what lets the loader thread call it.
std::optional<SpriteSheetData> SpriteFrameCache::parseSheetFile(const std::string& plist) {
  // The file access and the reader say what is wrong themselves (thread-safe).
  auto text = FileUtils::getInstance().getStringFromFile(plist);
  if (!text) return std::nullopt;
  auto sheet = readSpriteSheet(*text, plist);
  if (!sheet) return std::nullopt;
  return std::move(sheet).value();
}

bool SpriteFrameCache::addSpriteFramesFromSheet(const std::string& plist,
                                                const SpriteSheetData& sheet) {
  const std::string textureName = sheet.textureFileName.empty()
                                      ? withPngExtension(plist)
                                      : folderOf(plist) + sheet.textureFileName;
  RefPtr<Texture2D> texture = TextureCache::getInstance()->addImage(textureName);
  if (!texture) return false;  // the texture cache has said why
  // Passing true keeps frames already held from this same texture, so their pointers stay valid
  // across repeated adds; the add-by-file overloads pass false and replace them.
  addFrames(plist, sheet, true, texture);
  return true;
}

void SpriteFrameCache::addFrames(const std::string& plist, const SpriteSheetData& sheet,
                                 bool keepHeld, const RefPtr<Texture2D>& texture) {
  for (const auto& frame : sheet.frames) {
    if (keepHeld) {
      const auto held = frames_.find(frame.name);
      // Only the texture is compared: a held frame stays even if the sheet now gives another
      // rectangle for its name.
      if (held != frames_.end() && held->second->getTexture() == texture.get()) continue;
    }
    const Rect rect(frame.rect.x, frame.rect.y, frame.rect.width, frame.rect.height);
    // A frame that does not fit the texture it is given (a sheet paired with
    // the wrong picture) would sample outside it; it is left out instead.
    const float coveredWidth = frame.rotated ? rect.size.height : rect.size.width;
    // A rotated frame covers its upright size with the sides swapped. One of 30 × 50 at x = 100
    // reaches x = 150, so a texture 140 wide leaves it out, though unrotated it would end at 130.
    // Ending exactly on the texture's edge is accepted.
    const float coveredHeight = frame.rotated ? rect.size.width : rect.size.height;
    if (rect.getMinX() + coveredWidth > static_cast<float>(texture->getPixelsWide()) ||
        rect.getMinY() + coveredHeight > static_cast<float>(texture->getPixelsHigh())) {
      logError(kLog, plist + ": frame \"" + frame.name + "\" lies outside its texture, left out");
      continue;
    }
    addSpriteFrame(
        SpriteFrame::create(texture, rect, frame.rotated, Vec2(frame.offsetX, frame.offsetY),
                            Size(frame.sourceWidth, frame.sourceHeight)),
        frame.name);
  }
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
  // A null frame is ignored and does not remove the frame already held under the name.
  if (!frame) return;
  frames_.insert_or_assign(name, std::move(frame));
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
  if (auto found = frames_.find(name); found != frames_.end()) return found->second.get();
  std::string message = "no frame named \"";
  message.append(name.substr(0, 200));
  message += "\"";
  // The key holds the whole name while the message is cut at 200 characters, so long names
  // differing only near the end are still reported separately.
  reportOnce("frame:" + std::string(name), message);
  return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(std::string_view name) const {
  return frames_.find(name) != frames_.end();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 is the map's own reference. A sprite counts as a holder, and so does the kept
    // quad of its last draw.
    if (it->second->referenceCount() == 1) {
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeSpriteFrames() {
  // Unlike reset(), this leaves the prepared sheets waiting and the reported faults silenced.
  frames_.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
  if (auto found = frames_.find(name); found != frames_.end()) frames_.erase(found);
}

}  // namespace engine
