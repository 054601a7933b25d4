/*
 * Sells hero grades and unlocks during a battle, drawing its figures from three hidden Hero
 * objects instead of the hero in play. Opening copies grades and unlock flags from the battle's
 * player record into these previews, and the labels are then filled from them. A purchase changes
 * preview, record and store together and redraws the card from the preview. The hero in play is
 * left alone until the panel closes, when its grade is read back from the store, so a purchase has
 * to be stored before then.
 */
#include "game/panels/people_upgrade_layer.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/image_view.h"
#include "engine/ui/text_atlas.h"
#include "game/actors/hero.h"
#include "game/battle/hello_world.h"
#include "game/panels/coin_shortage_layer.h"
#include "game/panels/label_fit.h"
#include "game/panels/panel_support.h"
#include "game/panels/panel_tags.h"
#include "game/panels/ui_bar_layer.h"
#include "game/shell/asset_manifest.h"
#include "game/shell/bg_music.h"

using engine::ui::TextAtlas;
using engine::ui::Widget;

namespace {

constexpr const char* kUpgradeNormal = "shengji1.png";
constexpr const char* kUpgradePressed = "shengji2.png";
// How far inside a card's picture its rim ends.
constexpr float kCardBorderPoints = assetManifest::kPanelCardInsetPoints;

void setText(TextAtlas* label, const std::string& text) {
  if (label) label->setString(text);
}

// The record's grade and unlock flag of hero `kind` (1 to 3).
std::int32_t& recordGrade(Player& player, int kind) {
  // Returns a reference into the record, so an increment through it changes the player directly. A
  // kind other than 1 or 2 lands on hero 3.
  return kind == 1 ? player.grade1 : kind == 2 ? player.grade2 : player.grade3;
}
bool& recordUnlock(Player& player, int kind) {
  return kind == 1   ? player.areHeroUnlock1
         : kind == 2 ? player.areHeroUnlock2
                     : player.areHeroUnlock3;
}

}  // namespace

engine::RefPtr<PeopleUpgradeLayer> PeopleUpgradeLayer::create() {
  return engine::createInitialized<PeopleUpgradeLayer>();
}

bool PeopleUpgradeLayer::init() {
  if (!Layer::init()) return false;
  // The labels are filled from the preview heroes: they come first.
  getHeroData();
  return addPeopleUpgradeBar();
}

void PeopleUpgradeLayer::getHeroData() {
  engine::RefPtr<Hero>* previews[] = {&previewHero1, &previewHero2, &previewHero3};
  for (int kind = 1; kind <= 3; ++kind) {
    engine::RefPtr<Hero> hero = Hero::create(kind);
    // Without a running battle the previews keep the grade and flag they were created with, and
    // the panel still builds.
    if (HelloWorld::single) {
      Player& player = HelloWorld::single->player;
      hero->grade = recordGrade(player, kind);
      hero->isUnlocked = recordUnlock(player, kind);
    }
    // Runs after the grade and flag are copied in; heroPress() keeps the same order when it raises
    // a grade.
    hero->setHero();
    addChild(hero);
    hero->setVisible(false);
    *previews[kind - 1] = hero;
  }
}

Hero* PeopleUpgradeLayer::previewHero(int kind) const {
  return kind == 1 ? previewHero1.get() : kind == 2 ? previewHero2.get() : previewHero3.get();
}

