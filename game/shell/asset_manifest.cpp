/*
 * Turns small naming rules into lists of names and frame counts: loops over the kinds spell out
 * hero and enemy entries, and hand-written tables hold what follows no pattern. Tables returned by
 * reference are function-local statics, built on first use and then shared; the other lists are
 * built anew on each call. Atlas paths and enemy kinds are spelled in more than one place, so an
 * edit to one must be carried to the others.
 */
#include "game/shell/asset_manifest.h"

#include <algorithm>

#include "game/actors/actor_animation_names.h"

namespace assetManifest {

namespace {

// The suffix picks one of a hero's two sheets: kind 2 gives "hero/hero2/hero2", or
// "hero/hero2/hero2b" with attacks set. The result must equal the literal in mapAtlases, or a
// requirement would name an atlas that no map loads.
std::string heroAtlas(int kind, bool attacks) {
  const std::string n = std::to_string(kind);
  return "hero/hero" + n + "/hero" + n + (attacks ? "b" : "");
}

std::string enemyAtlas(int kind) {
  return "npc/npc" + std::to_string(kind);
}

}  // namespace

const std::vector<std::string_view>& mapAtlases(int mapNumber) {
  static const std::vector<std::string_view> heroes = {"hero/hero1/hero1", "hero/hero1/hero1b",
                                                       "hero/hero2/hero2", "hero/hero2/hero2b",
                                                       "hero/hero3/hero3", "hero/hero3/hero3b"};
  // Puts the interface sheet first, then the map's five enemies, then the six hero sheets: 1 + 5 +
  // 6 = 12 entries. The views point at string literals, so they outlive the temporary initializer
  // list.
  auto make = [&](std::initializer_list<std::string_view> enemies) {
    std::vector<std::string_view> list{kBattleUiSheet};
    list.insert(list.end(), enemies);
    list.insert(list.end(), heroes.begin(), heroes.end());
    return list;
  };
  // Map n sits at index n - 1. The hero list has to be declared above this table, because make
  // reads it while the table is being initialised.
  static const std::vector<std::string_view> maps[kMapCount] = {
      make({"npc/npc1", "npc/npc3", "npc/npc4", "npc/npc5", "npc/npc16"}),
      make({"npc/npc3", "npc/npc4", "npc/npc5", "npc/npc7", "npc/npc16"}),
      make({"npc/npc5", "npc/npc7", "npc/npc9", "npc/npc10", "npc/npc16"})};
  static const std::vector<std::string_view> none;
  // The range check comes before the index, so 0 or 4 yields the shared empty list instead of
  // reading outside the array.
  return mapNumber >= 1 && mapNumber <= kMapCount ? maps[mapNumber - 1] : none;
}

std::vector<std::string_view> battleScenePictures() {
  return {kFieldTileset, kCounterFont, kNumberFont};
}

// Keeps first-seen order while dropping repeats: map 1 gives 12 entries, map 2 adds only npc7, map
// 3 adds npc9 and npc10, and the two sheets appended at the end make 17.
std::vector<std::string_view> allAtlases() {
  std::vector<std::string_view> all;
  for (int map = 1; map <= kMapCount; ++map) {
    for (auto atlas : mapAtlases(map)) {
      if (std::find(all.begin(), all.end(), atlas) == all.end()) all.push_back(atlas);
    }
  }
  all.push_back(kTitleSheet);
  all.push_back(kLoadingSheet);
  return all;
}

// The frame counts are the actors' own, so that the check asks the tree for
// exactly what the game will ask the frame cache for.
int walkFrameCount(bool hero, int kind) {
  // The leading :: is essential. Unqualified, the name would find this function itself, the string
  // would convert to bool, and the call would recurse without end.
  return ::walkFrameCount(hero ? "hero" : "npc", kind);
}

int dieFrameCount(int enemyKind) {
  return ::dieFrameCount(enemyKind);
}

int heroAttackFrameCount(int kind, int step) {
  return ::attackFrameCount("hero", kind, step);
}

int enemyAttackFrameCount(int kind) {
  return ::attackFrameCount("npc", kind, 1);
}

int skillFrameCount(int heroKind, int skill) {
  // Every kind other than 3 gets 17 here, with no range check on heroKind. A result of 0 means
  // there is no such animation, which animations() tests before listing a second skill.
  if (skill == 1) return heroKind == 3 ? 7 : 17;
  if (skill == 2 && heroKind == 3) return 4;
  return 0;
}

std::string frameName(std::string_view animation, int number) {
  // For example, "hero1_pao3" with number 2 gives "hero1_pao3_2.png".
  return std::string(animation) + "_" + std::to_string(number) + ".png";
}

const std::vector<int>& loadedEnemyKinds() {
  // The union of the enemies named in mapAtlases, kept by hand. A kind added to a map but not here
  // would have its atlas loaded while animations() lists none of its animations.
  static const std::vector<int> kinds = {1, 3, 4, 5, 7, 9, 10, 16};
  return kinds;
}

std::vector<AnimationRequirement> animations() {
  std::vector<AnimationRequirement> list;
  const std::string ui(kBattleUiSheet);
  for (int kind = 1; kind <= kHeroKinds; ++kind) {
    const std::string hero = "hero" + std::to_string(kind);
    for (int v = 1; v <= kFacingVariants; ++v) {
      const std::string d = std::to_string(v);
      list.push_back({hero + "_zhan" + d, kStandFrames, heroAtlas(kind, false)});
      list.push_back({hero + "_pao" + d, walkFrameCount(true, kind), heroAtlas(kind, false)});
      list.push_back({hero + "_shang" + d, kHitFrames, heroAtlas(kind, false)});
      for (int step = 1; step <= kComboSteps; ++step) {
        // Steps 1 to 5 become 'a' to 'e', so hero 1's step 3 in facing 2 is "hero1_gongc2", taken
        // from the sheet whose path ends in "b".
        const char letter = static_cast<char>('a' + step - 1);
        list.push_back(
            {hero + "_gong" + letter + d, heroAttackFrameCount(kind, step), heroAtlas(kind, true)});
      }
    }
    list.push_back({hero + "_ji1", skillFrameCount(kind, 1), heroAtlas(kind, false)});
    // Passes only for hero 3; for the others the entry would ask for zero frames.
    if (skillFrameCount(kind, 2) > 0)
      list.push_back({hero + "_ji2", skillFrameCount(kind, 2), heroAtlas(kind, false)});
  }
  list.push_back({"hero2_guang2", kHero2LandingFrames, heroAtlas(2, false)});
  for (int kind : loadedEnemyKinds()) {
    const std::string npc = "npc" + std::to_string(kind);
    for (int v = 1; v <= kFacingVariants; ++v) {
      const std::string d = std::to_string(v);
      list.push_back({npc + "_pao" + d, walkFrameCount(false, kind), enemyAtlas(kind)});
      list.push_back({npc + "_shang" + d, kHitFrames, enemyAtlas(kind)});
      list.push_back({npc + "_die" + d, dieFrameCount(kind), enemyAtlas(kind)});
    }
  }
  list.push_back({"yinbi", kCoinFrames, ui});
  list.push_back({"jinbi", kCoinFrames, ui});
  return list;
}

std::vector<FrameRequirement> singleFrames() {
  const std::string ui(kBattleUiSheet), title(kTitleSheet), loading(kLoadingSheet);
  std::vector<FrameRequirement> list;
  for (const char* name :
       {"x01.png", "gongji001.png", "gongji002.png", "xuetiao01.png", "xuetiao02.png",
        "xuetiao03.png", "xuetiao04.png", "fangxiang001.png", "fangxiang002.png",
        "fangxiang003.png", "yinyue1.png", "yiniyue2.png", "yinyue3.png", "yinyue4.png",
        "jinru1.png", "jinru2.png", "shengji1.png", "shengji2.png"}) {
    list.push_back({name, ui});
  }
  for (int kind = 1; kind <= kHeroKinds; ++kind) {
    list.push_back({"hero" + std::to_string(kind) + "_touxiang.png", heroAtlas(kind, false)});
  }
  for (int v = 1; v <= kFacingVariants; ++v) {
    list.push_back({"hero2_zidan" + std::to_string(v) + "_1.png", heroAtlas(2, false)});
  }
  list.push_back({"hero2_guang1_1.png", heroAtlas(2, false)});
  // The yinyue names also occur in the battle sheet's list above, so a frame is identified by name
  // and atlas together, not by name alone.
  for (const char* name :
       {"fengmian.png", "yinyue1.png", "yiniyue2.png", "yinyue3.png", "yinyue4.png"}) {
    list.push_back({name, title});
  }
  // Gives jiazai01.png to jiazai06.png, the same six names GLoad::getAnimate builds for the
  // loading picture. The 0 is literal, so a tenth frame would come out as jiazai010.png.
  for (int i = 1; i <= 6; ++i) list.push_back({"jiazai0" + std::to_string(i) + ".png", loading});
  return list;
}

std::string_view widgetKindName(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::kPanel:
      return "Panel";
    case WidgetKind::kButton:
      return "Button";
    case WidgetKind::kImageView:
      return "ImageView";
    case WidgetKind::kTextAtlas:
      return "TextAtlas";
  }
  return "";
}

