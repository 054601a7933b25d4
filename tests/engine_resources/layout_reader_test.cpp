/*
 * Feeds JSON text to the layout reader and checks the widget tree it returns, or the error it
 * gives and logs. Small helpers build the input: one wraps a root widget in a valid file header,
 * the others generate trees of an exact depth or widget count. One test covers values and
 * defaults, another the smallest valid file. The fault table then goes from the file's outer shape
 * down to single members and size limits, and ends by accepting trees that just meet those limits.
 */
#include "engine/resources/layout_reader.h"

#include <gtest/gtest.h>

#include "tests/support/stderr_capture.h"

namespace engine {
namespace {

using ::testing_support::lineCount;
using ::testing_support::stderrOf;

// `extra` is spliced in just before "root", so when it is not empty it must end with a comma to
// keep the JSON valid.
std::string file(const std::string& root, const std::string& extra = "") {
  return R"({"format": "ui-layout", "version": 1, "designWidth": 960, "designHeight": 540, )" +
         extra + R"("root": )" + root + "}";
}

// The three kinds of widget each leave out different members, so the checks below cover values
// read from the text as well as defaults, some of which depend on the kind.
TEST(LayoutReader, ReadsNestedWidgetsWithTheirDefaults) {
  auto layout = readLayout(file(R"({
    "kind": "Panel", "name": "Panel_root", "modal": true, "color": [10, 20, 30, 128],
    "children": [
      {"kind": "Button", "name": "Button_3", "x": 100.5, "y": -4, "normal": "yinyue1.png",
       "pressed": "yiniyue2.png", "disabled": "", "bright": false, "tag": 7, "zOrder": -2,
       "children": [{"kind": "ImageView", "image": "star.png", "imageSource": "file",
                     "width": 20, "height": 0, "anchorX": 0, "scaleY": 2}]},
      {"kind": "TextAtlas", "name": "AtlasLabel_3", "text": "500", "charMap": "ui/digits.png",
       "itemWidth": 14, "itemHeight": 20, "startChar": "0", "visible": false,
       "touchEnabled": true}
    ]})",
                                R"("spriteSheets": ["ui/caidan/caidan.plist"], )"),
                           "ui/fengmian/fengmian_1.ExportJson");
  // Stops the test here on failure, since everything below reads through the result.
  ASSERT_TRUE(layout) << layout.error();
  EXPECT_EQ(layout->version, 1);
  EXPECT_EQ(layout->designWidth, 960.0f);
  EXPECT_EQ(layout->spriteSheets, std::vector<std::string>{"ui/caidan/caidan.plist"});

  const WidgetData& root = layout->root;
  EXPECT_EQ(root.kind, WidgetKind::kPanel);
  EXPECT_EQ(root.name, "Panel_root");
  EXPECT_TRUE(root.modal);
  ASSERT_TRUE(root.color);
  EXPECT_EQ(*root.color, (std::array<std::uint8_t, 4>{10, 20, 30, 128}));
  EXPECT_EQ(root.anchorX, 0.0f) << "a Panel anchors at its corner";
  EXPECT_EQ(root.anchorY, 0.0f);
  EXPECT_FALSE(root.touchEnabled);
  // A width that is not given stays unset instead of becoming 0, which keeps it apart from a size
  // written as 0, such as the image's height below.
  EXPECT_FALSE(root.width.has_value());
  ASSERT_EQ(root.children.size(), 2u);

  const WidgetData& button = root.children[0];
  EXPECT_EQ(button.kind, WidgetKind::kButton);
  EXPECT_EQ(button.x, 100.5f);
  EXPECT_EQ(button.y, -4.0f);
  // Unlike the Panel, a Button anchors at its middle when the file gives no anchor.
  EXPECT_EQ(button.anchorX, 0.5f);
  EXPECT_EQ(button.normal, "yinyue1.png");
  EXPECT_EQ(button.pressed, "yiniyue2.png");
  EXPECT_EQ(button.disabled, "");
  EXPECT_FALSE(button.bright);
  EXPECT_TRUE(button.touchEnabled) << "buttons take touches by default";
  EXPECT_TRUE(button.visible);
  EXPECT_EQ(button.tag, 7);
  EXPECT_EQ(button.zOrder, -2);
  EXPECT_EQ(button.scaleX, 1.0f);
  // Frame is the default source; the child image below asks for "file" explicitly.
  EXPECT_EQ(button.imageSource, ImageSource::kFrame);
  ASSERT_EQ(button.children.size(), 1u);

