/*
 * Turns seeded random draws into text commands for the headless runner, one frame per step. A step
 * first chooses input, from the battle's own controls and, if asked, from the monkey, then runs
 * the frame and checks whether the battle scene changed. Each finger has a frame counter: zero
 * means it is up, and the step that counts it down to zero sends the lift. All draws come from one
 * generator, so adding, removing or reordering a draw changes everything a seed plays afterwards.
 */
#include "tests/soak/random_player.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/headless/scene_query.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/input/g_rocker.h"
#include "game/panels/ui_bar_layer.h"

namespace soak {
namespace {

constexpr double kFramesPerSecond = 60.0;
// Touch ids: the joystick steers with 0 only; the buttons and stray fingers
// use others, as a second hand would.
constexpr int kStickTouch = 0;
constexpr int kButtonTouch = 1;
constexpr int kSkillTouch = 2;
constexpr int kStrayTouch = 3;
constexpr int kPressTouch = 4;
// How much of what was done stays in recent().
constexpr std::size_t kRecentBytes = 2000;

std::string point(engine::Vec2 p) {
  char text[64];
  // One decimal is enough here, and the presses keep this text so that the lift repeats exactly
  // the same point.
  std::snprintf(text, sizeof text, "%.1f %.1f", p.x, p.y);
  return text;
}

}  // namespace

RandomPlayer::RandomPlayer(runner::HeadlessRunner& runner, Settings settings)
    : runner_(runner), settings_(settings), random_(settings.seed) {}

// Turns a rate per second into odds for one frame: 1.5 gives 1.5 / 60 = 0.025, about one frame in
// forty. Used for a single decision it is a plain probability, so 12.0 means one time in five.
bool RandomPlayer::chance(double perSecond) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < perSecond / kFramesPerSecond;
}

void RandomPlayer::line(const std::string& text) {
  const runner::Outcome outcome = runner_.runLine(text);
  recent_ += "t=" + std::to_string(runner_.timeSeconds()) + " " + text + "\n";
  // A refused command does not stop the run; its message is only kept in the log.
  if (!outcome.ok()) recent_ += "  (" + outcome.message + ")\n";
  // Drops the oldest text first, so the log may begin in the middle of a line.
  if (recent_.size() > kRecentBytes) recent_.erase(0, recent_.size() - kRecentBytes);
}

void RandomPlayer::step() {
  if (backgroundFrames_ > 0) {
    // Battle input waits for the next step after the return, but the monkey may already act in
    // this one.
    if (--backgroundFrames_ == 0) line("foreground");
  } else if (settings_.automaticPlayer) {
    // The runner's automatic player presses start, walks, attacks and
    // collects on its own.
  } else if (HelloWorld* battle = runner::runningBattle()) {
    play(*battle);
  } else if (runner_.sceneName() == "title" && chance(1.0)) {
    line(std::string("tap ") + kStartButtonName);  // two frames of its own
  }
  if (settings_.monkey && backgroundFrames_ == 0) monkeyAround();

  // Read after the input, since a command can run frames itself and change the scene. Comparing
  // with both this and `battle_` catches a change made by the input as well as one made by the
  // frame below.
  const HelloWorld* before = runner::runningBattle();
  runner_.runFrames(1);
  const HelloWorld* after = runner::runningBattle();
  if (after != battle_ || after != before) {
    // A new battle: its record was read from the store, credits included.
    battle_ = after;
    if (after) ++battleNumber_;
    // The pending credit is left out here: counting it again would explain coins the new record
    // already holds.
    creditsIntoBattle_ = 0;
  } else if (after) {
    creditsIntoBattle_ += pendingCredit_;
  }
  pendingCredit_ = 0;
}

