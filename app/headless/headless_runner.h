#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "app/headless/frame_camera.h"
#include "app/headless/runner_options.h"
#include "app/headless/script_command.h"
#include "app/headless/shot_series.h"
#include "app/overlay/shape_overlay.h"
#include "engine/base/ref.h"
#include "engine/base/result.h"

namespace engine {
class Node;
class RecordingAudioBackend;
class VirtualClock;
}  // namespace engine
namespace replay {
class ReplayClock;
struct ReplayFrame;
}  // namespace replay
namespace host {
class HostBridge;
class TestHostBridge;
}  // namespace host

class GameApp;
class GLoad;

namespace runner {

/// What a script line (or a whole run) came to: status 0 when it went well;
/// 2 for a bad line (malformed, a tap that finds nothing, a file that cannot
/// be written, a picture that cannot be taken); 3 when a scene awaited did
/// not come in time. The message says why and names the line.
struct Outcome {
  int status = 0;
  std::string message;
  bool ok() const { return status == 0; }
};

/// The game without a window: launched by GameApp as on a phone, run in
/// virtual time at 60 frames per second, with the recording audio backend
/// and the scriptable test host (or the host options.hostFactory makes), and
/// driven by script commands.
///
/// Runs repeat: before each frame the runner waits until no asynchronous
/// texture load is in flight (each load then completes within the frame
/// that follows, as on a phone), and a credit from another thread is in the
/// main-thread queue before the next frame. With the same seed, store,
/// options and commands, two runs give the same state, with or without
/// pictures: drawing changes nothing of the game.
///
/// With options.autoplay the automatic player plays along: before every
/// frame it queues its touches. While a `tap`, `tap-tag` or `joystick`
/// command runs it lets go and stands back, so the script's touch is the
/// only one; raw `touch` lines mix with its touches.
///
/// With options.debugShapes every picture shows the battle's collision
/// shapes (overlay::ShapeOverlay) over the frame.
///
/// Pictures (the `screenshot` command, the series of
/// options.screenshotFolder) are drawn by a FrameCamera made on first use.
///
/// The engine's singletons (director, caches, audio, files, store, host) are
/// the process's, so at most one runner may exist at a time; its destructor
/// returns them to a fresh state (and removes a temporary store).
class HeadlessRunner {
 public:
  /// Sets up the engine and the host from `options` (an empty assetDir means
  /// the working folder), writes the store presets, seeds lrand48 and
  /// launches the game: the title scene runs at time 0. With a picture
  /// series, its first picture shows that moment.
  explicit HeadlessRunner(RunnerOptions options);
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  /// Parses and runs one script line; `lineNumber` goes into messages.
  Outcome runLine(std::string_view line, int lineNumber = 0);
  /// Runs one parsed command. A picture of the series that could not be
  /// taken while it ran fails it (status 2).
  Outcome runCommand(const ScriptCommand& command, int lineNumber = 0);
  /// Plays options().replay back frame by frame: before each frame the
  /// input, life-cycle changes, credits and texture completions the
  /// recording saw, then the frame on the recording's clock readings. Status
  /// 2 when the game goes another way than the recorded one (it reads the
  /// clock more or fewer times, takes another time step, or a load the
  /// recording saw is missing); the message names the replay's line.
  Outcome playReplay();
  /// Whether the run plays a replay back.
  bool replaying() const { return replayClock_ != nullptr; }

  /// Ends the run as the program does: runs on to the time limit, then the
  /// series (if any) takes its picture of the last frame. Fails (status 2)
  /// when a picture of the series could not be taken.
  Outcome finish();
  /// Status 2, with the reason, once a picture of the series could not be
  /// taken (the series then stops); status 0 before that and without one.
  Outcome seriesOutcome(int lineNumber = 0) const;

  /// Draws the running scene into `file` as a 960 × 540 PNG (folders made
  /// as needed). Status 2 when no renderer can be made, no scene runs or
  /// the file cannot be written; the message names the line and the file.
  Outcome screenshot(const std::string& file, int lineNumber = 0);

