/*
 * Finds widgets of a layout that stick out of the area they belong in, and describes each overrun
 * in a line of text. FitCheck walks the widget tree three times, placing widgets in screen points
 * in the same way each time: once for the panel frame, once for the cards, and once to test each
 * widget that shows. The first two walks must come first, because the last relies on the room,
 * frame and cards they found. A widget is held to the frame (or the screen without one), and also
 * to the card and the button it lies on.
 */
#include "app/layout_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/shell/asset_manifest.h"

namespace {

namespace manifest = assetManifest;

// The y axis points up, so top is larger than bottom. A box with right equal to left or top equal
// to bottom has no area and counts as not showing.
struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
};

// Where a widget's content lies on screen: its lower-left corner and the
// scale of its content, so that its children can be placed in turn.
struct Space {
  float originX = 0, originY = 0, scaleX = 1, scaleY = 1;
};

// An area the widgets must keep inside: a rectangle with rounded corners.
struct Room {
  Box box;
  float cornerRadius = 0;
  std::string what;
};

// Names must match exactly, including any folder or extension in the manifest's entry.
bool isFramePicture(const std::string& picture) {
  return std::any_of(std::begin(manifest::kPanelFramePictures),
                     std::end(manifest::kPanelFramePictures),
                     [&](std::string_view frame) { return frame == picture; });
}

bool isCardPicture(const std::string& picture) {
  return std::any_of(std::begin(manifest::kPanelCardPictures),
                     std::end(manifest::kPanelCardPictures),
                     [&](std::string_view card) { return card == picture; });
}

const std::string& pictureOf(const engine::WidgetData& w) {
  return w.kind == engine::WidgetKind::kButton ? w.normal : w.image;
}

// Unnamed widgets are told apart by their zero-based place among their siblings: the third child
// gives [2]. A text atlas adds its text, as in coins "50".
std::string pathStep(const engine::WidgetData& w, std::size_t index) {
  std::string step = w.name.empty() ? "[" + std::to_string(index) + "]" : w.name;
  if (w.kind == engine::WidgetKind::kTextAtlas) step += " \"" + w.text + "\"";
  return step;
}

