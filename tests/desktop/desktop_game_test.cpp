/*
 * Runs the desktop program in-process through runDesktopGame, with small applications taking the
 * game's place, and checks its exit status, its messages and the files it leaves. Each test fills
 * a DesktopOptions whose makeApplication builds the application for that run; the application sets
 * up a view and a scene, and the run then lasts until the host is told to leave, a frame hook says
 * stop or the run fails early. The settings store and the file utilities are shared by the whole
 * process, so a test that reaches its end resets both, and files go to a temporary folder of its
 * own.
 */
#include "app/sdl/desktop_game.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "app/sdl/desktop_session.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/render_view.h"
#include "engine/core/scene.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/file_io.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/settings_store.h"
#include "engine/resources/png_codec.h"
#include "host/bridge/host_bridge.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/render_test_support.h"

namespace {

// What the game does at its first frame: stores a value, then asks the host
// to leave, as the battle scene's Back key does.
void saveAndLeave() {
  engine::SettingsStore& store = engine::SettingsStore::getInstance();
  store.setIntegerForKey("coinsNumber", 1234);
  (void)store.flush();
  const auto bridge = host::hostBridge();
  // The signatures are in JNI form: getInstance takes nothing and returns an object, exitGame2
  // takes nothing and returns nothing.
  const auto getInstance = bridge->resolveStatic("getInstance", "()Ljava/lang/Object;");
  const auto exitGame2 = bridge->resolveMethod("exitGame2", "()V");
  // A failed assertion returns from this function only, before the empty results would be
  // dereferenced; the frame loop goes on, and the test's maxSeconds ends it.
  ASSERT_TRUE(getInstance && exitGame2);
  // exitGame2 is an instance method, so the object it is called on has to be fetched through the
  // static getInstance first.
  bridge->callVoid(bridge->callObject(*getInstance), *exitGame2);
}

// A stand-in for the game's application: the view "My Game" at 960 × 540,
// a scene with a green square, and the leaving above.
class LeavingApplication final : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRenderView()) director->setRenderView(engine::RenderView::create("My Game"));
    director->getRenderView()->setDesignResolutionSize(960, 540,
                                                       engine::ResolutionPolicy::ExactFit);
    auto scene = engine::Scene::create();
    auto square = engine::Sprite::createWithTexture(
        desktop_test::solidTexture(100, 100, desktop_test::kGreen));
    // The middle of the 960 × 540 design area, which is the same point whether y is counted up or
    // down. The test can therefore look for green at (480, 270) in the picture without flipping y.
    square->setPosition(480, 270);
    scene->addChild(square);
    // Scheduled instead of called here, so that the request to leave comes from the running scene
    // and not from inside the launch.
    scene->scheduleOnce([](float) { saveAndLeave(); }, 0.0f, "leave");
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// One whole run from launch to exit: the status, the stored value, the last picture and the
// release of the shared objects are checked in turn.
TEST(DesktopGameTest, RunsTheGameInAWindowUntilItLeavesThroughTheHost) {
  desktop_test::TempFolder folder;
  desktop::DesktopOptions options;
  options.assetDir = folder.path().string();
  options.storeFile = folder.file("store/settings.store");
  options.makeApplication = [] { return std::make_unique<LeavingApplication>(); };
  options.seed = 7;
  options.maxSeconds = 30.0;  // a safety net only: the game leaves at its first frame
  options.screenshotOnExit = folder.file("last.png");

  EXPECT_EQ(desktop::runDesktopGame(options), 0);

  // The store went where it was told.
  engine::SettingsStore reopened(options.storeFile);
  // A second store opened on the same file, so 1234 must have reached the disk; the shared
  // instance that wrote it is not asked.
  EXPECT_EQ(reopened.getIntegerForKey("coinsNumber"), 1234);
  // The last frame, as the window showed it.
  const auto bytes = engine::readFileToBytes(options.screenshotOnExit, 1 << 24);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  const auto png = engine::decodePng(*bytes, options.screenshotOnExit);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png->width, 960);
  EXPECT_TRUE(
      desktop_test::colourNear(desktop_test::pixelAt(*png, 480, 270), desktop_test::kGreen));
  // Well outside the 100 × 100 square, so the background shows here. Together the two pixels tell
  // a drawn scene from a picture of one colour.
  EXPECT_TRUE(
      desktop_test::colourNear(desktop_test::pixelAt(*png, 100, 100), desktop_test::kBlack));
  // Everything is handed back.
  EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
  EXPECT_EQ(engine::Director::getInstance()->getRenderer(), nullptr);
  EXPECT_EQ(engine::Application::getInstance(), nullptr);
  // The same lookup succeeded in saveAndLeave during the run; afterwards the bridge must no longer
  // resolve it.
  EXPECT_FALSE(host::hostBridge()->resolveStatic("getInstance", "()Ljava/lang/Object;"));

  engine::SettingsStore::resetSharedInstance();
  engine::FileUtils::resetInstance();
}

// Two failures with status 1: first no factory at all, reported in a single line, then a factory
// that returns a null application, reported as a failed launch.
TEST(DesktopGameTest, WithoutAnApplicationOrALaunchThereIsNothingToRun) {
  desktop::DesktopOptions options;
  std::string err = desktop_test::stderrOf([&] { EXPECT_EQ(desktop::runDesktopGame(options), 1); });
  EXPECT_EQ(desktop_test::lineCount(err), 1) << err;

  options.makeApplication = [] { return std::unique_ptr<engine::Application>(); };
  options.sound = false;
  options.seed = 1;
  // Its lock file lands beside it: never in the working folder.
  desktop_test::TempFolder folder;
  options.storeFile = folder.file("unused.store");
  err = desktop_test::stderrOf([&] { EXPECT_EQ(desktop::runDesktopGame(options), 1); });
  EXPECT_NE(err.find("did not launch"), std::string::npos) << err;
  engine::SettingsStore::resetSharedInstance();
  engine::FileUtils::resetInstance();
}