bool PeopleUpgradeLayer::addPeopleUpgradeBar() {
  Widget* layout = addPanelLayout(*this, "ui/shengji/shengji.ExportJson");
  if (!layout) return false;
  // Gives null for a name the layout lacks; setText() and the fitting steps below skip such
  // labels.
  auto label = [layout](const char* name) {
    return engine::ui::findWidgetAs<TextAtlas>(layout, name);
  };
  engine::ui::Button* close =
      bindButton(this, layout, "Button_2", &PeopleUpgradeLayer::cancelButtonCallBack);
  coinsLabel = label("AtlasLabel_19");
  if (coinsLabel) fitLabelBefore(*coinsLabel, close);
  if (HelloWorld::single) setText(coinsLabel, coinsText(HelloWorld::single->player.coinsNumber));

  for (int kind = 1; kind <= 3; ++kind) {
    priceCaptions_[kind - 1] = label(("Text_price" + intText(kind)).c_str());
    stateCaptions_[kind - 1] = label(("Text_state" + intText(kind)).c_str());
  }
  bindButton(this, layout, "Button_8", &PeopleUpgradeLayer::hero1_ButtonCallBack);
  gradeLabel1 = label("AtlasLabel_3_0");
  attackLabel1 = label("AtlasLabel_6");
  skillLabel1 = label("AtlasLabel_6_0");
  priceLabel1 = label("AtlasLabel_10");
  // Has to follow the four assignments above: showHero() reaches the labels through these members,
  // and one still null would silently get no text.
  showHero(1);

  engine::ui::Button* hero2 =
      bindButton(this, layout, "Button_9_0", &PeopleUpgradeLayer::hero2_ButtonCallBack);
  gradeLabel2 = label("AtlasLabel_3");
  attackLabel2 = label("AtlasLabel_6_1");
  skillLabel2 = label("AtlasLabel_6_2");
  priceLabel2 = label("AtlasLabel_10_0");
  showHero(2);
  if (previewHero2->isUnlocked) showUnlockedLook(hero2, kUpgradeNormal, kUpgradePressed);

  engine::ui::Button* hero3 =
      bindButton(this, layout, "Button_10_0", &PeopleUpgradeLayer::hero3_ButtonCallBack);
  gradeLabel3 = label("AtlasLabel_3_1");
  attackLabel3 = label("AtlasLabel_6_3");
  skillLabel3 = label("AtlasLabel_6_4");
  priceLabel3 = label("AtlasLabel_10_1");
  showHero(3);
  if (previewHero3->isUnlocked) showUnlockedLook(hero3, kUpgradeNormal, kUpgradePressed);

  // Every figure stays inside its hero's card, however large it grows.
  for (int kind = 1; kind <= 3; ++kind) {
    const auto* card =
        engine::ui::findWidgetAs<engine::ui::ImageView>(layout, "Image_card" + intText(kind));
    if (!card) continue;
    // A card whose right edge is at 300 gives its labels a limit of 300 less the rim;
    // fitLabelBefore() then takes its own gap off as well.
    const float right = card->getBoundingBox().getMaxX() - kCardBorderPoints;
    for (TextAtlas* value : cardLabels(kind)) {
      if (value) fitLabelBefore(*value, right);
    }
  }
  return true;
}

std::array<TextAtlas*, 4> PeopleUpgradeLayer::cardLabels(int kind) const {
  if (kind == 1) return {gradeLabel1, attackLabel1, skillLabel1, priceLabel1};
  if (kind == 2) return {gradeLabel2, attackLabel2, skillLabel2, priceLabel2};
  return {gradeLabel3, attackLabel3, skillLabel3, priceLabel3};
}

void PeopleUpgradeLayer::showHero(int kind) {
  const Hero* hero = previewHero(kind);
  if (!hero) return;
  // The display factors belong to this panel: hero 2's damage × 1.5, hero
  // 3's skill × 3 (products of whole values; 1.5 × even numbers is whole).
  const double attackFactor = kind == 2 ? 1.5 : 1.0;
  const double skillFactor = kind == 2 ? 1.5 : kind == 3 ? 3.0 : 1.0;
  // Uses the same unlocked test as heroPress(), so the price shown is the one a press will charge.
  const int price = kind == 1 || hero->isUnlocked ? hero->upgradePrice : hero->unlockPrice;
  const std::array<TextAtlas*, 4> row = cardLabels(kind);
  setText(row[0], intText(hero->grade));
  // An attack of 30 shows as 45 for hero 2 and as 30 for the others. The cast drops any fraction,
  // and the hero's own value is not changed.
  setText(row[1], intText(static_cast<int>(hero->attack * attackFactor)));
  setText(row[2], intText(static_cast<int>(hero->skillAttack * skillFactor)));
  setText(row[3], intText(price));
  showHeroState(kind);
}

void PeopleUpgradeLayer::showHeroState(int kind) {
  const Hero* hero = previewHero(kind);
  if (!hero) return;
  const bool unlocked = kind == 1 || hero->isUnlocked;
  setText(priceCaptions_[kind - 1], unlocked ? "UPGRADE" : "UNLOCK");
  setText(stateCaptions_[kind - 1], unlocked ? "READY TO FIGHT" : "LOCKED");
}

