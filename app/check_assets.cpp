/*
 * Checks a folder of assets against what the manifest requires, printing each fault to stderr and
 * ending with 1 if there was one, else with a summary and 0. Files come in whole through read(),
 * pass through the engine's readers and decoders or the small parsers here, and the result is
 * compared with the manifest's names, sizes and counts. The atlases must be checked first, because
 * the frames they record are what the animation, layout and HUD checks look names up in; the fonts
 * come before the layouts for the same reason. A failed check reports through fault() and the run
 * goes on with whatever can still be judged, so one run lists the faults of many files.
 */
#include "app/check_assets.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/layout_fit.h"
#include "engine/resources/archive_key.h"
#include "engine/resources/asset_path.h"
#include "engine/resources/layout_reader.h"
#include "engine/resources/plist_reader.h"
#include "engine/resources/png_codec.h"
#include "engine/resources/texture_archive.h"
#include "engine/resources/tmx_reader.h"
#include "game/battle/battle_constants.h"
#include "game/shell/asset_manifest.h"

namespace {

namespace manifest = assetManifest;

// No asset of the game comes near this; a larger file is a fault, not a reason to
// allocate without bound.
constexpr std::size_t kMaxAssetBytes = std::size_t{96} << 20;

// Holds one run's state: the fault count and the caches the checks share. Neither is ever reset,
// so an object serves for a single run().
class AssetCheck {
 public:
  explicit AssetCheck(std::string root) : root_(std::move(root)) {}

  // Runs all the checks even after faults, and decides only at the end. checkAtlases() fills
  // atlasFrames_, and checkFonts() fills charMaps_; moved behind their users, the animation checks
  // would skip every atlas as unloaded and the layouts would miss the battle frames.
  int run() {
    checkAtlases();
    checkAnimations();
    checkFonts();
    checkTileMap();
    checkLayouts();
    checkSounds();
    checkCollision();
    if (faults_ > 0) {
      std::fprintf(stderr, "asset check: %d fault%s in %s\n", faults_, faults_ == 1 ? "" : "s",
                   root_.c_str());
      // The caller gets 1 whatever the number of faults, so the count cannot be mistaken for, or
      // overflow, an exit status.
      return 1;
    }
    // The file count is of distinct names, since files_ is a set: a picture read for three layouts
    // counts once.
    std::printf(
        "asset check: %s is complete: %zu files, %zu atlases with %zu frames, %zu layouts, %zu "
        "sounds, "
        "collision data for %d heroes and %d enemy kinds\n",
        root_.c_str(), files_.size(), atlasFrames_.size(), frameCount(), manifest::layouts().size(),
        manifest::sounds().size(), manifest::kHeroKinds, manifest::kEnemyKinds);
    return 0;
  }

 private:
  // A frame's source size, as the frame list gives it; it stands in for a widget's size when the
  // layout sets none.
  struct Frame {
    float sourceWidth = 0;
    float sourceHeight = 0;
  };
  using FrameSet = std::map<std::string, Frame>;

  // Reports and counts, but does not stop anything: the caller must itself return or skip when
  // what follows depends on the part that failed.
  void fault(const std::string& what) {
    std::fprintf(stderr, "asset check: %s\n", what.c_str());
    ++faults_;
  }

