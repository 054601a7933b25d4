// The page's frame figures: the mean and the 99th percentile of the frame
// work, per scene, from frames of known lengths.
#include "app/web/frame_stats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SpreadCase {
  const char* what;
  int shortFrames;  // frames of 2.05 ms
  int longFrames;   // frames of `longMs`
  double longMs;
  double meanMs;
  double p99Ms;
};

// Works sit inside their 0.1 ms steps; the percentile is the top of its step.
const SpreadCase kSpreads[] = {
    // 99 of 100 within 2.1 ms: the one long frame is the last 1 %.
    {"one long frame in a hundred", 99, 1, 30.05, (99 * 2.05 + 30.05) / 100, 2.1},
    // 98 of 100 within 2.1 ms, so the 99th frame is a long one.
    {"two long frames in a hundred", 98, 2, 30.05, (98 * 2.05 + 2 * 30.05) / 100, 30.1},
    // Beyond the last step the longest frame itself is the answer.
    {"a frame beyond the kept steps", 0, 1, 150.0, 150.0, 150.0},
    {"even frames", 10, 0, 0.0, 2.05, 2.1},
};

TEST(FrameStats, MeanAndPercentileOfTheWork) {
  for (const SpreadCase& c : kSpreads) {
    web::FrameStats stats;
    double at = 1000.0;
    for (int i = 0; i < c.shortFrames + c.longFrames; ++i) {
      const double work = i < c.shortFrames ? 2.05 : c.longMs;
      stats.frameDone("battle", at, at + work, 7);
      at += 200.0;
    }
    const web::FrameStats::Scene& battle = stats.scenes().at("battle");
    EXPECT_NEAR(battle.meanWorkMs(), c.meanMs, 1e-9) << c.what;
    EXPECT_NEAR(battle.p99WorkMs(), c.p99Ms, 1e-9) << c.what;
  }
}

TEST(FrameStats, ScenesKeepTheirOwnFiguresAndTheLastDrawCalls) {
  web::FrameStats stats;
  stats.frameDone("title", 0.0, 3.04, 12);
  stats.frameDone("title", 16.0, 17.04, 14);
  stats.frameDone("battle", 40.0, 45.04, 90);
  const std::string json = stats.json();
  EXPECT_NE(json.find("\"title\":{\"frames\":2,\"firstMs\":0.0,\"lastMs\":16.0,"
                      "\"longestGapMs\":16.0,\"longestWorkMs\":3.0,\"meanWorkMs\":2.04,"
                      "\"p99WorkMs\":3.1,\"drawCalls\":14}"),
            std::string::npos)
      << json;
  // The battle's gap runs from the title's last frame: the stall a player saw.
  EXPECT_NE(json.find("\"battle\":{\"frames\":1,\"firstMs\":40.0,\"lastMs\":40.0,"
                      "\"longestGapMs\":24.0,\"longestWorkMs\":5.0,\"meanWorkMs\":5.04,"
                      "\"p99WorkMs\":5.1,\"drawCalls\":90}"),
            std::string::npos)
      << json;
}

}  // namespace
