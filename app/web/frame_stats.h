#pragma once

#include <map>
#include <string>

namespace web {

/// How the page's frames went, per scene, in the page's milliseconds
/// (performance.now(): from the moment the page was opened). The figures of
/// the browser build come from here.
class FrameStats {
 public:
  struct Scene {
    int frames = 0;
    double firstMs = 0.0;  ///< start of the scene's first frame
    double lastMs = 0.0;   ///< start of its last frame
    /// Longest time from the start of the previous frame to the start of
    /// one of this scene's: the stall a player sees.
    double longestGapMs = 0.0;
    double longestWorkMs = 0.0;  ///< longest time one of its frames took
  };

  /// Records one frame of `scene` ("" for none) that ran from `startMs` to `endMs`.
  void frameDone(const std::string& scene, double startMs, double endMs);

  const std::map<std::string, Scene>& scenes() const { return scenes_; }
  /// The scenes as a JSON object: {"title": {"frames": ..., ...}, ...}.
  std::string json() const;

 private:
  std::map<std::string, Scene> scenes_;
  double previousStartMs_ = -1.0;
};

}  // namespace web
