/*
 * Builds the battle scene and starts its ticks. createScene() wraps the layer in a scene, the
 * constructor fills the spawn tables, and init() assembles the children in an order that matters:
 * the map first, since the hero and its bars hang under it, then the HUD and the hero, which
 * addHeroBars() both reads. onEnter() schedules the spawn and movement ticks once the layer is
 * entered. Whatever belongs to the field is a child of the tile map and moves with it, while the
 * HUD, joystick and attack button are children of the layer and stay put on the screen.
 */
#include "game/battle/hello_world.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/scene.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_image.h"
#include "engine/ui/progress_timer.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/depth_order.h"
#include "game/input/g_rocker.h"
#include "game/panels/ui_bar_layer.h"
#include "game/shell/host_activity.h"
#include "game/shell/leave_key.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"game"};
}  // namespace

HelloWorld* HelloWorld::single = nullptr;

namespace {

// Actors are ordered by −y, which on a field 1620 points high goes down to about −1620, so −10000
// keeps the ground behind them all.
constexpr int kMapLayerZOrder = -10000;
constexpr int kHeroStartZOrder = -504;
constexpr float kAnimationFrameSeconds = 0.1f;

// Spawn tables, per map and enemy kind 1 to 16: the most alive at once, and
// the seconds between two spawns. Kinds a map does not list stay 0.
constexpr std::int32_t kEnemyLimits[3][16] = {
    {20, 0, 30, 30, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {0, 0, 30, 20, 20, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 20, 0, 30, 0, 30, 10, 0, 0, 0, 0, 0, 1},
};
constexpr float kEnemySpawnIntervals[3][16] = {
    {0.2f, 0, 0.2f, 0.2f, 0.2f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10.0f},
    {0, 0, 0.2f, 0.2f, 0.2f, 0, 0.2f, 0, 0, 0, 0, 0, 0, 0, 0, 10.0f},
    {0, 0, 0, 0, 0.2f, 0, 0.2f, 0, 0.2f, 0.2f, 0, 0, 0, 0, 0, 10.0f},
};

}  // namespace

engine::RefPtr<engine::Scene> HelloWorld::createScene() {
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  if (engine::RefPtr<HelloWorld> layer = HelloWorld::create()) {
    scene->addChild(layer);
  } else {
    // No battle could be built (the tile map does not read): the scene is
    // blank, and the back key is the one way out of it.
    engine::RefPtr<engine::EventListenerKeyboard> listener =
        engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
      if (isLeaveKey(code)) callHostActivity("exitGame2");
    };
    // Bound to the scene, as there is no layer to carry it. Unlike the battle's own back key, this
    // one saves nothing before leaving.
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene.get());
  }
  return scene;
}

engine::RefPtr<HelloWorld> HelloWorld::create() {
  return engine::createInitialized<HelloWorld>();
}

// These arrays have no initialisers in the class, so they must be filled here. Each table is
// copied as one run of 3 × 16 = 48 values. Timers at 0 mean that no kind has to wait for its first
// spawn.
HelloWorld::HelloWorld() {
  std::copy(&kEnemyLimits[0][0], &kEnemyLimits[0][0] + 3 * 16, &enemyLimits[0][0]);
  std::copy(&kEnemySpawnIntervals[0][0], &kEnemySpawnIntervals[0][0] + 3 * 16,
            &enemySpawnIntervals[0][0]);
  std::fill(std::begin(enemyCounts), std::end(enemyCounts), 0);
  std::fill(std::begin(enemySpawnTimers), std::end(enemySpawnTimers), 0.0f);
}

// The test matters when a new battle is initialised before the old one is destroyed: `single` then
// already points to the new layer and must keep doing so.
HelloWorld::~HelloWorld() {
  // A coin credit that comes after this scene is gone must find no scene.
  if (single == this) single = nullptr;
}

bool HelloWorld::init() {
  if (!Layer::init()) return false;
  // Set before any child is built, because actors and panels reach the battle through it. If
  // init() fails later, the destructor clears it again.
  single = this;

  currentHeroId = player.heroID;
  // A stored hero outside 1 to 3 would index the hero tables out of bounds
  // and send the HUD's hero switch round for ever: play hero 1 instead.
  if (currentHeroId < 1 || currentHeroId > 3) {
    currentHeroId = 1;
    // Both copies are corrected, so that the progress record and the hero in play agree.
    player.heroID = 1;
  }
  canAttack = true;
  canSwitchHero = true;
  lastTime = 0;
  thisTime = 0;
  npc16Vect.clear();
  enemyVect.clear();

  const engine::Director* director = engine::Director::getInstance();
  visibleSize = director->getVisibleSize();
  origin = director->getVisibleOrigin();

  addMap();
  // Must stop here: addHero() and addHeroBars() use tileMap without checking it.
  if (!tileMap) return false;
  addHUD();
  addHero();
  addRocker();
  addAttackButton();
  addHeroBars();
  addBackKeyListener();
  return true;
}

void HelloWorld::addMap() {
  tileMap = engine::TMXTiledMap::create("map/map01.tmx");
  if (!tileMap) {
    engine::logError(kLog,
                     "battle scene: map/map01.tmx could not be loaded; no battle without a field");
    return;
  }
  tileMap->setPosition(0, 0);
  tileMap->setAnchorPoint(engine::Vec2(0, 0));
  addChild(tileMap, 0, kTileMapTag);
  if (engine::TMXLayer* ground = tileMap->getLayer("1")) ground->setLocalZOrder(kMapLayerZOrder);
}

