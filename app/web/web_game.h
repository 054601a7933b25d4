#pragma once

#include <memory>
#include <string>

#include "app/web/frame_stats.h"

namespace engine {
class Application;
}
namespace host {
class DesktopHostBridge;
}

namespace desktop {
class DesktopAid;
class DesktopSession;
class DesktopWindow;
}  // namespace desktop

namespace web {

/// The game in a page: the desktop layer (SDL window on the page's canvas,
/// input, sound, the desktop host) driven by the browser's frames instead of
/// a loop of its own, with the settings store in the browser's storage.
///
/// - Textures load one per frame on the main thread (the page has one thread).
/// - Every flush of the store is copied out to IndexedDB.
/// - The host's exit calls do nothing: a page cannot close itself. Purchases
///   are credited after the desktop host's delay, on a browser timer.
/// - The desktop game's aids come along (F1 the collision shapes, F2 the
///   automatic player), and each frame's WebGL draw calls are counted.
///
/// Made once by main(), never destroyed (the page ends without unwinding).
class WebGame {
 public:
  /// `assetDir`: the packed asset tree in the page's file system.
  explicit WebGame(std::string assetDir);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  /// Opens the window, the sound and the host and launches the game; false
  /// (said on the console) when the window cannot open or the launch fails.
  /// Call once the browser's storage has been read.
  bool start();
  /// One browser frame: the events, one game frame, the picture.
  void frame();

  const FrameStats& stats() const { return stats_; }

 private:
  std::string assetDir_;
  std::unique_ptr<desktop::DesktopWindow> window_;
  std::shared_ptr<host::DesktopHostBridge> host_;
  std::unique_ptr<engine::Application> application_;
  std::unique_ptr<desktop::DesktopSession> session_;
  std::unique_ptr<desktop::DesktopAid> aid_;
  FrameStats stats_;
};

}  // namespace web