  // Reads a whole file under the root. On nullopt the fault is already reported, so callers return
  // quietly and add no second message. An empty file is not a fault here; it yields an empty
  // vector, which the format checks then judge.
  std::optional<std::vector<std::uint8_t>> read(const std::string& name) {
    // Opening at the end makes tellg() the file's size; hence the seek back to 0 before reading.
    std::ifstream in(root_ + "/" + name, std::ios::binary | std::ios::ate);
    if (!in) {
      fault(name + ": missing");
      return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(in.tellg());
    // Tested before the buffer is allocated. The limit is 96 << 20 = 100663296 bytes; a tellg()
    // that failed with -1 becomes a huge unsigned number and is stopped here too.
    if (size > kMaxAssetBytes) {
      fault(name + ": " + std::to_string(size) + " bytes, more than any asset may hold");
      return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in) {
      fault(name + ": cannot be read");
      return std::nullopt;
    }
    // Recorded once the bytes are in, before anyone has judged the content.
    files_.insert(name);
    return bytes;
  }

  std::optional<std::string> readText(const std::string& name) {
    auto bytes = read(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  }

  // nullopt means that a fault has been reported, either by read() for the file or here for its
  // content.
  std::optional<engine::Image> readPng(const std::string& name) {
    auto bytes = read(name);
    if (!bytes) return std::nullopt;
    auto image = engine::decodePng(*bytes, name);
    if (!image) {
      fault(name + ": not a readable PNG: " + image.error());
      return std::nullopt;
    }
    return std::move(image).value();
  }

  // Keeps the trailing slash, so that a file name can be appended directly: "a/b.plist" gives
  // "a/", and "b.plist" gives an empty string.
  static std::string folderOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  }

  // Reads a frame list and its texture; records its frames.
  const FrameSet* loadSheet(const std::string& plistName) {
    // Each list is read and its texture decoded once, though an atlas and several layouts may name
    // it. A list that could not be read is not remembered, so another request tries again and
    // reports again.
    if (auto it = sheets_.find(plistName); it != sheets_.end()) return &it->second;
    auto text = readText(plistName);
    if (!text) return nullptr;
    auto sheet = engine::readSpriteSheet(*text, plistName);
    if (!sheet) {
      fault(plistName + ": not a readable frame list: " + sheet.error());
      return nullptr;
    }
    // The texture's name is taken relative to the folder of the frame list, not to the asset root.
    const std::string textureName = folderOf(plistName) + sheet->textureFileName;
    if (sheet->textureFileName.empty()) {
      fault(plistName + ": names no texture file");
    } else if (auto bytes = read(textureName)) {
      auto image =
          engine::decodeTextureArchive(*bytes, engine::configuredArchiveKey(), textureName);
      // A faulty texture does not end the method: the frames are still recorded below, so that the
      // animations and layouts can be checked without a false "lacks frame" for each of them.
      if (!image) {
        fault(textureName +
              ": not a readable texture archive with the configured key: " + image.error());
      } else if (image->width != static_cast<int>(sheet->textureWidth) ||
                 image->height != static_cast<int>(sheet->textureHeight)) {
        fault(plistName + ": says its texture is " +
              std::to_string(static_cast<int>(sheet->textureWidth)) + " x " +
              std::to_string(static_cast<int>(sheet->textureHeight)) + ", the archive holds " +
              std::to_string(image->width) + " x " + std::to_string(image->height));
      }
    }
    FrameSet frames;
    // If two frames share a name, the later one's size stands.
    for (const auto& f : sheet->frames) frames[f.name] = Frame{f.sourceWidth, f.sourceHeight};
    // The pointer stays good while other lists are added, because a std::map does not move its
    // elements; atlasFrames_ relies on this.
    return &sheets_.emplace(plistName, std::move(frames)).first->second;
  }

  void checkAtlases() {
    for (auto atlas : manifest::allAtlases()) {
      const std::string base(atlas);
      // Only atlases whose frame list was readable get an entry; the later checks take a missing
      // entry to mean that the fault has been reported.
      if (const FrameSet* frames = loadSheet(base + ".plist")) atlasFrames_[base] = frames;
    }
  }

  std::size_t frameCount() const {
    std::size_t n = 0;
    for (const auto& [name, frames] : atlasFrames_) n += frames->size();
    return n;
  }

  // False both for an unknown atlas and for an unknown frame; callers that must tell the two apart
  // look in atlasFrames_ first.
  bool hasFrame(const std::string& atlas, const std::string& frame) const {
    auto it = atlasFrames_.find(atlas);
    return it != atlasFrames_.end() && it->second->count(frame) > 0;
  }

  void checkAnimations() {
    for (const auto& a : manifest::animations()) {
      if (!atlasFrames_.count(a.atlas)) continue;  // the atlas's own fault is reported
      // Frames are numbered from 1 and the count is included: an animation of 3 frames needs
      // numbers 1, 2 and 3, and each one absent is a fault of its own.
      for (int i = 1; i <= a.frameCount; ++i) {
        const std::string frame = manifest::frameName(a.name, i);
        if (!hasFrame(a.atlas, frame)) {
          fault(a.atlas + ".plist: lacks frame " + frame + " of animation " + a.name + " (" +
                std::to_string(a.frameCount) + " frames)");
        }
      }
    }
    for (const auto& f : manifest::singleFrames()) {
      // An atlas that did not load is passed over here as well, to keep one broken file from
      // causing a fault for each of its frames.
      if (atlasFrames_.count(f.atlas) && !hasFrame(f.atlas, f.name))
        fault(f.atlas + ".plist: lacks frame " + f.name);
    }
  }

  // A character map must hold `first` … `last` in one or more rows of glyph cells.
  void checkCharMap(const std::string& name, int glyphWidth, int glyphHeight, char first,
                    char last) {
    auto image = readPng(name);
    if (!image) return;
    // Whole cells only: a strip at the right or top too narrow for a glyph does not count, and a
    // glyph size of 0 gives no cells instead of a division by zero.
    const int columns = glyphWidth > 0 ? image->width / glyphWidth : 0;
    const int rows = glyphHeight > 0 ? image->height / glyphHeight : 0;
    // Both ends of the range count. From '-' (45) to 'x' (120) is 120 - 45 + 1 = 76 glyphs; a
    // picture of 2432 x 33 with glyphs of 32 x 33 holds 76 x 1 and just suffices.
    if (columns * rows < last - first + 1) {
      fault(name + ": " + std::to_string(image->width) + " x " + std::to_string(image->height) +
            " holds " + std::to_string(columns * rows) + " glyphs of " +
            std::to_string(glyphWidth) + " x " + std::to_string(glyphHeight) + ", needs '" + first +
            "' to '" + last + "'");
    }
    // Kept even if it holds too few glyphs: checkTextAtlas() can then judge each text by the
    // glyphs that are there, without decoding the picture again.
    charMaps_[name] = {image->width, image->height};
  }

  void checkFonts() {
    checkCharMap(std::string(manifest::kNumberFont), manifest::kNumberGlyphWidth,
                 manifest::kNumberGlyphHeight, manifest::kNumberFirstChar, 'x');
    checkCharMap(std::string(manifest::kCounterFont), manifest::kNumberGlyphWidth,
                 manifest::kNumberGlyphHeight, manifest::kCounterFirstChar, 'x');
    checkCharMap(std::string(manifest::kCaptionFont), manifest::kCaptionGlyphWidth,
                 manifest::kCaptionGlyphHeight, manifest::kCaptionFirstChar, '~');
  }

  void checkTileMap() {
    const std::string name(manifest::kTileMap);
    auto text = readText(name);
    if (!text) return;
    // Tilesets kept in files of their own are fetched through readText(), so they count among the
    // files and obey the same size limit. The error handed back tells the map's reader that the
    // text is not to be had.
    auto map = engine::readTmx(*text, name, [this](const std::string& tileset) {
      auto bytes = readText(tileset);
      return bytes ? engine::Result<std::string>(std::move(*bytes))
                   : engine::Result<std::string>(engine::Error{"cannot be read"});
    });
    if (!map) {
      fault(name + ": not a readable tile map: " + map.error());
      return;
    }
    // A wrong size is reported, yet the layers and tilesets are still checked, as neither depends
    // on it.
    if (map->width * map->tileWidth != manifest::kFieldWidthPoints ||
        map->height * map->tileHeight != manifest::kFieldHeightPoints) {
      fault(name + ": covers " + std::to_string(map->width * map->tileWidth) + " x " +
            std::to_string(map->height * map->tileHeight) + " points, the field is " +
            std::to_string(manifest::kFieldWidthPoints) + " x " +
            std::to_string(manifest::kFieldHeightPoints));
    }
    const bool hasLayer =
        std::any_of(map->layers.begin(), map->layers.end(),
                    [](const engine::TmxLayer& l) { return l.name == manifest::kTileLayer; });
    if (!hasLayer)
      fault(name + ": has no tile layer named \"" + std::string(manifest::kTileLayer) + "\"");
    if (map->tilesets.empty()) fault(name + ": has no tileset");
    // The highest tile number that the readable tilesets define; it stays 0 if there are none.
    std::uint32_t lastGid = 0;
    for (const auto& set : map->tilesets) {
      // The picture's path is given relative to the map, so it is resolved against the map's
      // folder before it is read.
      const auto imageName = engine::resolveAssetName(folderOf(name), set.imageSource);
      if (!imageName) {
        fault(name + ": tileset \"" + set.name + "\": " + imageName.error());
        continue;
      }
      auto image = readPng(*imageName);
      // The tile sizes are divisors in the next step, so a tileset without them is left out.
      if (!image || set.tileWidth <= 0 || set.tileHeight <= 0) continue;
      const auto tiles = static_cast<std::uint32_t>((image->width / set.tileWidth) *
                                                    (image->height / set.tileHeight));
      // Example: a picture of 256 x 128 with tiles of 32 x 32 holds 8 x 4 = 32 tiles; with
      // firstGid 33 its last one is 33 + 32 - 1 = 64. The maximum makes the tilesets' order
      // irrelevant.
      lastGid = std::max(lastGid, set.firstGid + tiles - 1);
    }
    for (const auto& layer : map->layers) {
      for (std::uint32_t gid : layer.gids) {
        // TMX keeps flip flags in the top bits of a gid, so the bare tile number is compared. An
        // empty cell has number 0 and can never exceed lastGid.
        if (engine::tmxTileId(gid) > lastGid) {
          fault(name + ": layer \"" + layer.name + "\" uses tile " +
                std::to_string(engine::tmxTileId(gid)) + ", the tilesets hold " +
                std::to_string(lastGid));
          // One fault per layer is enough; a missing tileset would otherwise be reported for
          // thousands of cells.
          break;
        }
      }
    }
  }

  // Where walk() put one widget. The widget is only pointed at, so the LayoutData must outlive the
  // list; in checkLayouts() both last for one turn of the loop.
  struct Placed {
    const engine::WidgetData* widget;
    float left, bottom, width, height;  // on screen, points
  };

  // Frames a layout can show: the battle atlases for the panels and the HUD, and
  // whatever frame lists the layout itself names.
  FrameSet framesFor(const manifest::LayoutRequirement& req, const engine::LayoutData& layout) {
    // Built by copying, so the caller's set does not depend on the caches.
    FrameSet frames;
    if (req.file != manifest::kTitleLayout) {
      for (auto atlas : manifest::mapAtlases(1)) {
        if (auto it = atlasFrames_.find(std::string(atlas)); it != atlasFrames_.end()) {
          // insert() keeps what is already there: if a layout's own list repeats a frame name of a
          // battle atlas, the battle atlas's size is the one used.
          frames.insert(it->second->begin(), it->second->end());
        }
      }
    }
    for (const auto& sheet : layout.spriteSheets) {
      if (const FrameSet* s = loadSheet(sheet)) frames.insert(s->begin(), s->end());
    }
    return frames;
  }

  void checkPicture(const std::string& layout, const engine::WidgetData& w,
                    const std::string& picture, const FrameSet& frames,
                    std::optional<Frame>& size) {
    // Most kinds of widget use only some of the four pictures, so an empty name means "none" and
    // is not a fault.
    if (picture.empty()) return;
    if (w.imageSource == engine::ImageSource::kFile) {
      if (auto image = readPng(picture))
        size = Frame{static_cast<float>(image->width), static_cast<float>(image->height)};
      return;
    }
    auto it = frames.find(picture);
    if (it == frames.end()) {
      fault(layout + ": widget \"" + w.name + "\" shows frame " + picture +
            ", which no loaded atlas holds");
    } else if (!size) {
      // The first frame found gives the size. walk() asks for image, normal, pressed and disabled
      // in that order, so a button without an image is measured by its normal state.
      size = it->second;
    }
  }

  // Places w and then its children, parents before children in the list. Positions run from the
  // parent's lower left corner, and for the root from 0, 0.
  void walk(const std::string& layout, const engine::WidgetData& w, float parentLeft,
            float parentBottom, const FrameSet& frames, std::vector<Placed>& placed) {
    std::optional<Frame> imageSize;
    checkPicture(layout, w, w.image, frames, imageSize);
    checkPicture(layout, w, w.normal, frames, imageSize);
    checkPicture(layout, w, w.pressed, frames, imageSize);
    checkPicture(layout, w, w.disabled, frames, imageSize);
    if (w.kind == engine::WidgetKind::kTextAtlas) checkTextAtlas(layout, w);
    // A size set in the layout wins over the picture's, and without either it is 0; the scale
    // applies in each case. A picture 80 wide at scale 0.5 gives 40.
    const float width = w.width.value_or(imageSize ? imageSize->sourceWidth : 0.0f) * w.scaleX;
    const float height = w.height.value_or(imageSize ? imageSize->sourceHeight : 0.0f) * w.scaleY;
    // x names the anchor point, not the edge: with the parent at 100, x = 50, anchorX = 0.5 and a
    // width of 40, the left edge is 100 + 50 - 20 = 130.
    const float left = parentLeft + w.x - w.anchorX * width;
    const float bottom = parentBottom + w.y - w.anchorY * height;
    placed.push_back({&w, left, bottom, width, height});
    for (const auto& child : w.children) walk(layout, child, left, bottom, frames, placed);
  }

  void checkTextAtlas(const std::string& layout, const engine::WidgetData& w) {
    // Besides reporting the gap, this keeps zero glyph sizes away from the divisions below.
    if (w.charMap.empty() || w.itemWidth <= 0 || w.itemHeight <= 0) {
      fault(layout + ": text \"" + w.text + "\" lacks its character map or glyph size");
      return;
    }
    auto it = charMaps_.find(w.charMap);
    if (it == charMaps_.end()) {
      // A character map the fonts check did not cover is measured at its first use and then
      // remembered.
      if (auto image = readPng(w.charMap))
        it = charMaps_.emplace(w.charMap, std::pair{image->width, image->height}).first;
      else
        return;
    }
    const int glyphs = (it->second.first / w.itemWidth) * (it->second.second / w.itemHeight);
    for (char c : w.text) {
      // Valid characters run from startChar for as many as there are cells: with '-' and 76 glyphs
      // 'x' is the last, and 'y' (121 - 45 = 76) is refused. The lower bound is tested first
      // because a character before startChar would give a negative index.
      if (c < w.startChar || c - w.startChar >= glyphs) {
        fault(layout + ": text \"" + w.text + "\" uses '" + c + "', which " + w.charMap +
              " does not hold");
        return;
      }
    }
  }

  // Searches depth first, a widget before its children, and returns the first match; a second
  // widget of the same name is not looked at. The result points into the tree passed in.
  static const engine::WidgetData* findWidget(const engine::WidgetData& w, std::string_view name) {
    if (w.name == name) return &w;
    for (const auto& child : w.children) {
      if (const auto* found = findWidget(child, name)) return found;
    }
    return nullptr;
  }

  // Translates the reader's kinds into the manifest's so that the two can be compared. The switch
  // has no default, which lets a compiler warn when a kind is added; the last return serves only
  // values outside the enumeration.
  static manifest::WidgetKind kindOf(engine::WidgetKind k) {
    switch (k) {
      case engine::WidgetKind::kPanel:
        return manifest::WidgetKind::kPanel;
      case engine::WidgetKind::kButton:
        return manifest::WidgetKind::kButton;
      case engine::WidgetKind::kImageView:
        return manifest::WidgetKind::kImageView;
      case engine::WidgetKind::kTextAtlas:
        return manifest::WidgetKind::kTextAtlas;
    }
    return manifest::WidgetKind::kPanel;
  }

  // Unreadable layouts are skipped, but a readable one goes through all its checks whatever it
  // fails on the way: root, required widgets, pictures and placement, then fit.
  void checkLayouts() {
    for (const auto& req : manifest::layouts()) {
      const std::string name(req.file);
      auto text = readText(name);
      if (!text) continue;
      auto layout = engine::readLayout(*text, name);
      if (!layout) {
        fault(name + ": not a readable layout: " + layout.error());
        continue;
      }
      const auto& root = layout->root;
      if (root.kind != engine::WidgetKind::kPanel) fault(name + ": the root is not a Panel");
      if (root.modal != req.modalRoot) {
        fault(name + (req.modalRoot ? ": the root panel must be modal"
                                    : ": the root panel must not be modal"));
      }
      for (const auto& want : req.widgets) {
        const auto* w = findWidget(root, want.name);
        if (!w) {
          fault(name + ": lacks widget \"" + std::string(want.name) + "\"");
        } else if (kindOf(w->kind) != want.kind) {
          // The tests form a chain, so a widget gives at most one fault: its character map matters
          // only once it exists and is of the right kind.
          fault(name + ": widget \"" + std::string(want.name) + "\" must be a " +
                std::string(manifest::widgetKindName(want.kind)));
        } else if (want.kind == manifest::WidgetKind::kTextAtlas &&
                   (w->charMap != manifest::kCounterFont ||
                    w->itemWidth != manifest::kNumberGlyphWidth ||
                    w->itemHeight != manifest::kNumberGlyphHeight ||
                    w->startChar != manifest::kCounterFirstChar)) {
          fault(name + ": label \"" + std::string(want.name) + "\" must use " +
                std::string(manifest::kCounterFont) + " with 32 x 33 glyphs from '-'");
        }
      }
      const FrameSet frames = framesFor(req, *layout);
      std::vector<Placed> placed;
      // Besides filling `placed`, this is the step that checks the pictures and texts of every
      // widget, so it is needed even for layouts whose places nobody reads.
      walk(name, root, 0, 0, frames, placed);
      if (req.file == manifest::kHudLayout) checkHudLeavesControlsFree(name, placed);
      checkLayoutFit(name, *layout, frames, req.modalRoot);
    }
  }

  // Every widget inside its panel's frame (app/layout_fit.h), and every panel
  // with its one way out for the Escape key.
  void checkLayoutFit(const std::string& name, const engine::LayoutData& layout,
                      const FrameSet& frames, bool panel) {
    std::vector<const engine::WidgetData*> ways;
    // A std::function, because a lambda has no name by which to call itself; it captures itself by
    // reference and is used only within this method.
    const std::function<void(const engine::WidgetData&)> collect =
        [&](const engine::WidgetData& w) {
          if (w.tag == manifest::kBackOutButtonTag) ways.push_back(&w);
          for (const auto& child : w.children) collect(child);
        };
    collect(layout.root);
    // The size is tested first, so ways[0] is read only when there is exactly one.
    if (panel && (ways.size() != 1 || ways[0]->kind != engine::WidgetKind::kButton)) {
      fault(name + ": needs exactly one Button tagged " +
            std::to_string(manifest::kBackOutButtonTag) + " (its close, cancel or resume), has " +
            std::to_string(ways.size()) + (ways.size() == 1 ? " that is not a Button" : ""));
    } else if (!panel && !ways.empty()) {
      fault(name + ": is no panel, yet tags a widget " +
            std::to_string(manifest::kBackOutButtonTag) + " (a panel's way out)");
    }
    // Tells the fit check how large a frame is. It gives no size for pictures from files or for
    // unknown frames; the latter checkPicture() has already reported.
    const PictureSizeOf sizeOf = [&frames](
                                     const engine::WidgetData& w,
                                     const std::string& picture) -> std::optional<PictureSize> {
      if (w.imageSource != engine::ImageSource::kFrame) return std::nullopt;
      auto it = frames.find(picture);
      if (it == frames.end()) return std::nullopt;
      return PictureSize{it->second.sourceWidth, it->second.sourceHeight};
    };
    for (const std::string& misfit : layoutFitFaults(name, layout, sizeOf)) fault(misfit);
  }

  // The joystick and the attack button sit under the HUD: no HUD button may cover them.
  void checkHudLeavesControlsFree(const std::string& name, const std::vector<Placed>& placed) {
    const std::string ui(manifest::kBattleUiSheet);
    auto it = atlasFrames_.find(ui);
    // Without the battle atlas there is no button size to compare with, and the atlas's own fault
    // is already reported.
    if (it == atlasFrames_.end()) return;
    auto attack = it->second->find("gongji001.png");
    if (attack == it->second->end()) return;
    const float aw = attack->second.sourceWidth, ah = attack->second.sourceHeight;
    // Example: a frame of 150 x 150 puts the centre at 960 - 150 - 10 = 800 and 150 - 30 = 120, so
    // the button spans 725 to 875 across and 45 to 195 up.
    const float ax = 960 - aw - 10, ay = ah - 30;  // the attack button's centre
    for (const auto& p : placed) {
      if (p.widget->kind != engine::WidgetKind::kButton) continue;
      // Two rectangles overlap when each begins before the other ends, on both axes. The strict
      // comparisons let buttons touch edge to edge.
      const bool overAttack = p.left < ax + aw / 2 && p.left + p.width > ax - aw / 2 &&
                              p.bottom < ay + ah / 2 && p.bottom + p.height > ay - ah / 2;
      // Nearest point of the button to the joystick's centre.
      const float nx = std::clamp(kRockerCentre.x, p.left, p.left + p.width);
      // Clamping the centre to the button's sides gives the nearest point, or the centre itself if
      // it lies inside, where the distance is 0. Comparing squares saves the root.
      const float ny = std::clamp(kRockerCentre.y, p.bottom, p.bottom + p.height);
      const float dx = nx - kRockerCentre.x, dy = ny - kRockerCentre.y;
      const bool overStick = dx * dx + dy * dy < kRockerRadiusPoints * kRockerRadiusPoints;
      if (overAttack || overStick) {
        fault(name + ": button \"" + p.widget->name + "\" covers the " +
              (overStick ? "joystick" : "attack button"));
      }
    }
  }

  void checkSounds() {
    for (const auto& name : manifest::sounds()) {
      auto bytes = read(name);
      if (!bytes) continue;
      // The ending alone decides, in lower case; whatever does not end in ".mp3" must be a WAV
      // file. The length test keeps the subtraction from wrapping.
      const bool mp3 = name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
      const std::string problem = mp3 ? mp3Problem(*bytes) : wavProblem(*bytes);
      if (!problem.empty()) fault(name + ": " + problem);
    }
  }

  // Little-endian, as RIFF stores its numbers, whatever the machine's own order. Nothing is
  // checked here: the caller must know that at + 3 lies within the data.
  static std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
  }
  static std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
  }