const std::vector<LayoutRequirement>& layouts() {
  using K = WidgetKind;
  // Widget names are unique only within one layout: Button_5 occurs in several files, so a name
  // means nothing without its layout.
  static const std::vector<LayoutRequirement> list = {
      {kTitleLayout, false, {{"Button_2", K::kButton}, {"Button_3", K::kButton}}},
      {kHudLayout,
       false,
       {{"AtlasLabel_3", K::kTextAtlas},
        {"Image_12", K::kImageView},
        {"Button_8", K::kButton},
        {"Button_7", K::kButton},
        {"Button_5", K::kButton},
        {"Button_12", K::kButton},
        {"Button_10", K::kButton},
        {"Button_13", K::kButton}}},
      {"ui/caidan/caidan.ExportJson",
       true,
       {{"Button_3", K::kButton},
        {"Button_4", K::kButton},
        {"Button_5", K::kButton},
        {"Button_6", K::kButton},
        {"Button_7", K::kButton}}},
      {"ui/bangzhu/bangzhu.ExportJson", true, {{"Button_3", K::kButton}}},
      {"ui/ditu/ditu.ExportJson",
       true,
       {{"Button_4", K::kButton},
        {"Button_5", K::kButton},
        {"Button_9", K::kButton},
        {"Button_10", K::kButton},
        {"AtlasLabel_10", K::kTextAtlas},
        {"AtlasLabel_5", K::kTextAtlas},
        {"AtlasLabel_5_0", K::kTextAtlas},
        {"AtlasLabel_5_1", K::kTextAtlas}}},
      {"ui/shengji/shengji.ExportJson",
       true,
       {{"Button_2", K::kButton},
        {"Button_8", K::kButton},
        {"Button_9_0", K::kButton},
        {"Button_10_0", K::kButton},
        {"AtlasLabel_19", K::kTextAtlas},
        {"AtlasLabel_3_0", K::kTextAtlas},
        {"AtlasLabel_6", K::kTextAtlas},
        {"AtlasLabel_6_0", K::kTextAtlas},
        {"AtlasLabel_10", K::kTextAtlas},
        {"AtlasLabel_3", K::kTextAtlas},
        {"AtlasLabel_6_1", K::kTextAtlas},
        {"AtlasLabel_6_2", K::kTextAtlas},
        {"AtlasLabel_10_0", K::kTextAtlas},
        {"AtlasLabel_3_1", K::kTextAtlas},
        {"AtlasLabel_6_3", K::kTextAtlas},
        {"AtlasLabel_6_4", K::kTextAtlas},
        {"AtlasLabel_10_1", K::kTextAtlas}}},
      {"ui/jinbibuzu/jinbibuzu.ExportJson",
       true,
       {{"Button_3", K::kButton}, {"Button_5", K::kButton}}},
      {"ui/tilibuzu/tilibuzu_1.ExportJson",
       true,
       {{"Button_5", K::kButton}, {"Button_6", K::kButton}}},
      {"ui/goumai/goumai_1.ExportJson",
       true,
       {{"Button_4", K::kButton},
        {"Button_8", K::kButton},
        {"Button_10", K::kButton},
        {"Button_12", K::kButton},
        {"Button_14", K::kButton},
        {"Button_16", K::kButton},
        {"Button_18", K::kButton},
        {"Button_20", K::kButton},
        {"Button_21", K::kButton},
        {"Button_22", K::kButton},
        {"Button_24", K::kButton},
        {"Button_26", K::kButton},
        {"Button_28", K::kButton},
        {"Button_31", K::kButton}}},
  };
  return list;
}

std::vector<std::string> sounds() {
  std::vector<std::string> list = {std::string(kMusic),      "music/sound/gold.mp3",
                                   "music/sound/button.wav", "music/button.wav",
                                   "music/sound/up.wav",     "music/sound/npc2_hit.wav"};
  for (int kind = 1; kind <= kHeroKinds; ++kind) {
    const std::string hero = "music/sound/hero" + std::to_string(kind);
    list.push_back(hero + "_hit.wav");
    list.push_back(hero + "_shang.wav");
    list.push_back(hero + "_ji.wav");
  }
  // Runs over all 16 kinds rather than loadedEnemyKinds(), so death sounds are listed even for
  // enemies no map loads. The total is 6 + 3 × 3 + 16 = 31 names.
  for (int kind = 1; kind <= kEnemyKinds; ++kind) {
    list.push_back("music/sound/npc" + std::to_string(kind) + "_die.wav");
  }
  return list;
}

}  // namespace assetManifest
