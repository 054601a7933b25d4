// Where the layout check finds a widget out of its room: the frame's edges
// and rounded corners, the screen without a frame, a caption in a scaled
// button. Frame: panel_large.png, 820 × 480, centred on (480, 270); its
// room runs from x 70 + 16 + 6 = 92 to 868 and y 30 + 18 + 6 = 54 to 488,
// with corners of radius 18 - 6 = 12.
#include "app/layout_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::optional<PictureSize> sizeOf(const engine::WidgetData&, const std::string& picture) {
  if (picture == "panel_large.png") return PictureSize{820, 480};
  if (picture == "btn.png") return PictureSize{100, 40};
  return std::nullopt;
}

std::vector<std::string> faultsOf(const std::string& children, bool framed = true) {
  const std::string frame =
      framed ? R"({"kind": "ImageView", "x": 480, "y": 270, "image": "panel_large.png"},)" : "";
  const std::string json =
      R"({"format": "ui-layout", "version": 1, "root": {"kind": "Panel", "name": "Panel_root",
          "width": 960, "height": 540, "children": [)" +
      frame + children + "]}}";
  auto layout = engine::readLayout(json, "test.ExportJson");
  EXPECT_TRUE(layout) << layout.error();
  if (!layout) return {"unreadable"};
  return layoutFitFaults("test.ExportJson", *layout, sizeOf);
}

std::string button(float x, float y, const std::string& extra = "") {
  return R"({"kind": "Button", "name": "Button_1", "x": )" + std::to_string(x) + R"(, "y": )" +
         std::to_string(y) + R"(, "normal": "btn.png")" + extra + "}";
}

TEST(LayoutFit, FindsWhatLeavesItsRoomAndSaysWhere) {
  const struct {
    const char* what;
    std::string widgets;
    bool framed;
    const char* fault;  // "" when everything fits
  } cases[] = {
      // Button boxes: 100 × 40 around their centre.
      {"inside", button(480, 270), true, ""},
      {"on the bottom line", button(480, 70), true,
       "Button_1 crosses the bottom edge of the frame panel_large.png by 4.0 points"},
      {"at the right edge", button(820, 270), true, "crosses the right edge"},
      // Box corner (866, 486): inside the rectangle, but 10 and 10 points
      // from the corner's centre (856, 476): 14.1, 2.1 beyond its radius.
      {"in a rounded corner", button(816, 466), true,
       "Button_1 runs into a rounded corner of the frame panel_large.png by 2.1 points"},
      {"just clear of the corner", button(808, 458), true, ""},
      {"no frame: the screen's margin", button(53, 270), false,
       "crosses the left edge of the screen by 1.0 points"},
      // A caption of 6 glyphs 18 wide in a button drawn at half size:
      // 108 points of text, 54 on screen, in a 50-point button.
      {"a caption wider than its scaled button",
       button(480, 270, R"(, "scaleX": 0.5, "scaleY": 0.5, "children": [{"kind": "TextAtlas",
          "x": 50, "y": 20, "text": "ABCDEF", "charMap": "f.png", "itemWidth": 18,
          "itemHeight": 30}])"),
       true, "Panel_root/Button_1/[0] \"ABCDEF\" crosses the left edge of its button Button_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> faults = faultsOf(c.widgets, c.framed);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
      EXPECT_EQ(faults[0].rfind("test.ExportJson: widget ", 0), 0u) << faults[0];
    }
  }
}

}  // namespace