  // Returns the problem in words, or an empty string if there is none. Walks the RIFF chunks, each
  // with a 4-byte name and a 4-byte size, until the first "data" chunk settles the matter.
  static std::string wavProblem(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12 || std::string_view(reinterpret_cast<const char*>(b.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(b.data()) + 8, 4) != "WAVE") {
      return "not a RIFF WAVE file";
    }
    bool format = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
      const std::string_view id(reinterpret_cast<const char*>(b.data()) + at, 4);
      const std::uint32_t size = le32(b, at + 4);
      // The loop's condition guarantees the 8 bytes subtracted, so this cannot wrap. It also
      // bounds `size` by the file's length, which keeps the step to the next chunk from
      // overflowing.
      if (size > b.size() - at - 8)
        return "chunk \"" + std::string(id) + "\" runs past the end of the file";
      if (id == "fmt ") {
        if (size < 16) return "format chunk too short";
        // Offsets count from the chunk's header: the format tag is at 8, channels at 10, sample
        // rate at 12 and bits per sample at 22. The 16 bytes demanded above end at 24 and so cover
        // them all. Tag 1 is plain PCM; the extensible form is refused even if it carries 16-bit
        // samples.
        if (le16(b, at + 8) != 1 || le16(b, at + 22) != 16) return "not 16-bit PCM";
        if (le16(b, at + 10) < 1 || le32(b, at + 12) == 0) return "no channels or no sample rate";
        format = true;
      } else if (id == "data") {
        if (!format) return "sample data before the format chunk";
        return size == 0 ? "no samples" : "";
      }
      // Chunks are padded to an even length, and the padding is not part of the size: a chunk of 5
      // bytes moves on by 8 + 5 + 1 = 14.
      at += 8 + size + (size & 1);
    }
    return "no sample data";
  }

  static std::string mp3Problem(const std::vector<std::uint8_t>& b) {
    std::size_t at = 0;
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
      // An ID3v2 tag states its length in four bytes of 7 bits each, without its 10-byte header.
      // Bytes 0, 0, 2, 1 mean 2 x 128 + 1 = 257, so the audio is sought at 267.
      at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    }
    // An MPEG frame begins with eleven set bits: all of the first byte and the top three of the
    // second. The length test comes first because a tag may claim more than the file holds.
    if (at + 4 > b.size() || b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0)
      return "not an MPEG audio file";
    if (b.size() - at < 1024) return "too short to hold any sound";
    return "";
  }

  // A polygon list: exactly four points with integer coordinates, strictly convex.
  void checkQuad(const std::string& where, const rapidjson::Value* v) {
    // A null v is the usual sign that member() found nothing, so a missing polygon and one of the
    // wrong shape get the same fault.
    if (!v || !v->IsArray() ||
        v->Size() != static_cast<rapidjson::SizeType>(manifest::kPolygonPoints)) {
      fault(where + ": must be a list of 4 points");
      return;
    }
    long x[4], y[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
      const auto& p = (*v)[i];
      if (!p.IsObject() || !p.HasMember("x") || !p.HasMember("y") || !p["x"].IsInt() ||
          !p["y"].IsInt()) {
        fault(where + ": point " + std::to_string(i) + " needs integer \"x\" and \"y\"");
        return;
      }
      x[i] = p["x"].GetInt();
      y[i] = p["y"].GetInt();
    }
    // The turn at each corner is the sign of a cross product, and all four must agree. The square
    // (0,0), (10,0), (10,10), (0,10) gives +100 each time; listed the other way round it gives
    // -100 and passes too. A zero means three points in line or a repeated point, and mixed signs
    // mean a dent or crossing sides.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4, k = (i + 2) % 4;
      const long cross = (x[j] - x[i]) * (y[k] - y[j]) - (y[j] - y[i]) * (x[k] - x[j]);
      const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
      if (s == 0 || (sign != 0 && s != sign)) {
        fault(where + ": not a convex quadrilateral");
        return;
      }
      sign = s;
    }
  }

  // Gives null for a missing key and for a value that is no object, so that callers can pass the
  // result straight on; FindMember() on a non-object would fail an assertion.
  static const rapidjson::Value* member(const rapidjson::Value& v, const char* key) {
    if (!v.IsObject()) return nullptr;
    auto it = v.FindMember(key);
    return it == v.MemberEnd() ? nullptr : &it->value;
  }

  void checkFacings(const std::string& where, const rapidjson::Value* facings) {
    if (!facings || !facings->IsArray() ||
        facings->Size() != static_cast<rapidjson::SizeType>(manifest::kCollisionFacings)) {
      fault(where + ": needs 8 facings");
      return;
    }
    for (rapidjson::SizeType d = 0; d < facings->Size(); ++d) {
      checkQuad(where + "[" + std::to_string(d) + "].frame", member((*facings)[d], "frame"));
    }
  }

  // Returns the document only if it has exactly the expected number of entries, which is what lets
  // checkCollision() index it without testing bounds.
  std::optional<rapidjson::Document> readJsonArray(const std::string& name, int entries) {
    auto text = readText(name);
    if (!text) return std::nullopt;
    rapidjson::Document doc;
    doc.Parse(text->c_str(), text->size());
    if (doc.HasParseError() || !doc.IsArray()) {
      fault(name + ": not a JSON array");
      return std::nullopt;
    }
    if (doc.Size() != static_cast<rapidjson::SizeType>(entries)) {
      fault(name + ": holds " + std::to_string(doc.Size()) + " entries, needs " +
            std::to_string(entries));
      return std::nullopt;
    }
    return doc;
  }

  void checkCollision() {
    const std::string heroFile(manifest::kHeroCollision), enemyFile(manifest::kEnemyCollision);
    if (auto heroes = readJsonArray(heroFile, manifest::kHeroKinds)) {
      for (int i = 0; i < manifest::kHeroKinds; ++i) {
        // Entries are in the order of the kinds, which count from 1: kind n is entry n - 1, as the
        // bullet hero and the striking enemies below show.
        const auto& e = (*heroes)[static_cast<rapidjson::SizeType>(i)];
        const std::string at = heroFile + ": entry " + std::to_string(i);
        checkQuad(at + " attackedArea", member(e, "attackedArea"));
        checkQuad(at + " skillAttack", member(e, "skillAttack"));
        const auto* steps = member(e, "normalAttack");
        if (!steps || !steps->IsArray() ||
            steps->Size() != static_cast<rapidjson::SizeType>(manifest::kComboSteps)) {
          fault(at + " normalAttack: needs 5 combo steps");
        } else {
          for (rapidjson::SizeType s = 0; s < steps->Size(); ++s) {
            checkFacings(at + " normalAttack[" + std::to_string(s) + "].attack",
                         member((*steps)[s], "attack"));
          }
        }
        // Only the hero that fires bullets needs the points they start from.
        if (i == manifest::kBulletHeroKind - 1) checkBulletPoints(at, member(e, "bulletPoint"));
      }
    }
    if (auto enemies = readJsonArray(enemyFile, manifest::kEnemyKinds)) {
      for (int i = 0; i < manifest::kEnemyKinds; ++i) {
        const auto& e = (*enemies)[static_cast<rapidjson::SizeType>(i)];
        checkQuad(enemyFile + ": entry " + std::to_string(i) + " attackedArea",
                  member(e, "attackedArea"));
      }
      // Every enemy needs a body polygon, but only the kinds that strike need the eight facings of
      // an attack.
      for (int kind : manifest::kStrikingEnemyKinds) {
        const auto& e = (*enemies)[static_cast<rapidjson::SizeType>(kind - 1)];
        checkFacings(enemyFile + ": entry " + std::to_string(kind - 1) + " attackType",
                     member(e, "attackType"));
      }
    }
  }

  void checkBulletPoints(const std::string& at, const rapidjson::Value* points) {
    if (!points || !points->IsArray() ||
        points->Size() < static_cast<rapidjson::SizeType>(manifest::kMinBulletPoints)) {
      fault(at + " bulletPoint: needs at least " + std::to_string(manifest::kMinBulletPoints) +
            " points");
      return;
    }
    // Unlike the polygons, these points may be fractional and there may be more than the minimum;
    // the first bad one ends the check.
    for (const auto& p : points->GetArray()) {
      const auto* x = member(p, "x");
      const auto* y = member(p, "y");
      if (!x || !y || !x->IsNumber() || !y->IsNumber()) {
        fault(at + " bulletPoint: every point needs numbers \"x\" and \"y\"");
        return;
      }
    }
  }

  std::string root_;
  int faults_ = 0;
  std::set<std::string> files_;
  // Owns the frame sets that atlasFrames_ points into, so no entry may be erased while that map is
  // in use.
  std::map<std::string, FrameSet> sheets_;              // by frame-list name
  std::map<std::string, const FrameSet*> atlasFrames_;  // by atlas base path
  // Each character map's width and height in pixels, by file name.
  std::map<std::string, std::pair<int, int>> charMaps_;
};

}  // namespace

// Makes a new AssetCheck for each call, so a second check starts with no faults and empty caches.
// Returns 0 for a complete folder and 1 otherwise.
int runAssetCheck(const std::string& assetDir) {
  return AssetCheck(assetDir).run();
}
