#pragma once

#include <string>

#include "engine/graphics/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text_atlas.h"
#include "graphics_fixture.h"

namespace engine::graphics_test {

// A panel layout like the game's: a full-screen modal root holding an inner
// panel at (100, 100) with a 40 × 20 button centred at (50, 40) inside it
// (so on screen x 130..170, y 130..150) and a numeric label, and a portrait
// at (400, 300) drawn behind the root panel (z-order −1).
// Its frames come from the layout's own sheet.
inline const char* const kPanelLayout = R"({
  "format": "ui-layout", "version": 1, "designWidth": 960, "designHeight": 540,
  "spriteSheets": ["ui/panel.plist"],
  "root": {"kind": "Panel", "name": "Panel_root", "width": 960, "height": 540, "modal": true,
           "color": [0, 0, 0, 128], "children": [
    {"kind": "Panel", "name": "Panel_inner", "x": 100, "y": 100, "width": 400, "height": 300,
     "children": [
       {"kind": "Button", "name": "Button_3", "x": 50, "y": 40, "normal": "btn_n.png",
        "pressed": "btn_p.png", "disabled": "", "tag": 7},
       {"kind": "TextAtlas", "name": "AtlasLabel_3", "x": 200, "y": 40, "text": "500",
        "charMap": "ui/digits.png", "itemWidth": 4, "itemHeight": 5, "startChar": "0"}
     ]},
    {"kind": "ImageView", "name": "Image_12", "x": 400, "y": 300, "image": "face.png",
     "zOrder": -1}
  ]}
})";

// A HUD strip that is not modal: one button centred at (800, 100).
inline const char* const kHudLayout = R"({
  "format": "ui-layout", "version": 1,
  "root": {"kind": "Panel", "name": "Panel_hud", "width": 960, "height": 540, "children": [
    {"kind": "Button", "name": "Button_12", "x": 800, "y": 100, "normal": "btn_n.png"}
  ]}
})";

class UiTest : public GraphicsTest {
 protected:
  void SetUp() override {
    assets.writePng("ui/panel.png", solidImage(80, 40, {255, 255, 255, 255}));
    assets.writeText("ui/panel.plist", sheetPlist("panel.png",
                                                  {{"btn_n.png", 0, 0, 40, 20},
                                                   {"btn_p.png", 40, 0, 40, 20},
                                                   {"face.png", 0, 20, 30, 20}},
                                                  80, 40));
    assets.writePng("ui/digits.png", solidImage(40, 5, {255, 255, 255, 255}));
    assets.writeText("ui/panel.ExportJson", kPanelLayout);
    assets.writeText("ui/hud.ExportJson", kHudLayout);
  }
};

}  // namespace engine::graphics_test
