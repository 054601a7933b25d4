#pragma once

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

/// The help page ("ui/bangzhu/bangzhu.ExportJson"), opened from the pause
/// menu at z-order 2, tag 136, with the game paused. Its one button
/// ("Button_3") returns straight to play, not to the menu.
class HelpLayer : public engine::Layer {
 public:
  /// The page, or null when the base layer fails or the layout cannot be read.
  static engine::RefPtr<HelpLayer> create();

  bool init() override;
  /// Loads the layout and binds its close button. False without a layout.
  bool addHelpBar();

  /// On the ended touch: the click, resume the game loop, close the page.
  void cancelButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
};
