#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/layout_reader.h"

/// The size in points of a picture a widget shows (a frame name or an image
/// file, as the widget's `imageSource` says), or nullopt when it is unknown.
struct PictureSize {
  float width = 0;
  float height = 0;
};
using PictureSizeOf = std::function<std::optional<PictureSize>(const engine::WidgetData& widget,
                                                               const std::string& picture)>;

/// Whether every button, label and picture of `layout` lies where the player
/// sees it whole: inside the inner border line of the panel's frame picture
/// (assetManifest::kPanelFramePictures), kPanelContentMarginPoints clear of
/// it and of its rounded corners; in a layout without a frame (the title,
/// the HUD), inside the design area by kScreenContentMarginPoints; what lies
/// on a card (kPanelCardPictures) inside the card by kPanelCardInsetPoints;
/// and a button's caption inside its button. A label's size is its text in
/// its glyphs, as the layout gives it. Returns one line for each widget that
/// does not fit, naming the file and the widget's path and saying which edge
/// it crosses by how many points; empty when all fit.
std::vector<std::string> layoutFitFaults(const std::string& file, const engine::LayoutData& layout,
                                         const PictureSizeOf& pictureSize);