void HelloWorld::addHUD() {
  uiBar = UIBarLayer::create();
  // A HUD that could not be created is tolerated, so every use of uiBar needs a null check.
  if (uiBar) addChild(uiBar, 1);
}

void HelloWorld::addHero() {
  hero = Hero::create(currentHeroId);
  hero->idle();
  // These are map coordinates: a 960 × 540 view puts the hero at (480, 270).
  hero->setPosition(visibleSize.width / 2, visibleSize.height / 2);
  tileMap->addChild(hero, kHeroStartZOrder, kHeroTag);
  hero->grade = Player::storedGrade(currentHeroId, 0);
  hero->setHero();
}

void HelloWorld::addRocker() {
  engine::RefPtr<GRocker> rocker = GRocker::create(origin + kRockerCentre, kRockerRadiusPoints);
  addChild(rocker, 1, kRockerTag);
}

void HelloWorld::addAttackButton() {
  // The handler holds a plain `this`: the layer owns the menu and the menu the button, so a
  // counted reference back would keep the layer alive for ever.
  engine::RefPtr<engine::MenuItemImage> button = engine::MenuItemImage::create(
      "gongji001.png", "gongji002.png", [this](engine::Ref*) { heroNormalAttackCallback(); });
  button->setTag(kAttackButtonTag);
  const engine::Size size = button->getContentSize();
  button->setPosition(origin.x + visibleSize.width - size.width - 10, origin.y + size.height - 30);
  engine::RefPtr<engine::Menu> menu = engine::Menu::create();
  menu->addChild(button);
  // With the menu at (0, 0), the button's position counts directly in the layer's coordinates.
  menu->setPosition(0, 0);
  addChild(menu, 1);
}

void HelloWorld::addHeroBars() {
  const engine::Vec2 heroPosition = hero->getPosition();
  heroBarLayer = engine::Node::create();
  // A hero at (480, 270) gets its bars at (480, 395) with z-order −395, in front of its own
  // starting −504. The group is the hero's sibling, not its child, so it has to be moved along
  // separately.
  heroBarLayer->setPosition(heroPosition.x, heroPosition.y + kHeroBarRisePoints);
  tileMap->addChild(heroBarLayer, depthForY(heroPosition.y + kHeroBarRisePoints));

  auto makeBar = [](const char* frame, std::int32_t percent) {
    engine::RefPtr<engine::ProgressTimer> bar =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName(frame));
    bar->setType(engine::ProgressTimer::Type::BAR);
    // A midpoint at the left edge and a change rate along x only make the bar shrink toward the
    // left at full height: 50 percent shows the left half.
    bar->setMidpoint(engine::Vec2(0, 1));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(static_cast<float>(percent));
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return bar;
  };

  engine::RefPtr<engine::Sprite> bloodBacking =
      engine::Sprite::createWithSpriteFrameName("xuetiao01.png");
  // The blood bar sits one bar height above the mana bar.
  const float barHeight = bloodBacking->getContentSize().height;
  bloodBacking->setPosition(0, barHeight);
  // Added before the bar so that it draws behind it.
  heroBarLayer->addChild(bloodBacking, 0);
  heroBloodBar = makeBar("xuetiao04.png", Player::barPercent(player.currentBlood, player.maxBlood));
  heroBloodBar->setPosition(0, barHeight);
  heroBarLayer->addChild(heroBloodBar);

  engine::RefPtr<engine::Sprite> manaBacking =
      engine::Sprite::createWithSpriteFrameName("xuetiao01.png");
  manaBacking->setPosition(0, 0);
  heroBarLayer->addChild(manaBacking, 0);
  heroManaBar = makeBar("xuetiao03.png", Player::barPercent(player.currentMana, player.maxMana));
  heroManaBar->setPosition(0, 0);
  heroBarLayer->addChild(heroManaBar);

  // Bright for now; onEnter() dims it again unless mana is full.
  if (uiBar && uiBar->skillButton) uiBar->skillButton->setBright(true);
}

void HelloWorld::addBackKeyListener() {
  engine::RefPtr<engine::EventListenerKeyboard> listener = engine::EventListenerKeyboard::create();
  // Captures nothing and looks `single` up at each key release, so it does nothing when no battle
  // is alive.
  listener->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
    if (!isLeaveKey(code) || !single) return;
    // Leaving is the host's business; the progress is saved first, and
    // whatever runs (an attack, an animation) is left as it is.
    single->player.saveMap();
    single->player.saveHeroData();
    callHostActivity("exitGame2");
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void HelloWorld::onEnter() {
  Layer::onEnter();
  // The ticks start here and not in init(), which runs before the layer has been added to a scene.
  schedule(&HelloWorld::enemyUpdate, kSpawnTickSeconds);
  schedule(&HelloWorld::heroMoveUpdate, kMoveTickSeconds);
  // The skill needs exactly full mana.
  if (player.currentMana != player.maxMana && uiBar && uiBar->skillButton)
    uiBar->skillButton->setBright(false);
}

engine::RefPtr<engine::Animation> HelloWorld::getAnimation(const char* name, int n) {
  // A missing frame keeps its slot: the animation's timing stays as named.
  std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
  for (int i = 1; i <= n; ++i) {
    char frameName[256];
    // Frame numbers start at 1. A name too long for the buffer is cut short, not written past its
    // end.
    std::snprintf(frameName, sizeof frameName, "%s_%d.png", name, i);
    frames.emplace_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
  }
  return engine::Animation::createWithSpriteFrames(std::move(frames), kAnimationFrameSeconds, 1);
}
