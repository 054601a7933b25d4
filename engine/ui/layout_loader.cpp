#include "engine/ui/layout_loader.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/platform/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_atlas.h"

namespace engine::ui {
namespace {

TextureResType resTypeOf(ImageSource source) {
  return source == ImageSource::kFile ? TextureResType::LOCAL : TextureResType::PLIST;
}

RefPtr<Widget> makeWidget(const WidgetData& data) {
  const TextureResType type = resTypeOf(data.imageSource);
  switch (data.kind) {
    case WidgetKind::kPanel: {
      RefPtr<Layout> panel = Layout::create();
      if (data.color) {
        // The fourth component goes to the panel's separate opacity, as the background colour
        // itself carries no alpha. Data without a colour leaves the panel unfilled.
        const auto& [r, g, b, a] = *data.color;
        panel->setBackGroundColor(Color3B{r, g, b});
        panel->setBackGroundColorOpacity(a);
      }
      panel->setBackGroundImage(data.image, type);
      panel->setModal(data.modal);
      return panel;
    }
    case WidgetKind::kButton: {
      RefPtr<Button> button = Button::create();
      button->loadTextures(data.normal, data.pressed, data.disabled, type);
      button->setBright(data.bright);
      return button;
    }
    case WidgetKind::kImageView:
      return ImageView::create(data.image, type);
    case WidgetKind::kTextAtlas:
      return TextAtlas::create(data.text, data.charMap, data.itemWidth, data.itemHeight,
                               std::string(1, data.startChar));
  }
  // Reached when the kind matches no case above; a plain widget still holds the place in the tree,
  // so its children are built too.
  return Widget::create();
}

RefPtr<Widget> buildWidget(const WidgetData& data) {
  RefPtr<Widget> widget = makeWidget(data);
  widget->setName(data.name);
  // A size given on one axis only keeps the picture's size on the other.
  if (data.width || data.height) {
    // Read after makeWidget has loaded the pictures: a 64 × 32 button picture with only a width of
    // 100 given ends up 100 × 32. Setting a size also stops buttons and image views from following
    // their picture, which is why this is skipped when neither axis is given.
    const Size natural = widget->getContentSize();
    widget->setContentSize(
        Size(data.width.value_or(natural.width), data.height.value_or(natural.height)));
  }
  widget->setAnchorPoint(Vec2(data.anchorX, data.anchorY));
  widget->setPosition(Vec2(data.x, data.y));
  widget->setScale(data.scaleX, data.scaleY);
  widget->setVisible(data.visible);
  widget->setTag(data.tag);
  // Replaces the default chosen by the widget's constructor, so a button built here takes touches
  // only if its data says so.
  widget->setTouchEnabled(data.touchEnabled);
  for (const WidgetData& child : data.children) {
    // The child's whole subtree is finished before it is attached. The z-order is the one property
    // applied here, by the parent, since addChild takes it.
    widget->addChild(buildWidget(child), child.zOrder);
  }
  return widget;
}

Widget* findIn(Node* node, std::string_view name) {
  if (auto* widget = dynamic_cast<Widget*>(node); widget && widget->getName() == name) {
    return widget;
  }
  // Nodes that are not widgets can't match, but their children are still searched, so a widget
  // below a plain node is found.
  for (Node* child : node->getChildren()) {
    if (Widget* found = findIn(child, name)) return found;
  }
  return nullptr;
}

// A layout as read from its file, with its sprite sheets parsed (null where
// one could not be read, said once when it was read).
struct ReadLayout {
  LayoutData data;
  std::vector<std::pair<std::string, std::optional<SpriteSheetData>>> sheets;
};

// Every layout read from the asset tree in use, by name: a panel opened again
// builds its widgets without reading or parsing anything. A new asset tree
// (other search paths) or a reset of the director starts afresh.
class ReadLayouts {
 public:
  static ReadLayouts& instance() {
    static ReadLayouts layouts;
    return layouts;
  }

  std::shared_ptr<const ReadLayout> get(const std::string& file) {
    const std::vector<std::string>& paths = FileUtils::getInstance().getSearchPaths();
    if (paths != searchPaths_) {
      byName_.clear();
      searchPaths_ = paths;
    }
    if (const auto found = byName_.find(file); found != byName_.end()) return found->second;
    // The file access and the reader each say what is wrong; a failure is
    // not kept, so that a file put right is read the next time.
    auto text = FileUtils::getInstance().getStringFromFile(file);
    if (!text) return nullptr;
    auto data = readLayout(*text, file);
    if (!data) return nullptr;
    auto read = std::make_shared<ReadLayout>();
    read->data = std::move(data).value();
    for (const std::string& sheet : read->data.spriteSheets)
      read->sheets.emplace_back(sheet, SpriteFrameCache::readSheetFile(sheet));
    // Names come from outside: the kept set is bounded all the same.
    if (byName_.size() >= kMaxKept) byName_.clear();
    byName_.emplace(file, read);
    return read;
  }

 private:
  static constexpr std::size_t kMaxKept = 256;

  ReadLayouts() {
    Director::getInstance()->addResetHook([this] {
      byName_.clear();
      searchPaths_.clear();
    });
  }

  std::vector<std::string> searchPaths_;
  std::unordered_map<std::string, std::shared_ptr<const ReadLayout>> byName_;
};

}  // namespace

RefPtr<Widget> loadLayout(const std::string& file) {
  const std::shared_ptr<const ReadLayout> read = ReadLayouts::instance().get(file);
  if (!read) return nullptr;
  for (const auto& [sheet, parsed] : read->sheets) {
    if (parsed) SpriteFrameCache::getInstance()->addSpriteFramesFromSheet(sheet, *parsed);
  }
  return buildWidget(read->data.root);
}

bool preloadLayout(const std::string& file) {
  return ReadLayouts::instance().get(file) != nullptr;
}

RefPtr<Widget> buildLayout(const LayoutData& data) {
  // Sheets come before any widget, because buildWidget loads pictures as it goes and these may be
  // named as frames of the sheets.
  for (const std::string& sheet : data.spriteSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  return buildWidget(data.root);
}

Widget* findWidget(Node* root, std::string_view name) {
  // findIn dereferences its node, so null has to stop here. An empty name is refused too, as it
  // would otherwise match the first widget without a name.
  if (!root || name.empty()) return nullptr;
  return findIn(root, name);
}

}  // namespace engine::ui
