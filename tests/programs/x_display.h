#pragma once

// A real X server for the desktop game's window (Xvfb, where installed) and
// the events a person makes there: keys, a click, the window's close button.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace programs {

/// An Xvfb server on a display number of its own, stopped when this goes.
class VirtualDisplay {
 public:
  /// Starts one; nullopt (with `why` set) where Xvfb is missing or fails.
  static std::unique_ptr<VirtualDisplay> start(const std::string& logFolder, std::string& why);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// The DISPLAY value: ":N".
  const std::string& name() const { return name_; }

 private:
  VirtualDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
  pid_t pid_;
  std::string name_;
};

/// The top-level window of one process on a display, as that process's
/// user reaches it. Events are sent to the window itself.
class XWindowOf {
 public:
  /// Connects to `display` and looks for a mapped window whose _NET_WM_PID is
  /// `pid`; null when there is none (yet).
  static std::unique_ptr<XWindowOf> find(const std::string& display, pid_t pid);
  ~XWindowOf();
  XWindowOf(const XWindowOf&) = delete;
  XWindowOf& operator=(const XWindowOf&) = delete;

  /// Presses and releases the key of an X key name ("BackSpace", "Escape",
  /// "XF86Back", "p").
  bool tapKey(const std::string& keyName);
  /// A left click at a point of the window (pixels, y down).
  bool click(int x, int y);
  /// What the window manager's close button sends: WM_DELETE_WINDOW.
  bool close();

 private:
  struct Connection;
  XWindowOf(std::unique_ptr<Connection> connection, unsigned long window);
  std::unique_ptr<Connection> connection_;
  unsigned long window_;
};

}  // namespace programs