void PeopleUpgradeLayer::hero1_ButtonCallBack(engine::Ref* sender, Widget::TouchEventType type) {
  // Acts on the end of a touch only, so the other events of the same press cannot buy a second
  // time.
  if (type == Widget::TouchEventType::ENDED) heroPress(sender, 1);
}

void PeopleUpgradeLayer::hero2_ButtonCallBack(engine::Ref* sender, Widget::TouchEventType type) {
  if (type == Widget::TouchEventType::ENDED) heroPress(sender, 2);
}

void PeopleUpgradeLayer::hero3_ButtonCallBack(engine::Ref* sender, Widget::TouchEventType type) {
  if (type == Widget::TouchEventType::ENDED) heroPress(sender, 3);
}

void PeopleUpgradeLayer::heroPress(engine::Ref* sender, int kind) {
  Hero* hero = previewHero(kind);
  // The previews are null once the panel has closed, so a late press ends here.
  if (!HelloWorld::single || !hero) return;
  Player& player = HelloWorld::single->player;
  // Hero 1 is always unlocked. A locked hero is only ever unlocked, even
  // when the coins would cover the upgrade price.
  const bool unlocked = kind == 1 || hero->isUnlocked;
  // Having exactly the price is enough and leaves 0 coins. The price is widened to 64 bits to
  // match the coin count.
  if (unlocked && player.coinsNumber >= std::int64_t{hero->upgradePrice}) {
    playPurchaseSound();
    // The price is taken before setHero() runs for the new grade, so the amount charged is the one
    // just compared.
    player.coinsNumber -= hero->upgradePrice;
    hero->grade += 1;
    // Preview and record rise together: the card is drawn from the first, the store is written
    // from the second.
    recordGrade(player, kind) += 1;
    hero->setHero();
    Player::storeGrade(kind, recordGrade(player, kind));
    Player::storeCoinsNumber(player.coinsNumber);
    // Flushed once, after both grade and coins are stored, so the flush covers the two halves of
    // the purchase.
    Player::flushStore();
    showHero(kind);
    setText(coinsLabel, coinsText(player.coinsNumber));
    return;
  }
  if (!unlocked && player.coinsNumber >= std::int64_t{hero->unlockPrice}) {
    playPurchaseSound();
    recordUnlock(player, kind) = true;
    hero->isUnlocked = true;
    player.coinsNumber -= hero->unlockPrice;
    // The sender is the pressed hero's own button, which now takes the upgrade pictures; the next
    // press buys a grade.
    showUnlockedLook(sender, kUpgradeNormal, kUpgradePressed);
    Player::storeHeroUnlock(kind, true);
    Player::storeCoinsNumber(player.coinsNumber);
    Player::flushStore();
    showHero(kind);
    setText(coinsLabel, coinsText(player.coinsNumber));
    return;
  }
  // Reached when the coins fall short of either price. Nothing has been changed, and this panel
  // stays open beneath the new one.
  playButtonClick();
  openPanel(CoinShortageLayer::create(), kCoinShortageTag);
}

void PeopleUpgradeLayer::cancelButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
  if (type != Widget::TouchEventType::ENDED) return;
  playButtonClick();
  if (HelloWorld* battle = HelloWorld::single; battle && battle->hero) {
    // Takes the grade from the store by the current hero's id, so it holds whichever card was
    // bought from; 0 stands in when none is stored.
    battle->hero->grade = Player::storedGrade(battle->currentHeroId, 0);
    battle->hero->setHero();
  }
  // Walks over pointers to the members, so that the members themselves are cleared after their
  // heroes leave the panel.
  for (engine::RefPtr<Hero>* preview : {&previewHero1, &previewHero2, &previewHero3}) {
    if (*preview) removeChild(preview->get(), true);
    *preview = nullptr;
  }
  closePanel(kPeopleUpgradeTag);
  resumeGameLoop();
  // Purchases here update only the panel's own counter, so the HUD's is brought up to date on
  // closing.
  showCoinsOnHud();
}
