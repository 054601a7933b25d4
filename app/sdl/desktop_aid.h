#pragma once

#include <SDL_keycode.h>

#include "app/sdl/input_command.h"

namespace engine {
class DrawList;
}

namespace desktop {

/// Something the desktop game carries beside the game for the person at the
/// keyboard (the automatic player, the collision shapes), switched by keys
/// the game does not use. The session hands it its keys, lets it act before
/// each frame and draw over each picture; this layer knows nothing of what
/// it does. Its input goes the way of the devices' (DesktopSession queues
/// it), so whatever watches the session's input sees it too. Main thread only.
class DesktopAid {
 public:
  virtual ~DesktopAid() = default;
  /// A key went down (not a repeat); true when the aid took it, and then the
  /// game does not hear it.
  virtual bool keyDown(SDL_Keycode key) = 0;
  /// Before each frame runs: the input the aid gives that frame, in order.
  virtual InputCommands beforeFrame() = 0;
  /// Over each picture, after the scene: the aid may append its own
  /// commands (design points). It must change nothing of the game.
  virtual void drawOver(engine::DrawList& list) = 0;
};

}  // namespace desktop