void RandomPlayer::play(HelloWorld& battle) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  const auto* rocker = battle.getChildByTag<GRocker>(kRockerTag);
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  std::uniform_int_distribution<int> holdFrames(10, 240);
  // The draw happens only while the stick is up, so one walk ends before another begins.
  if (rocker && stickFrames_ == 0 && chance(1.5)) {
    const float a = angle(random_) * 3.1415926f / 180.0f;
    const engine::Vec2 to = rocker->centerPoint + engine::Vec2(std::cos(a), std::sin(a)) * 100.0f;
    line("touch down 0 " + point(rocker->centerPoint));
    line("touch move 0 " + point(to));
    // Between 10 and 240 frames, a sixth of a second to four seconds.
    stickFrames_ = holdFrames(random_);
  } else if (rocker && stickFrames_ > 0 && --stickFrames_ == 0) {
    // Now and then the system takes the finger instead of a lift.
    line((chance(12.0) ? "touch cancel 0 " : "touch up 0 ") + point(rocker->centerPoint));
  }

  if (attackFrames_ > 0) {
    // Lifted where it went down: a button acts on a lift inside it.
    if (--attackFrames_ == 0) line("touch up " + std::to_string(kButtonTouch) + " " + attackAt_);
  } else if (chance(4.0)) {
    if (engine::Node* attack = runner::findFrontMostByTag(scene, kAttackButtonTag)) {
      attackAt_ = point(runner::worldCentreOf(*attack));
      line("touch down " + std::to_string(kButtonTouch) + " " + attackAt_);
      // One frame runs with the finger down, and the next call lifts it.
      attackFrames_ = 1;
    }
  }

  if (skillFrames_ > 0) {
    if (--skillFrames_ == 0) line("touch up " + std::to_string(kSkillTouch) + " " + skillAt_);
  } else if (battle.uiBar && battle.uiBar->skillButton && battle.uiBar->skillButton->isBright() &&
             chance(0.5)) {
    skillAt_ = point(runner::worldCentreOf(*battle.uiBar->skillButton));
    line("touch down " + std::to_string(kSkillTouch) + " " + skillAt_);
    skillFrames_ = 1;
  }
}

// Every visible button under `node` that takes touches, front-most last.
void collectButtons(engine::Node& node, std::vector<engine::ui::Button*>& out) {
  // A hidden node hides its whole subtree, so its children are skipped too.
  if (!node.isVisible()) return;
  if (auto* button = dynamic_cast<engine::ui::Button*>(&node);
      button && button->isTouchEnabled() && button->isEnabled()) {
    out.push_back(button);
  }
  for (engine::Node* child : node.getChildren()) collectButtons(*child, out);
}

void RandomPlayer::pressSomeButton() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  std::vector<engine::ui::Button*> buttons;
  collectButtons(*scene, buttons);
  // Also keeps `size() - 1` below from wrapping round on an empty list.
  if (buttons.empty()) return;
  engine::ui::Button* chosen =
      buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random_)];
  pressAt_ = point(runner::worldCentreOf(*chosen));
  // The button's name goes into the log with the command, to show what was pressed.
  line("touch down " + std::to_string(kPressTouch) + " " + pressAt_ + "  # " + chosen->getName());
  pressFrames_ = 1;
}

void RandomPlayer::monkeyAround() {
  if (pressFrames_ > 0) {
    if (--pressFrames_ == 0) line("touch up " + std::to_string(kPressTouch) + " " + pressAt_);
  } else if (chance(1.5)) {
    pressSomeButton();
  }
  std::uniform_real_distribution<float> x(0.0f, 960.0f);
  std::uniform_real_distribution<float> y(0.0f, 540.0f);
  if (strayFrames_ > 0) {
    // Drawn on every frame the finger is down, even when no move is sent.
    const engine::Vec2 at(x(random_), y(random_));
    if (--strayFrames_ == 0) {
      line((chance(12.0) ? "touch cancel " : "touch up ") + std::to_string(kStrayTouch) + " " +
           point(at));
    } else if (chance(20.0)) {
      line("touch move " + std::to_string(kStrayTouch) + " " + point(at));
    }
  } else if (chance(1.0)) {
    line("touch down " + std::to_string(kStrayTouch) + " " + point({x(random_), y(random_)}));
    strayFrames_ = std::uniform_int_distribution<int>(1, 90)(random_);
  }
  if (chance(0.02)) {
    // Nothing more this frame: what is queued now would wait for the foreground.
    line("background");
    // Up to ten seconds; until it runs out, step() sends no input and only runs frames.
    backgroundFrames_ = std::uniform_int_distribution<int>(1, 600)(random_);
    return;
  }
  if (chance(0.05)) line("key back");
  if (chance(0.3)) {
    // Can be negative, so a credit may also take coins away.
    const int amount = std::uniform_int_distribution<int>(-200, 2000)(random_);
    line("credit " + std::to_string(amount));
    // Held until step() knows whether the same battle ran the frame.
    pendingCredit_ += amount;
  }
}

}  // namespace soak
