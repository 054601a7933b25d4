// A killed enemy's reward: the coins that rise from its body and fly to the
// HUD's counter, the value label beside them, and the credit of coins and
// mana when the first coin arrives.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/action_callback.h"
#include "engine/core/action_move.h"
#include "engine/core/repeat.h"
#include "engine/core/sequence.h"
#include "engine/graphics/animate.h"
#include "engine/graphics/animation_cache.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/ui/button.h"
#include "engine/ui/label_atlas.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/text_atlas.h"
#include "game/actors/g_enemy.h"
#include "game/battle/hello_world.h"
#include "game/panels/panel_support.h"
#include "game/panels/ui_bar_layer.h"
#include "game/shell/bg_music.h"
#include "game/shell/coin_credit.h"

namespace {

// The spin of every coin carries this tag, so that it can be stopped alone.
constexpr int kCoinSpinTag = 400;
constexpr int kCoinFrames = 4;
constexpr int kDropZOrder = 10;
// The row: 120 / 2 points between coins, the label 120 / 3 below it.
constexpr float kCoinSpacing = 60.0f;
constexpr float kLabelDrop = 40.0f;
constexpr float kRise = 120.0f;
constexpr float kCoinRiseSeconds = 0.2f;
constexpr float kLabelRiseSeconds = 0.3f;
constexpr float kHoverSeconds = 0.8f;
constexpr float kFlySeconds = 0.4f;
constexpr float kStaggerSeconds = 0.1f;
// The coins aim this far below the counter's own point.
constexpr float kTargetBelowCounter = 200.0f;
// Up to this value every unit shows as a silver coin; above it a gold coin
// shows ten.
constexpr int kLargestSilverDrop = 9;
constexpr int kGoldCoinValue = 10;

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveBy;
using engine::Sequence;

// Where the coins fly: the HUD counter's position taken as a screen point
// in the map's space, 200 points lower. Fixed for the whole drop.
engine::Vec2 coinTarget(HelloWorld& battle) {
  engine::Vec2 counter;
  if (battle.uiBar && battle.uiBar->coinsLabel) counter = battle.uiBar->coinsLabel->getPosition();
  return battle.tileMap->convertToNodeSpace(counter) - engine::Vec2(0.0f, kTargetBelowCounter);
}

}  // namespace

void GEnemy::createCoins(int value) {
  if (value <= kLargestSilverDrop) {
    dropCoins(value, "yinbi", value);
  } else {
    dropCoins(value / kGoldCoinValue, "jinbi", value);
  }
}

void GEnemy::dropCoins(int count, const char* coinName, int value) {
  HelloWorld* battle = HelloWorld::single;
  if (count <= 0 || !battle || !battle->tileMap) return;
  if (isBgMusic) playEffectOnce("music/sound/gold.mp3");
  engine::TMXTiledMap& map = *battle->tileMap;

  getAnimate(coinName, kCoinFrames);
  engine::Animation* spinFrames = engine::AnimationCache::getInstance()->getAnimation(coinName);
  const engine::Vec2 target = coinTarget(*battle);
  const engine::Vec2 p = getPosition();
  const std::string firstFrame = std::string(coinName) + "_1.png";

  for (int i = 0; i < count; ++i) {
    engine::RefPtr<engine::Sprite> coin = engine::Sprite::createWithSpriteFrameName(firstFrame);
    if (!coin) continue;
    map.addChild(coin, kDropZOrder);
    if (spinFrames) {
      auto spin = engine::RepeatForever::create(engine::Animate::create(spinFrames));
      spin->setTag(kCoinSpinTag);
      coin->runAction(spin);
    }
    coin->setPosition(p.x + static_cast<float>(i) * kCoinSpacing, p.y);
    coin->setVisible(false);
    engine::Sprite* node = coin.get();
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps{
        DelayTime::create(static_cast<float>(i) * kStaggerSeconds),
        CallFunc::create([node] { hide(node); }),
        MoveBy::create(kCoinRiseSeconds, engine::Vec2(0.0f, kRise)),
        DelayTime::create(kHoverSeconds),
        CallFunc::create([node] { stopAnimation(node); }),
        engine::MoveTo::create(kFlySeconds, target),
        CallFunc::create([node] { removeDroppedNode(node); }),
    };
    // The credit rides on the first coin, after its own removal: it needs
    // neither the coin nor the enemy, only the battle.
    if (i == 0) steps.push_back(CallFunc::create([value] { changeGoldNum(value); }));
    coin->runAction(Sequence::create(std::move(steps)));
  }

  engine::RefPtr<engine::Node> label = engine::Node::create();
  map.addChild(label, kDropZOrder);
  label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
  label->setPosition(p.x + static_cast<float>(count) * kCoinSpacing, p.y - kLabelDrop);
  label->setVisible(false);
  engine::RefPtr<engine::Sprite> sign = engine::Sprite::createWithSpriteFrameName("x01.png");
  float signWidth = 0.0f;
  if (sign) {
    sign->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    sign->setPosition(0.0f, 0.0f);
    signWidth = sign->getContentSize().width;
    label->addChild(sign);
  }
  if (engine::RefPtr<engine::LabelAtlas> digits =
          engine::LabelAtlas::create("x" + std::to_string(value), "ui/shuzi02.png", 32, 33, '0')) {
    digits->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    digits->setPosition(signWidth / 3.0f, 0.0f);
    label->addChild(digits);
  }
  engine::Node* group = label.get();
  label->runAction(Sequence::create(DelayTime::create(static_cast<float>(count) * kStaggerSeconds),
                                    CallFunc::create([group] { hide(group); }),
                                    MoveBy::create(kLabelRiseSeconds, engine::Vec2(0.0f, kRise)),
                                    DelayTime::create(kHoverSeconds),
                                    CallFunc::create([group] { removeDroppedNode(group); })));
}

void GEnemy::hide(engine::Node* node) {
  if (node) node->setVisible(true);
}

void GEnemy::stopAnimation(engine::Node* node) {
  if (node) node->stopActionByTag(kCoinSpinTag);
}

void GEnemy::removeDroppedNode(engine::Node* node) {
  if (!node) return;
  const engine::RefPtr<engine::Node> keep(node);
  node->stopAllActions();
  node->removeAllChildren();
  node->removeFromParent();
}

void GEnemy::changeGoldNum(int value) {
  if (HelloWorld* battle = HelloWorld::single) creditKillCoins(*battle, value);
}
