#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/resources/plist.h"

namespace engine {

/// A rectangle in texture pixels: origin at the texture's top left corner, y down.
struct SheetRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

/// The frames of one sprite sheet, as sprite packers export them: plain data, with no
/// texture loaded.
struct SpriteSheetData {
  struct Frame {
    std::string name;  ///< the frame's name, e.g. "hero1_walk_1.png"
    /// Where the frame lies in the texture. `width` and `height` are the frame's upright
    /// size; a rotated frame covers `height` × `width` pixels of the texture, turned a
    /// quarter turn clockwise.
    SheetRect rect;
    bool rotated = false;
    /// Offset of the trimmed frame's centre from the centre of the untrimmed picture,
    /// in pixels, y up (as sprite packers write it).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    /// Size of the untrimmed picture, in pixels; the rectangle's size when not given.
    float sourceWidth = 0.0f;
    float sourceHeight = 0.0f;
  };

  std::string textureFileName;  ///< metadata "textureFileName"; "" when absent
  float textureWidth = 0.0f;    ///< metadata "size"; 0 × 0 when absent
  float textureHeight = 0.0f;
  int format = 0;  ///< the layout version the file declared (0 to 3)
  /// Every frame, sorted by name. Format 3 aliases appear as frames of their own that
  /// repeat the geometry of the frame they name.
  std::vector<Frame> frames;
};

/// Most frames in one sheet (aliases included).
inline constexpr std::size_t kMaxSheetFrames = 16384;

/// Reads the frames-dictionary layout of sprite sheets, versions 0 to 3:
///   "frames": dictionary of frame name → properties, and "metadata" with "format"
///   (default 0), "textureFileName" and "size".
///   format 0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
///   formats 1, 2: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "sourceSize" "{w,h}",
///             "sourceColorRect" (not needed, ignored); 2 adds "rotated"
///   format 3: "textureRect", "textureRotated", "spriteOffset", "spriteSourceSize",
///             "spriteSize" (ignored; the rectangle's size rules), "aliases"
/// Every rectangle must be finite, non-negative and within kMaxImageSidePixels, and
/// within the texture when "size" is given. `name` only labels errors; on any fault one
/// line goes to stderr naming `name`, the frame and the fault, and the result is an Error.
Result<SpriteSheetData> readSpriteSheet(std::string_view xml, std::string_view name);

}  // namespace engine