  const WidgetData& image = button.children[0];
  EXPECT_EQ(image.kind, WidgetKind::kImageView);
  EXPECT_EQ(image.name, "");
  // An absent tag reads as -1, so it differs from a tag of 0.
  EXPECT_EQ(image.tag, -1);
  EXPECT_EQ(image.image, "star.png");
  EXPECT_EQ(image.imageSource, ImageSource::kFile);
  EXPECT_EQ(image.width, 20.0f);
  EXPECT_EQ(image.height, 0.0f);
  // Only anchorX was given, as 0. The vertical anchor keeps its own default, so the two are filled
  // in independently.
  EXPECT_EQ(image.anchorX, 0.0f);
  EXPECT_EQ(image.anchorY, 0.5f);
  EXPECT_EQ(image.scaleY, 2.0f);

  const WidgetData& label = root.children[1];
  EXPECT_EQ(label.kind, WidgetKind::kTextAtlas);
  EXPECT_EQ(label.text, "500");
  EXPECT_EQ(label.charMap, "ui/digits.png");
  EXPECT_EQ(label.itemWidth, 14);
  EXPECT_EQ(label.itemHeight, 20);
  EXPECT_EQ(label.startChar, '0');
  EXPECT_FALSE(label.visible);
  // Set explicitly in the text, whereas the Button above gets true without asking.
  EXPECT_TRUE(label.touchEnabled);
}

// Only format, version and root are present here; the design size falls back to 960 by 540.
TEST(LayoutReader, OptionalFileMembersHaveDefaults) {
  auto layout =
      readLayout(R"({"format": "ui-layout", "version": 1, "root": {"kind": "ImageView"}})", "min");
  ASSERT_TRUE(layout) << layout.error();
  EXPECT_EQ(layout->designWidth, 960.0f);
  EXPECT_EQ(layout->designHeight, 540.0f);
  EXPECT_TRUE(layout->spriteSheets.empty());
  EXPECT_EQ(layout->root.startChar, ' ');
}

// Nests `depth` Panels, counting the root and the innermost one: chain(3) opens two wrappers
// around a leaf and closes both. A chain of 33 inside file() makes 66 levels of JSON objects and
// arrays, below the JSON limit of 100, so it reaches the widget depth check.
std::string chain(int depth) {
  std::string text;
  for (int i = 1; i < depth; ++i) text += R"({"kind": "Panel", "children": [)";
  text += R"({"kind": "Panel"})";
  for (int i = 1; i < depth; ++i) text += "]}";
  return text;
}

// Makes `count` widgets in all, root included: wide(4) is a Panel with three Buttons. Starting at
// 1 accounts for the root, and the comma is left out before the first child.
std::string wide(std::size_t count) {
  std::string text = R"({"kind": "Panel", "children": [)";
  for (std::size_t i = 1; i < count; ++i)
    text += std::string(i > 1 ? "," : "") + R"({"kind": "Button"})";
  return text + "]}";
}

