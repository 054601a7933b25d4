#pragma once

#include <string>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"

namespace engine {
class Node;
}

/// What every panel of the battle does alike: its layout, its buttons, its
/// place among the battle scene's children, its sounds. Main thread only.

/// Loads the layout `file` and adds it to `panel` as a plain child. Null
/// (said on stderr by the loader) when the file cannot be read; panels then
/// fail to build, so that no panel without buttons ever traps the player.
engine::ui::Widget* addPanelLayout(engine::Node& panel, const std::string& file);

/// Gives the button `name` under `root` the handler `handler` of `panel`.
/// The panel is kept alive while the handler runs, so a handler may remove
/// its own panel (or every child of the battle) and still return safely.
/// Returns the button, or null when the layout has none of that name.
template <class Panel>
engine::ui::Button* bindButton(Panel* panel, engine::Node* root, std::string_view name,
                               void (Panel::*handler)(engine::Ref*,
                                                      engine::ui::Widget::TouchEventType)) {
  auto* button = engine::ui::findWidgetAs<engine::ui::Button>(root, name);
  if (!button) return nullptr;
  // A raw pointer here: the button belongs to the panel, and a reference
  // from the button back to its panel would keep both alive for ever.
  button->addTouchEventListener(
      [panel, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        const engine::RefPtr<Panel> keepAlive(panel);
        (panel->*handler)(sender, type);
      });
  return button;
}

/// Adds `panel` to the live battle scene at z-order 2 with `tag`. Nothing
/// without a battle scene or a panel.
void openPanel(const engine::RefPtr<engine::Node>& panel, int tag);
/// Removes the battle scene's child with `tag`, with cleanup.
void closePanel(int tag);
/// Whether the battle scene has a child with `tag`.
bool isPanelOpen(int tag);

/// Pauses or resumes the game loop (schedules and actions; drawing and
/// touches go on).
void pauseGameLoop();
void resumeGameLoop();

/// "music/sound/up.wav" once, for a successful purchase, while isBgMusic is set.
void playPurchaseSound();

/// Prints the battle's coin count ("%lld") into the HUD's counter.
void showCoinsOnHud();
/// Prints it into the counter of the map panel (132) and of the hero panel
/// (133), those that are open.
void showCoinsOnOpenPanels();

/// `value` printed with "%d".
std::string intText(int value);

/// Gives `button` the pictures `normal` and `pressed` from the sprite-frame
/// cache, with no disabled picture (an unlocked map or hero).
void showUnlockedLook(engine::Ref* button, const char* normal, const char* pressed);
