#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runner {

/// When `--screenshot-every SECONDS DIR` takes its pictures and what it
/// names them: one at launch (time 0), one each time another `everySeconds`
/// of virtual time has passed (at most one a frame), and one of the last
/// frame unless the last picture already shows it.
///
/// Files are `DIR/shot-NNNNN-tSSSSS.SS.png`: the picture's number from 1 and
/// the virtual time it shows, both zero-padded, so that the names sort in the
/// order taken (up to picture 99999; the time field holds any run's time).
class ShotSeries {
 public:
  /// `everySeconds` from kMinShotIntervalSeconds (runner_options.h) up.
  ShotSeries(std::string folder, double everySeconds);

  /// The file for a picture now, at `timeSeconds`, if one is due (a picture
  /// up to `slackSeconds` early counts as on time: half a frame, so that the
  /// sum of 1/60 s frames lands on the mark); nullopt when none is.
  std::optional<std::string> takeIfDue(double timeSeconds, double slackSeconds);
  /// The file for the picture of the last frame, at `timeSeconds`; nullopt
  /// when the last picture was taken at that very time.
  std::optional<std::string> takeFinal(double timeSeconds);

  const std::string& folder() const { return folder_; }
  /// Pictures named so far.
  int count() const { return count_; }

 private:
  std::string nameFor(double timeSeconds);

  std::string folder_;
  double everySeconds_;
  // The next periodic picture is due at nextStep_ × everySeconds_ (a product
  // rather than a running sum, which would drift over a long run).
  std::int64_t nextStep_ = 0;
  int count_ = 0;
  std::optional<double> lastTimeSeconds_;
};

/// `folder/shot-NNNNN-tSSSSS.SS.png` for picture `number` at `timeSeconds`.
std::string shotFileName(const std::string& folder, int number, double timeSeconds);

}  // namespace runner
