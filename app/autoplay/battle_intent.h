#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/vec2.h"

class GEnemy;
class HelloWorld;
class Hero;

namespace autoplay {

/// What the automatic player wants of the battle's controls now: where to
/// hold the joystick, and which buttons to press. It is realised by touches
/// (AutoPlayer); deciding changes nothing of the game.
struct PanelTap {
  /// The panel's tag (a child of the battle scene at z-order 2).
  int tag = 0;
  /// The name of the button inside it.
  const char* button = "";

  bool operator==(const PanelTap& o) const;
};

struct BattleIntent {
  /// Hold the joystick pushed at this angle (degrees, counter-clockwise from
  /// +x); nullopt lets it go.
  std::optional<float> walkDegrees;
  /// Press the normal-attack button.
  bool pressAttack = false;
  /// Press the HUD's skill button.
  bool pressSkill = false;
  /// Press a button of the panel in front.
  std::optional<PanelTap> tapPanel;

  bool operator==(const BattleIntent&) const = default;
};

/// Whether a normal attack started now, at combo step `comboStep`, would
/// reach `enemy` (the hero's polygons against the enemy's body).
using ReachTest = std::function<bool(const HelloWorld& world, const GEnemy& enemy, int comboStep)>;

/// The player's aimless walk when nothing is in sight: a heading held for a
/// while, then another, drawn from a generator of its own: the player takes
/// nothing from the game's lrand48, whose draws stay the game's alone. Near
/// the field's edge it heads back inland.
class Wander {
 public:
  explicit Wander(std::uint64_t seed);
  /// The heading at `nowSeconds` for a hero standing at `heroPosition`.
  float degreesAt(double nowSeconds, engine::Vec2 heroPosition);

 private:
  std::uint32_t next();

  std::uint64_t state_;
  float degrees_ = 0.0f;
  double untilSeconds_ = -1.0;
};

/// The enemy heroes 2 and 3 fight until it is down, kept from one decision
/// to the next. Only its address is kept, and it is looked up among the
/// battle's living enemies before it is read.
struct Focus {
  const GEnemy* target = nullptr;
  /// The enemy last pressed at, its blood then, and when (the player's time).
  const GEnemy* lastShot = nullptr;
  std::int32_t lastShotBlood = 0;
  double lastShotSeconds = -1e9;
  /// When hero 2's last bullet at the target is foreseen to hit it.
  double bulletHitsAtSeconds = -1e9;
  /// The enemies seen recoiling at the last look (in frame
  /// recoilsLookedAt), each with the frame its recoil was first seen in (< 0:
  /// it already recoiled when first seen).
  std::vector<std::pair<const GEnemy*, std::int64_t>> recoilsSeen;
  std::int64_t recoilsLookedAt = -1;

  /// The battle's frames the player has seen run (decideBattle counts them:
  /// it is called once a frame, and a panel in front pauses the game).
  std::int64_t frames = 0;
  /// The frame whose bullet started the bullets' tests, which then come
  /// every kBulletTestSeconds while any bullet flies; < 0 while none run.
  std::int64_t bulletTestsFromFrame = -1;
  /// Hero 2 holds the joystick this way from frame pushFromFrame (after the
  /// press: a movement tick before it would turn the bullet) until its
  /// bullet's late hit, foreseen for pushUntilFrame + 1 or 2, has knocked
  /// the target along it.
  float pushDegrees = 0.0f;
  std::int64_t pushFromFrame = -1;
  std::int64_t pushUntilFrame = -1;
};

/// How far the player looks for enemies and for the kind-16 creature, in
/// points from the hero: about what the screen shows around it.
inline constexpr float kSightPoints = 600.0f;
/// The skill is used only with an enemy at most this far from the hero.
inline constexpr float kSkillRangePoints = 250.0f;
/// Closer than this to the kind-16 creature the hero stands still on it.
inline constexpr float kStandOnPoints = 24.0f;

/// The player's choice in `world`, in this order: with a panel open (a child
/// at z-order 2) it lets the controls go and answers the front-most panel if
/// it is one of the two shortages: the blood-shortage panel (135) with its
/// refill ("Button_5") when 100 coins pay for it, else with its cancel
/// ("Button_6"); the coin-shortage panel (134) with its cancel ("Button_5");
/// any other panel is left to whoever opened it.
///
/// The skill, at full mana only: hero 1 presses it with an enemy within
/// kSkillRangePoints; hero 3 with at least three enemies within 350 points,
/// and while it spins it walks the way its next area test would hit the
/// most; hero 2 when its light bullets would make at least two hits.
///
/// Then a living kind-16 creature in sight is walked onto (contact collects
/// it). Hero 1: if the nearest living enemy in sight is faced and `reaches`
/// says an attack would hit it, the hero stops and presses attack while the
/// button is accepted; otherwise it walks towards the enemy in sight with the
/// least blood left (the nearer of equals) among those at least 250 points
/// from every edge of the field, and strikes it so once in reach. Heroes 2
/// and 3 fight one enemy at a time (`focus`): the one they would down
/// soonest, judged where it will be in a second, among those in sight and at
/// least 250 points from every edge, kept until it is down, out of sight or
/// within 150 points of an edge. They strike any enemy one hit downs that
/// `reaches` says they would hit, else their target: hero 3 once `reaches`
/// says so, hero 2 once its bullet would surely hit (bulletSurelyHits, in
/// the rhythm of the bullets' tests as it has seen them start and stop:
/// after the target's recoil, as seen from its start, and not within the
/// recoil its previous bullet starts). Hero 2's hit knocks the target along
/// the way the hero faces when it lands: a bullet whose hit comes after the
/// hero's attack is over (late) is fired with the joystick then turning
/// the hero the way that leaves the target for the next late hit, and held
/// so until the hit; one whose hit comes sooner (early), only within 175
/// points or as the first of a rhythm, landing within 0.2 s. Otherwise hero
/// 2 walks to a spot level with the target, from which its bullet, fired
/// level, lands early or late; hero 3 walks to where the target will be
/// when it gets there and its hit comes.
///
/// Without blood a press opens the blood-shortage panel, answered as above;
/// so with no blood and fewer than 100 coins (the panel could only be
/// cancelled, and the game would pause for nothing) it presses nothing.
/// With nothing in sight, or nothing to fight with, it wanders, turning
/// inland 300 points from the field's edge. `nowSeconds` is the player's
/// time (for the wander), `comboStep` the step a press now would use
/// (nextComboStep). Call it once a frame: `focus` counts the battle's
/// frames by its calls (those with a panel in front, which pauses the game,
/// not counted).
BattleIntent decideBattle(const HelloWorld& world, const ReachTest& reaches, Wander& wander,
                          Focus& focus, double nowSeconds, int comboStep);

/// The combo step a press would use, given the milliseconds since the
/// previous normal attack ended (its lastTime): the game's own rule
/// (::nextComboStep) for the hero in battle.
int nextComboStep(const Hero& hero, std::int64_t msSinceLastAttackEnd);

/// The reach the player assumes: the game's own answer for the hero in
/// battle, normalAttackWouldReach for hero 1; for heroes 2 and 3 the sure
/// one (normalAttackSurelyReaches: the hit lands even 0.2 or 0.3 s late, and
/// the enemy does not turn first). False without a hero.
bool attackWouldReach(const HelloWorld& world, const GEnemy& enemy, int comboStep);

}  // namespace autoplay
