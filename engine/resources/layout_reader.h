#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace engine {

/// The kinds of widget a layout can hold.
enum class WidgetKind { kPanel, kButton, kImageView, kTextAtlas };

/// Where a widget's picture names are looked up.
enum class ImageSource {
  kFrame,  ///< sprite-frame names in the frame cache (the default)
  kFile,   ///< image files of the asset tree
};

/// One widget of a layout and its subtree, as plain data with every default filled in.
/// Members that do not belong to the widget's kind keep their defaults.
struct WidgetData {
  WidgetKind kind = WidgetKind::kPanel;
  std::string name;  ///< "" when unnamed
  float x = 0.0f;    ///< anchor point in the parent's coordinates, points, y up
  float y = 0.0f;
  std::optional<float> width;   ///< points, ≥ 0; null: the size of the widget's image (or 0)
  std::optional<float> height;  ///< points, ≥ 0; null: as for width
  float anchorX = 0.5f;         ///< fraction of the content size; Panel default 0
  float anchorY = 0.5f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  bool visible = true;
  int zOrder = 0;
  int tag = -1;
  bool touchEnabled = false;  ///< default true for Button, false for the other kinds
  ImageSource imageSource = ImageSource::kFrame;
  std::vector<WidgetData> children;  ///< in file order

  // Panel
  std::optional<std::array<std::uint8_t, 4>> color;  ///< r, g, b, a; null: nothing drawn
  bool modal = false;  ///< swallows every touch that begins anywhere while on stage
  // Panel (background stretched over the rectangle) and ImageView: picture name, "" none
  std::string image;

  // Button: picture names, "" none
  std::string normal;
  std::string pressed;  ///< "" shows the normal picture while pressed
  std::string disabled;
  bool bright = true;  ///< false draws the button greyed out; it still takes touches

  // TextAtlas
  std::string text;
  std::string charMap;   ///< image file of the glyphs
  int itemWidth = 0;     ///< glyph width in pixels; 0 when not given
  int itemHeight = 0;    ///< glyph height in pixels; 0 when not given
  char startChar = ' ';  ///< the first glyph of the map; the others follow in code order
};

/// A whole layout file.
struct LayoutData {
  int version = 1;
  float designWidth = 960.0f;  ///< points the layout was made for
  float designHeight = 540.0f;
  std::vector<std::string> spriteSheets;  ///< frame lists (".plist") to load first
  WidgetData root;
};

/// Limits of readLayout.
inline constexpr std::size_t kMaxLayoutBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxLayoutWidgets = 4096;
inline constexpr int kMaxLayoutDepth = 32;  ///< the root is at depth 1
inline constexpr std::size_t kMaxLayoutSpriteSheets = 64;
/// Largest magnitude of a coordinate, size or scale, so that every value fits a float.
inline constexpr double kMaxLayoutNumber = 1e6;

/// Reads a UI layout (".ExportJson", schema in docs/ui-layout.md). Unknown or repeated
/// members, values of the wrong type or range and exceeded limits are errors: one line
/// on stderr naming `name`, the widget's path (names from the root, "[i]" for an
/// unnamed child) and the fault, and an Error with the same text.
Result<LayoutData> readLayout(std::string_view json, std::string_view name);

}  // namespace engine
