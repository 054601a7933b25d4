#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <memory>
#include <optional>
#include <string>

#include "app/sdl/sdl_renderer.h"
#include "engine/base/size.h"

namespace desktop {

/// The desktop game's window: resizable, with an SDL renderer (accelerated
/// with vertical sync when there is one, else software) and the SdlRenderer
/// that draws the scene into it, stretched to the whole window.
///
/// Owns the SDL video subsystem, the window and the renderer from open() to
/// destruction. The SdlRenderer is shared (the director holds it too); it
/// must not draw after the window is gone, so take it back from the director
/// first. Main thread only.
class DesktopWindow {
 public:
  struct Settings {
    std::string title = "My Game";
    int width = 960;      ///< window points
    int height = 540;     ///< window points
    bool hidden = false;  ///< start hidden (tests; show() later)
  };

  /// Opens the window, or null with one line on stderr saying why (no display,
  /// no renderer).
  static std::unique_ptr<DesktopWindow> open(const Settings& settings);

  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  void setTitle(const std::string& title);
  std::string title() const;
  void show();
  /// The size in window points (what mouse positions are measured in).
  engine::Size size() const;
  /// Shows what the renderer drew since the last call; nothing when it drew
  /// nothing (the frame loop is stopped), so the window keeps its last picture.
  void presentIfDrawn();

  /// The name of SDL's video driver when it is one that shows nothing to a
  /// person ("offscreen", "dummy", "evdev": what SDL falls back to without
  /// a display); nullopt for a real display.
  std::optional<std::string> invisibleVideoDriver() const;

  SDL_Window* sdlWindow() const { return window_; }
  std::uint32_t windowId() const { return SDL_GetWindowID(window_); }
  const std::shared_ptr<SdlRenderer>& renderer() const { return renderer_; }

 private:
  DesktopWindow() = default;

  bool videoInitialised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::shared_ptr<SdlRenderer> renderer_;
};

}  // namespace desktop
