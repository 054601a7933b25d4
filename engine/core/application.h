#pragma once

namespace engine {

/// The application: the one object the platform calls when the app has
/// finished launching, when it is sent to the background and when it comes
/// back to the foreground. A game derives from it; the program that hosts
/// the game (a window, the headless runner, the phone's activity) creates one
/// instance and calls the three operations on the main thread.
///
/// At most one application exists at a time; getInstance() finds it.
class Application {
 public:
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The live application, or null when none exists. Non-owning.
  static Application* getInstance();

  /// The app has launched: set up the display and run the first scene.
  /// Returns whether the launch succeeded.
  virtual bool applicationDidFinishLaunching() = 0;
  /// The app has gone to the background.
  virtual void applicationDidEnterBackground() = 0;
  /// The app is coming back to the foreground.
  virtual void applicationWillEnterForeground() = 0;

 protected:
  /// Registers this object as the live application; asserts that there is no
  /// other.
  Application();
};

}  // namespace engine