// A fault is located by the names on the way down to the widget, with the child's index in
// brackets when it has no name, as in Panel_root/[0]. Unknown, misspelt and repeated members are
// errors, so a typing mistake in a layout is not silently ignored.
TEST(LayoutReader, FaultsNameTheWidgetPath) {
  // Left open on purpose: each case that uses it adds one child and then closes the array and the
  // object with "]}".
  const std::string panel = R"({"kind": "Panel", "name": "Panel_root", "children": [)";
  const struct {
    const char* label;
    std::string json;
    const char* fault;
  } cases[] = {
      {"not json", "{", "malformed JSON at byte 1"},
      {"not an object", "[]", "not a JSON object"},
      {"wrong format", R"({"format": "cocos", "version": 1, "root": {"kind": "Panel"}})",
       "\"format\""},
      {"wrong version", R"({"format": "ui-layout", "version": 2, "root": {"kind": "Panel"}})",
       "\"version\" must be 1"},
      {"unknown file member", file(R"({"kind": "Panel"})", R"("extra": 1, )"),
       "unknown member \"extra\""},
      {"no root", R"({"format": "ui-layout", "version": 1})", "no \"root\""},
      {"sheets not strings", file(R"({"kind": "Panel"})", R"("spriteSheets": [1], )"),
       "spriteSheets"},
      {"no kind", file(panel + R"({"name": "Button_2"}]})"),
       "widget Panel_root/Button_2: has no \"kind\""},
      {"unknown kind", file(panel + R"({"kind": "Slider"}]})"), "Panel_root/[0]: kind \"Slider\""},
      {"wrong type", file(panel + R"({"kind": "Button", "name": "Button_3", "visible": 1}]})"),
       "widget Panel_root/Button_3: \"visible\" must be true or false"},
      {"member of another kind", file(panel + R"({"kind": "Button", "image": "a.png"}]})"),
       "Panel_root/[0]: unknown member \"image\" for a Button"},
      {"misspelt", file(panel + R"({"kind": "ImageView", "anchorx": 0}]})"),
       "unknown member \"anchorx\""},
      {"twice", file(R"({"kind": "Panel", "x": 1, "x": 2})"), "\"x\" appears twice"},
      {"negative size", file(R"({"kind": "Panel", "width": -1})"),
       "\"width\" must be a number in 0..1e6"},
      {"huge position", file(R"({"kind": "Panel", "x": 1e300})"), "\"x\" must be a number"},
      {"fractional tag", file(R"({"kind": "Panel", "tag": 1.5})"), "\"tag\" must be an integer"},
      {"bad color", file(R"({"kind": "Panel", "color": [1, 2, 300, 4]})"), "\"color\""},
      {"short color", file(R"({"kind": "Panel", "color": [1, 2, 3]})"), "\"color\""},
      {"bad source", file(R"({"kind": "ImageView", "imageSource": "web"})"), "\"imageSource\""},
      {"long start char", file(R"({"kind": "TextAtlas", "startChar": "01"})"), "\"startChar\""},
      {"zero glyph width", file(R"({"kind": "TextAtlas", "itemWidth": 0})"), "\"itemWidth\""},
      {"children not array", file(R"({"kind": "Panel", "children": {}})"),
       "\"children\" must be an array"},
      {"child not object", file(panel + "3]}"), "Panel_root/[0]: is not an object"},
      {"too deep", file(chain(kMaxLayoutDepth + 1)), "nested deeper than 32"},
      {"too many", file(wide(kMaxLayoutWidgets + 1)), "more than 4096 widgets"},
      {"deep json", std::string(5000, '['), "nested deeper than 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    // The error is stored through the reference capture while stderr is being recorded, so one
    // call yields both the returned message and the logged one.
    const std::string log =
        stderrOf([&] { error = readLayout(c.json, "ui/ditu/ditu.ExportJson").error(); });
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // One fault gives one log line, even when it lies deep in the tree and passes back through
    // several parents.
    EXPECT_EQ(lineCount(log), 1) << log;
    // Searching backwards from position 0 can match only at the start, so this requires the file
    // name to be the message's prefix.
    EXPECT_EQ(error.rfind("ui/ditu/ditu.ExportJson: layout: ", 0), 0u) << error;
  }
  // Exactly 32 levels and exactly 4096 widgets must still load. Together with the cases one above
  // each limit, this fixes both boundaries.
  EXPECT_TRUE(readLayout(file(chain(kMaxLayoutDepth)), "deep"));
  EXPECT_TRUE(readLayout(file(wide(kMaxLayoutWidgets)), "wide"));
}

}  // namespace
}  // namespace engine
