/*
 * Sets up a battle whose collision shapes are plain squares, so that overlaps can be worked out by
 * hand. The builders turn the header's half-sides into JSON text, which the constructor writes to
 * a temporary folder; it then points the engine's file search there and empties the collision
 * cache, so that data cached earlier is not used. After that it registers the extra frames,
 * switches the hero if asked, and hangs up the two bars. Tests put their enemies in through
 * placeEnemy, and the destructor takes back the search path and the cached data.
 */
#include "combat_test_support.h"

#include <string>

#include "engine/platform/file_utils.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/progress_timer.h"
#include "game/collision/collision_file_cache.h"

namespace actors_test {

namespace {

// The corners run (-h,-h), (h,-h), (h,h), (-h,h), with half cut to a whole number. The minus sign
// is text set before the digits, so half must not be negative: -5 would give "--5", which is not
// JSON.
std::string square(float half) {
  const std::string h = std::to_string(static_cast<int>(half));
  return "[{\"x\":-" + h + ",\"y\":-" + h + "},{\"x\":" + h + ",\"y\":-" + h + "},{\"x\":" + h +
         ",\"y\":" + h + "},{\"x\":-" + h + ",\"y\":" + h + "}]";
}

// The eight entries hold the same square, so a strike reaches equally far whichever way its owner
// faces.
std::string facings(float half) {
  std::string out = "[";
  for (int d = 0; d < 8; ++d)
    out += (d ? "," : "") + std::string("{\"frame\":") + square(half) + "}";
  return out + "]";
}

std::string heroCollision() {
  std::string bullets = "[";
  for (std::size_t i = 0; i < kBulletPoints.size(); ++i) {
    // The comma goes before each entry but the first, since JSON allows none after the last.
    bullets += (i ? "," : "") + std::string("{\"x\":") +
               std::to_string(static_cast<int>(kBulletPoints[i].x)) +
               ",\"y\":" + std::to_string(static_cast<int>(kBulletPoints[i].y)) + "}";
  }
  bullets += "]";
  std::string out = "[";
  for (int hero = 0; hero < 3; ++hero) {
    out += hero ? "," : "";
    out += "{\"attackedArea\":" + square(kBodyHalf) + ",\"normalAttack\":[";
    for (int step = 0; step < 5; ++step)
      out += (step ? "," : "") + std::string("{\"attack\":") + facings(kNormalReachHalf) + "}";
    out += "],\"skillAttack\":" + square(kSkillReachHalf) + ",\"bulletPoint\":" + bullets + "}";
  }
  return out + "]";
}

std::string enemyCollision() {
  std::string out = "[";
  for (int kind = 1; kind <= 16; ++kind) {
    out += kind > 1 ? "," : "";
    // The entries are stored in order of kind from 1, so kind 16 is the last one and gets the
    // larger body.
    out += "{\"attackedArea\":" + square(kind == 16 ? kKind16BodyHalf : kBodyHalf);
    if (kind == 2 || kind == 12) out += ",\"attackType\":" + facings(kStrikeReachHalf);
    out += "}";
  }
  return out + "]";
}

void addSkillAndDropFrames() {
  for (int kind = 1; kind <= 3; ++kind) {
    const std::string name = "hero" + std::to_string(kind);
    for (int n = 1; n <= 17; ++n) addTestFrame(name + "_ji1_" + std::to_string(n) + ".png");
  }
  for (int n = 1; n <= 4; ++n) {
    addTestFrame("hero3_ji2_" + std::to_string(n) + ".png");
    addTestFrame("hero2_guang2_" + std::to_string(n) + ".png");
    addTestFrame("yinbi_" + std::to_string(n) + ".png");
    addTestFrame("jinbi_" + std::to_string(n) + ".png");
  }
  for (int v = 1; v <= 5; ++v) addTestFrame("hero2_zidan" + std::to_string(v) + "_1.png");
  addTestFrame("hero2_guang1_1.png");
  addTestFrame("x01.png", engine::Size(30.0f, 30.0f));
}

// The percentage comes from the game's own Player::barPercent, so the bars start out agreeing with
// the player's values.
engine::RefPtr<engine::ProgressTimer> bar(std::int32_t value, std::int32_t maximum) {
  auto timer =
      engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("xuetiao04.png"));
  timer->setPercentage(static_cast<float>(Player::barPercent(value, maximum)));
  return timer;
}

}  // namespace

CombatBattle::CombatBattle(int heroKind) {
  assets.write("hero/hero_collision.json", heroCollision());
  assets.write("npc/npc_collision.json", enemyCollision());
  // The blood-shortage panel is built from its layout; its two buttons are
  // all a battle without blood needs of it.
  assets.write("ui/tilibuzu/tilibuzu_1.ExportJson", R"({
    "format": "ui-layout", "version": 1,
    "root": {"kind": "Panel", "name": "Panel_root", "width": 960, "height": 540, "modal": true,
             "children": [{"kind": "Button", "name": "Button_5", "x": 400, "y": 200},
                          {"kind": "Button", "name": "Button_6", "x": 560, "y": 200}]}
  })");
  // The battle member is built before this body runs, so the files are in place from here on, not
  // during the battle's own construction.
  engine::FileUtils::getInstance().setSearchPaths({assets.path().string()});
  clearCollisionFileCache();
  addSkillAndDropFrames();

  HelloWorld& w = world();
  if (heroKind != 1) {
    w.hero->changeHero(heroKind);
    // changeHero takes the grade from the settings store; setting it to 1 and calling setHero
    // again works the values out anew, whatever grade was stored.
    w.hero->grade = 1;
    w.hero->setHero();
  }
  w.currentHeroId = heroKind;
  w.heroBloodBar = bar(w.player.currentBlood, w.player.maxBlood);
  w.heroManaBar = bar(w.player.currentMana, w.player.maxMana);
  w.heroBarLayer->addChild(w.heroBloodBar);
  w.heroBarLayer->addChild(w.heroManaBar);
}

// Members are destroyed after this body, so the search path lets go of the folder while the folder
// still exists.
CombatBattle::~CombatBattle() {
  engine::FileUtils::getInstance().setSearchPaths({});
  clearCollisionFileCache();
}

engine::RefPtr<GEnemy> CombatBattle::placeEnemy(int kind, engine::Vec2 position) {
  HelloWorld& w = world();
  engine::RefPtr<GEnemy> enemy = GEnemy::create(kind);
  w.tileMap->addChild(enemy);
  enemy->setPosition(position);
  enemy->bloodBarLayer->setPosition(position + engine::Vec2(0.0f, enemy->bodyHeight / 2.0f));
  // Kind 16 is kept in a list of its own, but it is counted in enemyCounts like the others. The
  // index is kind - 1, so kinds start at 1.
  if (kind == 16) {
    w.npc16Vect.pushBack(enemy);
  } else {
    w.enemyVect.pushBack(enemy);
  }
  w.enemyCounts[kind - 1] += 1;
  return enemy;
}

int CombatBattle::storedInteger(const char* key) {
  return engine::SettingsStore::getInstance().getIntegerForKey(key, -12345);
}

}  // namespace actors_test
