#pragma once

#include "engine/base/ref.h"
#include "engine/core/layer.h"
#include "engine/ui/widget.h"

namespace engine {
class Scene;
}

/// The title screen: a full-screen cover under the title layout with a start
/// button ("Button_2") and a music on/off button ("Button_3"). Creating it
/// sets the key of the enciphered texture archives, asks the host whether
/// music is wanted and starts the title music. The start button opens the
/// loading screen; the back key asks the host to run its exit flow.
class MainScene : public engine::Layer {
 public:
  /// A new scene holding one title layer.
  static engine::RefPtr<engine::Scene> createScene();
  /// The title layer, or null when the base layer cannot be initialised.
  static engine::RefPtr<MainScene> create();

  bool init() override;

  /// Sets isBgMusic from the host's isMusicPlay; keeps it when the host
  /// cannot answer.
  void toJudgeMusic();
  /// Builds the cover sprite and the layout, and binds the two buttons.
  void addUI();
  /// Start button: on the ended touch only, stops the music, clicks and
  /// replaces the title with the loading screen.
  void beginButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  /// Music button: on the ended touch only, turns music off (with a click) or
  /// on (without one) and shows the matching look.
  void musicButtonCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
  /// Registers the back-key listener (despite its name, it closes nothing):
  /// releasing back, backspace or return asks the host for exitGame2.
  void menuCloseCallback();
};
