#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/graphics/sprite_frame.h"
#include "engine/graphics/texture2d.h"
#include "engine/resources/plist_reader.h"

namespace engine {

/// The sprite frames of the loaded sprite sheets, by frame name
/// ("hero1_zhan1_1.png"). The cache holds one reference to each frame, and
/// each frame holds its texture. A singleton, emptied between tests by the
/// engine's reset hook. Main thread only.
///
/// A frame name added again (by a second sheet, or the same one reloaded)
/// is replaced: the newest sheet wins, and a frame still held elsewhere
/// lives on with its old texture.
class SpriteFrameCache {
 public:
  /// The process-wide cache.
  static SpriteFrameCache* getInstance();

  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

  /// Adds the frames of the sheet `plist` (an asset name). Its texture is the
  /// sheet's metadata "textureFileName", relative to the plist's folder (the
  /// plist's name with ".png" for its extension when the sheet names none),
  /// loaded through the texture cache. Returns false, with one line on stderr,
  /// when the sheet or its texture cannot be read; no frame is added then.
  bool addSpriteFramesWithFile(const std::string& plist);
  /// As above with the texture file `textureFileName`, an asset name of its own
  /// (not relative to the plist).
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
  /// As above with a texture already loaded (what an asynchronous load
  /// received). With a null texture nothing is added and one line on stderr
  /// says so (once per sheet): sprites made from those frame names then show
  /// nothing, and looking the names up reports them missing.
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);

  /// Reads and parses the sheet `plist` (an asset name); null, with one line
  /// on stderr, when it cannot be read. Thread-safe.
  static std::optional<SpriteSheetData> readSheetFile(const std::string& plist) {
    return parseSheetFile(plist);
  }
  /// Adds the frames of `sheet`, parsed earlier from `plist`, as
  /// addSpriteFramesWithFile(plist) would, without reading the sheet again;
  /// frames already held under their names from the same texture are kept,
  /// so adding a sheet again makes nothing new.
  bool addSpriteFramesFromSheet(const std::string& plist, const SpriteSheetData& sheet);

  /// Reads and parses the sheet `plist` on the texture loader's thread, after
  /// the loads asked for before, so that the next addSpriteFramesWithFile of
  /// that sheet takes the parsed sheet instead of parsing on the main thread.
  /// Ask before the texture's asynchronous load: its completion then finds
  /// the sheet ready. A sheet that cannot be read is said on stderr then, and
  /// its add fails as it would have. The sheet is taken as it was when parsed. At most
  /// kMaxPreparedSheets wait at a time; more are ignored.
  void prepareSpriteFramesAsync(const std::string& plist);
  /// Most parsed sheets kept for their add.
  static constexpr std::size_t kMaxPreparedSheets = 32;

  /// Adds `frame` under `name`, replacing any frame of that name.
  void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
  /// The frame named `name`, or null (said on stderr once per name, until
  /// the next reset).
  /// Non-owning: valid while cached or held elsewhere.
  SpriteFrame* getSpriteFrameByName(std::string_view name) const;
  /// Whether a frame named `name` is cached (says nothing when not).
  bool hasSpriteFrame(std::string_view name) const;

  /// Drops the frames that only the cache holds.
  void removeUnusedSpriteFrames();
  /// Drops every frame (those held elsewhere live on).
  void removeSpriteFrames();
  /// Drops the frame named `name`, if cached.
  void removeSpriteFrameByName(std::string_view name);
  /// Number of frames cached.
  std::size_t getSpriteFrameCount() const { return frames_.size(); }

  /// Back to the state of a fresh process: no frames, and every fault may be
  /// said again.
  void reset();

 private:
  SpriteFrameCache();
  // The sheet prepared for `plist` if there is one (taken), else read now.
  std::optional<SpriteSheetData> readSheet(const std::string& plist);
  // Reads and parses `plist`, saying on stderr what is wrong. Any thread.
  static std::optional<SpriteSheetData> parseSheetFile(const std::string& plist);
  void addFrames(const std::string& plist, const SpriteSheetData& sheet, bool keepHeld,
                 const RefPtr<Texture2D>& texture);

  // Says `message` on stderr unless `key` was said before (since the last reset).
  void reportOnce(const std::string& key, const std::string& message) const;

  std::map<std::string, RefPtr<SpriteFrame>, std::less<>> frames_;
  // Sheets parsed on the loader thread, each waiting for its add.
  // A failed one (nullopt) has been reported already.
  std::map<std::string, std::optional<SpriteSheetData>, std::less<>> prepared_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
