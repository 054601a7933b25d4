#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/base/size.h"
#include "engine/core/scene.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/testing/engine_harness.h"
#include "game/battle/hello_world.h"
#include "tests/support/temp_folder.h"

class GRocker;
namespace engine {
class RecordingAudioBackend;
class SpriteFrame;
}  // namespace engine

namespace actors_test {

/// Content size of every synthetic actor frame: what the border uses.
inline constexpr engine::Size kActorFrameSize{160.0f, 200.0f};

/// Adds a one-pixel frame `name` of original size `size` to the frame cache
/// and returns it (each call makes a distinct frame, so tests can tell which
/// frame a sprite shows).
engine::SpriteFrame* addTestFrame(const std::string& name, engine::Size size = kActorFrameSize);
/// Adds the frames "<spriteName>_<action><v>_<n>.png" for every facing
/// variant v = 1 … 5 and n = 1 … frameCount.
void addAnimationFrames(const std::string& spriteName, const std::string& action, int frameCount);
/// Every frame a hero of `kind` plays: stand, walk, hit and the five attacks.
void addHeroFrames(int kind);
/// Every frame an enemy of `kind` plays: walk, hit, die and (kinds 2, 12) strike.
void addEnemyFrames(int kind);
/// The bar and joystick frames of the battle interface.
void addInterfaceFrames();
/// The cached frame `name` (null when missing), to compare with what a sprite shows.
engine::SpriteFrame* cachedFrame(const std::string& name);

/// The settings store in a fresh temporary folder for one test.
class TempStore {
 public:
  TempStore();
  ~TempStore();
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

 private:
  TempFolder folder_;
};

/// A battle scene that is assembled by hand from the pieces the actors and
/// the movement and spawn ticks use: a 2880 × 1620 map (30 × 15 tiles of
/// 96 × 108) at tag 113, hero 1 at (480, 270) with tag 110 and its bar group
/// 125 points above, and the joystick (tag 111) at (150, 150) with radius 110,
/// all over synthetic frames. The sound flag starts off and sounds are
/// recorded.
///
/// With `onStage` the battle layer runs in the scene, so its spawn and
/// movement ticks are scheduled as in the game; without it only the map is
/// on the stage and HelloWorld::single merely holds the shared state, so the
/// actors can be driven by hand.
class TestBattle {
 public:
  explicit TestBattle(bool onStage, int mapNumber = 1);
  ~TestBattle();
  TestBattle(const TestBattle&) = delete;
  TestBattle& operator=(const TestBattle&) = delete;

  engine::testing::EngineHarness harness;
  TempStore store;
  engine::RefPtr<engine::Scene> scene;
  engine::RefPtr<HelloWorld> battle;
  engine::RecordingAudioBackend* audio = nullptr;  // owned by the audio engine

  HelloWorld& world() const { return *battle; }
  engine::TMXTiledMap& map() const { return *battle->tileMap; }
  GRocker& rocker() const;
  /// Files of the sound effects played so far, in order.
  std::vector<std::string> effectFiles() const;
};

}  // namespace actors_test
