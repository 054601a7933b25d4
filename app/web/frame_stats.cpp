/*
 * Folds each frame into its scene's running figures and writes them out as JSON, in the map's name
 * order.
 */
#include "app/web/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace web {

void FrameStats::frameDone(const std::string& scene, double startMs, double endMs) {
  Scene& s = scenes_[scene];
  if (s.frames == 0) s.firstMs = startMs;
  ++s.frames;
  s.lastMs = startMs;
  // The previous frame may be another scene's, so the wait at a scene change counts for the new
  // scene: starts at 100 and 350 give it a gap of 250. A negative value means no frame came
  // before.
  if (previousStartMs_ >= 0.0)
    s.longestGapMs = std::max(s.longestGapMs, startMs - previousStartMs_);
  s.longestWorkMs = std::max(s.longestWorkMs, endMs - startMs);
  previousStartMs_ = startMs;
}

std::string FrameStats::json() const {
  std::string out = "{";
  for (const auto& [name, s] : scenes_) {
    if (out.size() > 1) out += ",";
    char line[256];
    std::snprintf(line, sizeof line,
                  "\"%s\":{\"frames\":%d,\"firstMs\":%.1f,\"lastMs\":%.1f,"
                  "\"longestGapMs\":%.1f,\"longestWorkMs\":%.1f}",
                  name.c_str(), s.frames, s.firstMs, s.lastMs, s.longestGapMs, s.longestWorkMs);
    out += line;
  }
  return out + "}";
}

}  // namespace web
