#include "app/headless/shot_series.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/headless/runner_options.h"

namespace runner {

std::string shotFileName(const std::string& folder, int number, double timeSeconds) {
  char name[64];
  std::snprintf(name, sizeof name, "shot-%05d-t%08.2f.png", number, timeSeconds);
  return folder.empty() ? std::string(name) : folder + "/" + name;
}

ShotSeries::ShotSeries(std::string folder, double everySeconds)
    : folder_(std::move(folder)), everySeconds_(everySeconds) {
  assert(everySeconds >= kMinShotIntervalSeconds);
}

std::optional<std::string> ShotSeries::takeIfDue(double timeSeconds, double slackSeconds) {
  const double reached = timeSeconds + slackSeconds;
  if (static_cast<double>(nextStep_) * everySeconds_ > reached) return std::nullopt;
  // Marks passed within one frame (an interval shorter than a frame) make
  // one picture, and the series goes on from the next mark ahead.
  nextStep_ = static_cast<std::int64_t>(std::floor(reached / everySeconds_)) + 1;
  return nameFor(timeSeconds);
}

std::optional<std::string> ShotSeries::takeFinal(double timeSeconds) {
  if (lastTimeSeconds_ == timeSeconds) return std::nullopt;
  return nameFor(timeSeconds);
}

std::string ShotSeries::nameFor(double timeSeconds) {
  lastTimeSeconds_ = timeSeconds;
  return shotFileName(folder_, ++count_, timeSeconds);
}

}  // namespace runner