// Unsets environment variables for as long as it lives, then puts them back.
class WithoutEnvironment {
 public:
  // The loop walks names_ and not names, which has been moved from by then. Each value is copied
  // into a string before unsetenv, since the pointer from getenv need not stay valid after the
  // environment changes.
  explicit WithoutEnvironment(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      const char* value = std::getenv(name.c_str());
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name.c_str());
    }
  }
  ~WithoutEnvironment() {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      // A variable that was not set before stays unset.
      if (saved_[i]) ::setenv(names_[i].c_str(), saved_[i]->c_str(), 1);
    }
  }

 private:
  std::vector<std::string> names_;
  // Runs parallel to names_: saved_[i] belongs to names_[i]. An empty optional means the variable
  // was not set, which differs from being set to an empty string.
  std::vector<std::optional<std::string>> saved_;
};

TEST(DesktopGameTest, WithoutADisplayItSaysSoInOneLineAndFails) {
  desktop_test::TempFolder folder;
  desktop::DesktopOptions options;
  options.assetDir = folder.path().string();
  options.storeFile = folder.file("settings.store");
  options.makeApplication = [] { return std::make_unique<LeavingApplication>(); };
  options.sound = false;
  options.seed = 1;
  options.maxSeconds = 5.0;  // were it to run anyway, not for long

  // Lives to the end of the test, so both the probe below and the run itself see the reduced
  // environment. SDL_VIDEODRIVER goes too, because it would choose a driver by name.
  const WithoutEnvironment noDisplay({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
  // A machine whose console SDL can draw on (KMS) has a display after all.
  ASSERT_EQ(SDL_VideoInit(nullptr), 0) << SDL_GetError();
  // Asked before SDL_VideoQuit, after which there is no current driver, and kept as a string for
  // the comparison.
  const std::string driver = SDL_GetCurrentVideoDriver();
  SDL_VideoQuit();
  // These three drivers show no window to anyone. With any other one the run could open a window
  // and the expected failure would not come.
  if (driver != "offscreen" && driver != "dummy" && driver != "evdev")
    GTEST_SKIP() << "SDL found the \"" << driver << "\" display here";

  int status = 0;
  const std::string err =
      desktop_test::stderrOf([&] { status = desktop::runDesktopGame(options); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(desktop_test::lineCount(err), 1) << err;
  EXPECT_NE(err.find("no window can be opened"), std::string::npos) << err;
  EXPECT_NE(err.find("game --headless"), std::string::npos) << err;
  // It stopped before the game: nothing was saved.
  EXPECT_FALSE(std::filesystem::exists(options.storeFile));
  engine::SettingsStore::resetSharedInstance();
  engine::FileUtils::resetInstance();
}

// A game that runs a plain scene and never leaves by itself.
class StayingApplication final : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRenderView()) director->setRenderView(engine::RenderView::create("My Game"));
    director->getRenderView()->setDesignResolutionSize(960, 540,
                                                       engine::ResolutionPolicy::ExactFit);
    director->runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// Drives the session through the frame hook: F3 goes down at frames 10 and 20, and the hook ends
// the run at frame 30.
TEST(DesktopGameTest, F3SavesAReplayFromTheLaunchUntilItIsPressedAgain) {
  desktop_test::TempFolder folder;
  desktop::DesktopOptions options;
  options.assetDir = folder.path().string();
  options.storeFile = folder.file("settings.store");
  options.replayFolder = folder.file("replays");
  options.makeApplication = [] { return std::make_unique<StayingApplication>(); };
  options.sound = false;
  options.seed = 5;
  options.paced = false;
  options.beforeFrame = [](desktop::DesktopSession& session, std::uint64_t frame) {
    // Zeroed, so key.repeat is 0 and the event counts as a fresh press.
    SDL_Event f3{};
    f3.type = SDL_KEYDOWN;
    f3.key.keysym.sym = SDLK_F3;
    if (frame == 10 || frame == 20) session.handleEvent(f3);
    return frame < 30;
  };
  testing::internal::CaptureStdout();
  EXPECT_EQ(desktop::runDesktopGame(options), 0);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("recording a replay to " + options.replayFolder + "/replay-"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("replay saved to " + options.replayFolder), std::string::npos) << said;

  // Checked first because directory_iterator throws when the folder does not exist.
  ASSERT_TRUE(std::filesystem::exists(options.replayFolder));
  const auto entry = std::filesystem::directory_iterator(options.replayFolder);
  // An empty folder gives the end iterator, which must not be dereferenced below.
  ASSERT_NE(entry, std::filesystem::directory_iterator());
  const auto read = replay::parseReplay(readFile(entry->path().string()));
  ASSERT_TRUE(read) << read.error();
  // The replay carries the seed given in the options. Its 20 frames, where the presses are only 10
  // apart, show that it reaches back before the first press.
  EXPECT_EQ(read->seed, 5);
  // From the launch to the second press, whenever the first came.
  EXPECT_EQ(read->frames.size(), 20u);
  engine::SettingsStore::resetSharedInstance();
  engine::FileUtils::resetInstance();
}

}  // namespace