  /// Runs `count` frames, fewer when the time limit comes first.
  void runFrames(std::int64_t count);
  /// Runs the frames of `seconds` of virtual time (rounded to whole frames).
  void runSeconds(double seconds);
  /// Runs on until the time limit (--seconds); nothing without one.
  void runToTimeLimit();
  /// Whether the time limit has been reached (never without one).
  bool timeIsUp() const;

  /// Virtual seconds since launch.
  double timeSeconds() const;
  /// Frames run since launch (frames with the frame loop stopped not counted).
  std::uint64_t frame() const;
  /// "title", "loading", "battle", or "" for another scene.
  std::string sceneName() const;
  /// The whole state as one JSON object (see README).
  std::string stateJson() const;
  /// Writes stateJson() to `file` (a device or FIFO as a stream); the error
  /// names the file and says why it could not be written.
  engine::Status writeState(const std::string& file) const;

  const RunnerOptions& options() const { return options_; }
  /// Whether the run plays against the scriptable test host (no hostFactory).
  bool usesTestHost() const { return testHost_ != nullptr; }
  /// The test host. Only when usesTestHost().
  host::TestHostBridge& host() const;
  /// The bridge the game reaches: the test host, the factory's bridge, or
  /// with a factory that made none, the process's absent host.
  host::HostBridge& hostBridge() const { return *bridge_; }
  engine::RecordingAudioBackend& audio() const { return *audio_; }
  /// The loading layer that runs now, or else the last one that ran (null
  /// before any). Non-owning.
  GLoad* lastLoading() const { return lastLoading_.get(); }

 private:
  void runOneFrame();
  Outcome dispatch(const ScriptCommand& command, int lineNumber);
  // Takes a picture of the series into `file`; a failure ends the series and
  // is kept for the next command to report.
  void takeSeriesPicture(const std::optional<std::string>& file);
  Outcome tap(engine::Node* target, const std::string& what, int lineNumber);
  Outcome waitForScene(const ScriptCommand& command, int lineNumber);
  Outcome joystick(const ScriptCommand& command, int lineNumber);

  RunnerOptions options_;
  std::string temporaryFolder_;
  std::shared_ptr<engine::VirtualClock> clock_;       // null while replaying
  std::shared_ptr<replay::ReplayClock> replayClock_;  // null but while replaying
  // A replay's first frame, read before the launch: its readings are the launch's too.
  std::unique_ptr<replay::ReplayFrame> firstFrame_;
  // Texture completions held back until the frame a replay saw them run in.
  struct HeldCompletions;
  std::shared_ptr<HeldCompletions> held_;
  engine::RecordingAudioBackend* audio_ = nullptr;  // owned by the audio engine
  std::shared_ptr<host::TestHostBridge> testHost_;  // null with a hostFactory
  std::shared_ptr<host::HostBridge> bridge_;
  std::unique_ptr<GameApp> app_;
  engine::RefPtr<GLoad> lastLoading_;
  FrameCamera camera_;
  // With --autoplay: queues its touches before every frame.
  std::optional<autoplay::AutoPlayer> autoPlayer_;
  bool autoPlayerStandsBack_ = false;
  // With --debug-shapes: records the battle's hit tests, drawn over pictures.
  std::unique_ptr<overlay::ShapeOverlay> shapes_;
  std::optional<ShotSeries> series_;
  std::string seriesError_;
};

/// The whole headless program: `args` are what follows `--headless`;
/// `defaultAssetDir` stands in when --assets is absent. Messages go to
/// stderr; with --summary, the account of the game (describeRun) goes to
/// stdout when the run ends, also when a line failed. Returns the exit
/// status: 0, 2 for a bad option or script line or a picture that cannot be
/// taken, 3 for a scene that did not come.
int runHeadless(const std::vector<std::string>& args, const std::string& defaultAssetDir);

}  // namespace runner