// One decimal for the messages, so 3.26 reads 3.3; the tests themselves use the unrounded value.
std::string points(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// Good for one run on one layout: the faults are moved out at the end and the cards are not
// cleared. It keeps references to the caller's file name and size function, and pointers into the
// layout, so all of these must outlive it.
class FitCheck {
 public:
  FitCheck(const std::string& file, const PictureSizeOf& pictureSize)
      : file_(file), pictureSize_(pictureSize) {}

  std::vector<std::string> run(const engine::LayoutData& layout) {
    Room room = screenRoom(layout);
    // The frame is the panel's first frame picture; everything else keeps inside it.
    findFrame(layout.root, Space{}, room);
    findCards(layout.root, Space{});
    check(layout.root, Space{}, room, std::nullopt, layout.root.name, true);
    // A member is not moved by a plain return, so without std::move the list would be copied.
    return std::move(faults_);
  }

 private:
  // A text atlas is as wide as its characters together: "120" in cells of 20 by 30 gives 60 by 30.
  // Other widgets start from their picture's size, if it can be had, and an explicit width or
  // height then overrides it. The result is empty when neither source gives a size.
  std::optional<PictureSize> contentSize(const engine::WidgetData& w) const {
    if (w.kind == engine::WidgetKind::kTextAtlas) {
      return PictureSize{static_cast<float>(w.text.size()) * static_cast<float>(w.itemWidth),
                         static_cast<float>(w.itemHeight)};
    }
    std::optional<PictureSize> size;
    if (const std::string& picture = pictureOf(w); !picture.empty() && pictureSize_)
      size = pictureSize_(w, picture);
    // A width alone keeps the picture's height, or 0 without a picture. A height alone counts only
    // once a width is known.
    if (w.width) size = PictureSize{*w.width, w.height.value_or(size ? size->height : 0)};
    if (w.height && size) size->height = *w.height;
    return size;
  }

  // The widget's box on screen and the space of its children.
  std::pair<Box, Space> place(const engine::WidgetData& w, const Space& parent) const {
    // An unknown size counts as 0 by 0: the widget has no area, but its children are still placed.
    // For example, with the parent's origin at 100 and scale 2, a widget at x 50, 40 wide,
    // anchored at 0.5 and unscaled starts at 100 + (50 - 20) * 2 = 160 and ends at 160 + 40 * 2 =
    // 240.
    const PictureSize size = contentSize(w).value_or(PictureSize{});
    Space own;
    own.scaleX = parent.scaleX * w.scaleX;
    own.scaleY = parent.scaleY * w.scaleY;
    own.originX = parent.originX + (w.x - w.anchorX * size.width * w.scaleX) * parent.scaleX;
    own.originY = parent.originY + (w.y - w.anchorY * size.height * w.scaleY) * parent.scaleY;
    const Box box{own.originX, own.originY, own.originX + size.width * own.scaleX,
                  own.originY + size.height * own.scaleY};
    return {box, own};
  }

  Room screenRoom(const engine::LayoutData& layout) const {
    const float m = manifest::kScreenContentMarginPoints;
    return Room{{m, m, layout.designWidth - m, layout.designHeight - m}, 0, "the screen"};
  }

  // Searches depth first and stops at the first match, leaving `room` as the screen when there is
  // none. A frame picture of unknown size is passed over, since no inside could be worked out from
  // it.
  bool findFrame(const engine::WidgetData& w, const Space& parent, Room& room) {
    const auto [box, own] = place(w, parent);
    if (w.kind == engine::WidgetKind::kImageView && isFramePicture(w.image) &&
        box.right > box.left) {
      // The line is drawn in the picture's pixels, so it scales with the picture.
      const float m = manifest::kPanelContentMarginPoints;
      const float sx = own.scaleX, sy = own.scaleY;
      // The inset scales with the picture but the margin stays in screen points: an inset of 10 at
      // scale 2 with a margin of 5 moves the left edge in by 25.
      room.box = Box{box.left + manifest::kPanelFrameSideInsetPoints * sx + m,
                     box.bottom + manifest::kPanelFrameBottomInsetPoints * sy + m,
                     box.right - manifest::kPanelFrameSideInsetPoints * sx - m,
                     box.top - manifest::kPanelFrameTopInsetPoints * sy - m};
      // Moving a rounded outline inwards by the margin shortens its radius by as much. The smaller
      // scale is used when the picture is stretched unevenly, and 0 means square corners.
      room.cornerRadius =
          std::max(0.0f, manifest::kPanelFrameCornerRadiusPoints * std::min(sx, sy) - m);
      room.what = "the frame " + w.image;
      frame_ = &w;
      return true;
    }
    for (const auto& child : w.children) {
      if (findFrame(child, own, room)) return true;
    }
    return false;
  }

  // Unlike the search for the frame, this goes through the whole tree, so an outer card is listed
  // before one nested in it. The card inset is not scaled.
  void findCards(const engine::WidgetData& w, const Space& parent) {
    const auto [box, own] = place(w, parent);
    if (w.kind == engine::WidgetKind::kImageView && isCardPicture(w.image)) {
      const float inset = manifest::kPanelCardInsetPoints;
      cards_.push_back(
          {&w, Room{{box.left + inset, box.bottom + inset, box.right - inset, box.top - inset},
                    0,
                    "its card " + (w.name.empty() ? w.image : w.name)}});
    }
    for (const auto& child : w.children) findCards(child, own);
  }

  // The card a widget lies on (its centre inside the card), if any.
  const Room* cardUnder(const engine::WidgetData& w, const Box& box) const {
    const float x = (box.left + box.right) / 2, y = (box.bottom + box.top) / 2;
    // The first card in tree order wins where cards overlap. A card is never matched with itself,
    // and a centre exactly on the edge is outside.
    for (const auto& [card, room] : cards_) {
      if (card != &w && x > room.box.left && x < room.box.right && y > room.box.bottom &&
          y < room.box.top)
        return &room;
    }
    return nullptr;
  }

  // How far the corner (x, y) of a box lies outside the rounded corner of
  // `room` it falls in, in points (0 when inside).
  static float cornerOverrun(const Room& room, float x, float y) {
    // Clamping gives the nearest point of the rectangle spanned by the four corner centres. In a
    // room from 0 to 100 with radius 20, (2, 2) clamps to (20, 20), about 25.5 away, so it
    // overruns by about 5.5; (0, 50) clamps to (20, 50) and is inside. The room must be at least
    // two radii wide and high for the clamp to be valid.
    const float r = room.cornerRadius;
    if (r <= 0) return 0;
    const float cx = std::clamp(x, room.box.left + r, room.box.right - r);
    const float cy = std::clamp(y, room.box.bottom + r, room.box.top - r);
    const float distance = std::hypot(x - cx, y - cy);
    return distance > r ? distance - r : 0;
  }

  // Gives at most one fault per room: the first edge crossed, in the order listed, or else the
  // worst of the four corners.
  void fitInto(const Box& box, const Room& room, const std::string& path) {
    const struct {
      float overrun;
      const char* edge;
    } edges[] = {{room.box.left - box.left, "left"},
                 {box.right - room.box.right, "right"},
                 {room.box.bottom - box.bottom, "bottom"},
                 {box.top - room.box.top, "top"}};
    // A hundredth of a point is rounding, not a fault.
    constexpr float kSlack = 0.01f;
    for (const auto& e : edges) {
      if (e.overrun > kSlack) {
        faults_.push_back(file_ + ": widget " + path + " crosses the " + e.edge + " edge of " +
                          room.what + " by " + points(e.overrun) + " points");
        // A box past a straight edge is reported once; its corners would mostly measure the same
        // overrun again.
        return;
      }
    }
    float corner = 0;
    for (float x : {box.left, box.right})
      for (float y : {box.bottom, box.top}) corner = std::max(corner, cornerOverrun(room, x, y));
    if (corner > kSlack) {
      faults_.push_back(file_ + ": widget " + path + " runs into a rounded corner of " + room.what +
                        " by " + points(corner) + " points");
    }
  }

  // `room` stays the same all the way down, while `button` is empty until the walk passes below a
  // button. Children are visited even when their parent doesn't show, and the root is placed but
  // not tested.
  void check(const engine::WidgetData& w, const Space& parent, const Room& room,
             const std::optional<Room>& button, const std::string& path, bool isRoot) {
    const auto [box, own] = place(w, parent);
    // Panels are taken as mere containers, and the frame is left out because the room is its own
    // inside, which it would always cross.
    const bool shows = w.kind != engine::WidgetKind::kPanel && &w != frame_ &&
                       box.right > box.left && box.top > box.bottom;
    if (!isRoot && shows) {
      fitInto(box, room, path);
      if (button) fitInto(box, *button, path);
      if (const Room* card = cardUnder(w, box)) fitInto(box, *card, path);
    }
    // A button is tested against the button around it, if any, and then becomes the limit for its
    // own children in place of the outer one.
    std::optional<Room> inner = button;
    if (w.kind == engine::WidgetKind::kButton && shows)
      inner = Room{box, 0, "its button " + (w.name.empty() ? path : w.name)};
    for (std::size_t i = 0; i < w.children.size(); ++i) {
      const auto& child = w.children[i];
      check(child, own, room, inner, path + "/" + pathStep(child, i), false);
    }
  }

  const std::string& file_;
  const PictureSizeOf& pictureSize_;
  // Compared by address, so another widget with the same picture is still tested. Null when no
  // frame was found.
  const engine::WidgetData* frame_ = nullptr;
  std::vector<std::pair<const engine::WidgetData*, Room>> cards_;
  std::vector<std::string> faults_;
};

}  // namespace

// The file name serves just as the prefix of each message. An empty result means that no overrun
// was found.
std::vector<std::string> layoutFitFaults(const std::string& file, const engine::LayoutData& layout,
                                         const PictureSizeOf& pictureSize) {
  return FitCheck(file, pictureSize).run(layout);
}
