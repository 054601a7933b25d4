/*
 * Gathers frame timings per scene and reports them as JSON. frameDone() folds each frame into
 * running totals and a spread of work times, keeping no single frame. json() derives the mean and
 * p99 from those.
 */
#include "app/web/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace web {

double FrameStats::Scene::p99WorkMs() const {
  // The smallest step count that at least 99 % of the frames are within.
  const auto wanted = static_cast<std::uint64_t>(std::ceil(frames * 0.99));
  std::uint64_t within = 0;
  for (int step = 0; step < kWorkSteps; ++step) {
    within += workSpread[step];
    // With 250 frames, wanted is 248. Without frames it is 0, and the second test stops step 0
    // from matching.
    if (within >= wanted && within > 0) {
      // The last step has no upper edge.
      return step == kWorkSteps - 1 ? longestWorkMs : (step + 1) * kWorkStepMs;
    }
  }
  return 0.0;
}

void FrameStats::frameDone(const std::string& scene, double startMs, double endMs, int drawCalls) {
  Scene& s = scenes_[scene];
  if (s.frames == 0) s.firstMs = startMs;
  ++s.frames;
  s.lastMs = startMs;
  // The gap goes to the scene now drawing, even when the previous frame was another scene's.
  if (previousStartMs_ >= 0.0)
    s.longestGapMs = std::max(s.longestGapMs, startMs - previousStartMs_);
  const double work = std::max(0.0, endMs - startMs);
  s.longestWorkMs = std::max(s.longestWorkMs, work);
  s.totalWorkMs += work;
  s.drawCalls = drawCalls;
  // 16.75 ms lands in step 167.
  const int step = std::min(kWorkSteps - 1, static_cast<int>(work / kWorkStepMs));
  ++s.workSpread[step];
  previousStartMs_ = startMs;
}

std::string FrameStats::json() const {
  std::string out = "{";
  for (const auto& [name, s] : scenes_) {
    if (out.size() > 1) out += ",";
    char line[320];
    std::snprintf(line, sizeof line,
                  "\"%s\":{\"frames\":%d,\"firstMs\":%.1f,\"lastMs\":%.1f,"
                  "\"longestGapMs\":%.1f,\"longestWorkMs\":%.1f,\"meanWorkMs\":%.2f,"
                  "\"p99WorkMs\":%.1f,\"drawCalls\":%d}",
                  name.c_str(), s.frames, s.firstMs, s.lastMs, s.longestGapMs, s.longestWorkMs,
                  s.meanWorkMs(), s.p99WorkMs(), s.drawCalls);
    out += line;
  }
  return out + "}";
}

}  // namespace web
