#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace web {

/// How the page's frames went, per scene, in the page's milliseconds
/// (performance.now(): from the moment the page was opened). The figures of
/// the browser build come from here.
class FrameStats {
 public:
  /// The frame work's spread is kept in steps of this many milliseconds, up
  /// to kWorkSteps of them (work beyond counts in the last step): a scene's
  /// figures take the same memory however long it runs.
  static constexpr double kWorkStepMs = 0.1;
  static constexpr int kWorkSteps = 1000;

  struct Scene {
    int frames = 0;
    double firstMs = 0.0;  ///< start of the scene's first frame
    double lastMs = 0.0;   ///< start of its last frame
    /// Longest time from the start of the previous frame to the start of
    /// one of this scene's: the stall a player sees.
    double longestGapMs = 0.0;
    double longestWorkMs = 0.0;  ///< longest time one of its frames took
    double totalWorkMs = 0.0;
    int drawCalls = 0;  ///< the draw calls of its last frame
    /// How many frames took [i, i + 1) steps of work.
    std::array<std::uint32_t, kWorkSteps> workSpread{};

    double meanWorkMs() const { return frames == 0 ? 0.0 : totalWorkMs / frames; }
    /// The work that 99 % of the frames stayed within, to the step above
    /// (the longest work when that is beyond the last step).
    double p99WorkMs() const;
  };

  /// Records one frame of `scene` ("" for none) that ran from `startMs` to
  /// `endMs` and drew with `drawCalls` calls.
  void frameDone(const std::string& scene, double startMs, double endMs, int drawCalls);

  const std::map<std::string, Scene>& scenes() const { return scenes_; }
  /// The scenes as a JSON object: {"title": {"frames": ..., ...}, ...}.
  std::string json() const;

 private:
  std::map<std::string, Scene> scenes_;
  double previousStartMs_ = -1.0;
};

}  // namespace web
