/*
 * Turns layout data into a live widget tree. Loading goes from file to text to data and gives up
 * with null at the first step that fails; building then registers the sprite sheets and creates
 * the widgets recursively from the root. makeWidget picks the class and sets what is particular to
 * it, and buildWidget applies the properties shared by all kinds before attaching the children.
 * Lookup by name is a separate walk over the finished nodes.
 */
#include "engine/ui/layout_loader.h"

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

}  // namespace

RefPtr<Widget> loadLayout(const std::string& file) {
  // The file access and the reader each say what is wrong.
  auto text = FileUtils::getInstance().getStringFromFile(file);
  if (!text) return nullptr;
  auto data = readLayout(*text, file);
  if (!data) return nullptr;
  return buildLayout(*data);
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
