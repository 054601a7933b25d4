/*
 * Builds the JSON text of a state dump by walking live game objects and writing them, in a fixed
 * order, through one rapidjson writer into a memory buffer. The runner overload and
 * GameStateWatcher both fill a StateSources and hand it to the main buildStateJson, which adds
 * what it finds through the director, the settings store and the running layer. The write helpers
 * append a key and its value, so they need the writer to stand inside an open object, and every
 * Start call needs its matching End. Parts of the game that don't exist are left out rather than
 * written as null.
 */
#include "app/headless/state_json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <variant>

#include "app/headless/headless_runner.h"
#include "app/headless/scene_query.h"
#include "engine/core/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/tmx_tiled_map.h"
#include "engine/platform/recording_audio_backend.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/text_atlas.h"
#include "game/actors/g_enemy.h"
#include "game/actors/hero.h"
#include "game/battle/battle_constants.h"
#include "game/battle/hello_world.h"
#include "game/panels/panel_tags.h"
#include "game/panels/ui_bar_layer.h"
#include "game/shell/bg_music.h"
#include "game/shell/g_load.h"
#include "game/shell/main_scene.h"
#include "host/test/test_host_bridge.h"

namespace runner {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The writer keeps the nesting state and puts in commas and colons itself. In return, each key
// must be followed by exactly one value before the next key or the end of the object.
void key(Writer& w, const char* name) {
  w.Key(name);
}

// The static type of the value picks the overload and so the JSON type. A bare string literal
// would land here, since a pointer converts to bool before it converts to std::string; pass text
// as a std::string.
void member(Writer& w, const char* name, bool value) {
  key(w, name);
  w.Bool(value);
}
void member(Writer& w, const char* name, int value) {
  key(w, name);
  w.Int(value);
}
// The 64-bit overloads keep the full range of counters such as the frame number, where a cast to
// int could cut them short.
void member(Writer& w, const char* name, std::int64_t value) {
  key(w, name);
  w.Int64(value);
}
void member(Writer& w, const char* name, std::uint64_t value) {
  key(w, name);
  w.Uint64(value);
}
// The value must be finite, as JSON has no number for NaN or infinity.
void member(Writer& w, const char* name, double value) {
  key(w, name);
  w.Double(value);
}
// Widening keeps the float's exact value, so 0.1f comes out as about 0.100000001 rather than 0.1.
// Compare such members with a tolerance.
void member(Writer& w, const char* name, float value) {
  member(w, name, static_cast<double>(value));
}
// Passing the size keeps text with a zero byte in it whole, where a plain C string would end at
// that byte. The writer escapes quotes and control characters.
void member(Writer& w, const char* name, const std::string& value) {
  key(w, name);
  w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// An empty list still gives its key, with [] as the value.
void stringArray(Writer& w, const char* name, const std::vector<std::string>& values) {
  key(w, name);
  w.StartArray();
  for (const std::string& value : values)
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
  w.EndArray();
}

// One member per stored setting, in the order the store lists them. A value is taken to be a
// 32-bit integer or else a bool: a further type in the store's variant needs its own branch here,
// because std::get<bool> throws on it.
void writeStore(Writer& w) {
  key(w, "store");
  w.StartObject();
  for (const auto& [name, value] : engine::SettingsStore::getInstance().entries()) {
    w.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      w.Int(*number);
    } else {
      w.Bool(std::get<bool>(value));
    }
  }
  w.EndObject();
}

// The calls keep the order in which they were recorded. The file and loop members appear just for
// "music" and "effect"; a call of another kind has its time and kind alone, so a reader must not
// expect the same members in each entry.
void writeSounds(Writer& w, const engine::RecordingAudioBackend& audio) {
  key(w, "sounds");
  w.StartArray();
  for (const engine::AudioCall& call : audio.calls()) {
    w.StartObject();
    member(w, "t", call.timeSeconds);
    member(w, "call", call.kind);
    if (call.kind == "music" || call.kind == "effect") {
      member(w, "file", call.file);
      member(w, "loop", call.loop);
    }
    w.EndObject();
  }
  w.EndArray();
}

// Because resolutions are skipped, a position in this array is not a position in the bridge's own
// list.
void writeHostCalls(Writer& w, const host::TestHostBridge& host) {
  using Kind = host::TestHostBridge::CallKind;
  key(w, "hostCalls");
  w.StartArray();
  for (const host::TestHostBridge::Call& call : host.calls()) {
    // Resolutions are the bridge's business; the calls are what the host sees.
    if (call.kind == Kind::kResolveStatic || call.kind == Kind::kResolveMethod) continue;
    w.StartObject();
    member(w, "t", call.timeSeconds);
    member(w, "op", call.op);
    w.EndObject();
  }
  w.EndArray();
}

// The look a music button shows ("on" or "off"; nothing for another look),
// by the picture of its normal frame: a sheet added again may have made a
// new frame object for the same picture.
void writeMusicLook(Writer& w, engine::Node* root, const char* buttonName) {
  // The cast gives null both when no visible node has the name and when the front-most one is not
  // a button. The member is then left out, and no further match is tried.
  auto* button = dynamic_cast<engine::ui::Button*>(findFrontMostByName(root, buttonName));
  if (!button) return;
  const engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  auto shows = [&](const char* name) {
    const engine::SpriteFrame* shown = button->getNormalFrame();
    // Asking first whether the cache holds the frame makes an unloaded picture count as "not
    // shown" instead of being looked up.
    const engine::SpriteFrame* frame =
        frames->hasSpriteFrame(name) ? frames->getSpriteFrameByName(name) : nullptr;
    // Pictures cut from one sheet share its texture and differ by rectangle, so the look is
    // settled by both together.
    return shown && frame && shown->getTexture() == frame->getTexture() &&
           shown->getRect() == frame->getRect();
  };
  if (shows("yinyue1.png")) {
    // The std::string is needed: the bare literal would choose the bool overload and write true.
    member(w, "musicButton", std::string("on"));
  } else if (shows("yinyue3.png")) {
    member(w, "musicButton", std::string("off"));
  }
}

// The object is written even when the button's look is unknown, so an empty "title" still says
// that the title layer runs. The reference is not const because the search by name takes a mutable
// node.
void writeTitle(Writer& w, MainScene& title) {
  key(w, "title");
  w.StartObject();
  writeMusicLook(w, &title, kTitleMusicButtonName);
  w.EndObject();
}

// A layer that no longer runs is written as well, with the values it last held; `running` is what
// tells the two cases apart.
void writeLoading(Writer& w, const GLoad& loading, bool running) {
  key(w, "loading");
  w.StartObject();
  member(w, "running", running);
  member(w, "loadedCount", loading.loadedCount);
  member(w, "resourceCount", loading.resourceCount);
  member(w, "canLoadNext", loading.canLoadNext);
  stringArray(w, "resourceList", loading.resourceList);
  stringArray(w, "requested", loading.requestedFiles);
  w.EndObject();
}

// Keys repeat the field names but are spelled out by hand, so renaming a field leaves the output
// as it was, and a new field appears once it is added here.
void writePlayer(Writer& w, const Player& p) {
  key(w, "player");
  w.StartObject();
  member(w, "attackBloodCost", p.attackBloodCost);
  member(w, "manaPerCoin", p.manaPerCoin);
  member(w, "maxMana", p.maxMana);
  member(w, "maxBlood", p.maxBlood);
  member(w, "heroID", p.heroID);
  member(w, "currentBlood", p.currentBlood);
  member(w, "currentMana", p.currentMana);
  member(w, "coinsNumber", p.coinsNumber);
  member(w, "grade1", p.grade1);
  member(w, "grade2", p.grade2);
  member(w, "grade3", p.grade3);
  member(w, "areHeroUnlock1", p.areHeroUnlock1);
  member(w, "areHeroUnlock2", p.areHeroUnlock2);
  member(w, "areHeroUnlock3", p.areHeroUnlock3);
  member(w, "areMapUnlock2", p.areMapUnlock2);
  member(w, "areMapUnlock3", p.areMapUnlock3);
  member(w, "mapNumber", p.mapNumber);
  w.EndObject();
}

// State and direction go out as the numbers behind their enums. Inserting or reordering
// enumerators therefore changes the meaning of dumps already taken.
void writeHero(Writer& w, const Hero& hero) {
  key(w, "hero");
  w.StartObject();
  member(w, "kind", hero.kind);
  member(w, "grade", hero.grade);
  member(w, "state", static_cast<int>(hero.getState()));
  member(w, "dir", static_cast<int>(hero.dir));
  member(w, "x", hero.getPositionX());
  member(w, "y", hero.getPositionY());
  member(w, "zOrder", hero.getLocalZOrder());
  member(w, "scaleX", hero.getScaleX());
  member(w, "scaleY", hero.getScaleY());
  member(w, "attack", hero.attack);
  member(w, "skillAttack", hero.skillAttack);
  member(w, "upgradePrice", hero.upgradePrice);
  member(w, "attackIndex", hero.attackIndex);
  w.EndObject();
}

// Serves both the enemies and the npc16 list, so the two arrays have entries of the same form.
// Entries follow the vector's order and carry no identifier; an index may mean another enemy in
// the next dump. No entry may be null.
void writeEnemies(Writer& w, const char* name, const engine::RefVector<GEnemy>& enemies) {
  key(w, name);
  w.StartArray();
  for (const GEnemy* enemy : enemies) {
    w.StartObject();
    member(w, "kind", enemy->kind);
    member(w, "x", enemy->getPositionX());
    member(w, "y", enemy->getPositionY());
    member(w, "state", static_cast<int>(enemy->getState()));
    member(w, "dir", static_cast<int>(enemy->dir));
    member(w, "blood", enemy->blood);
    member(w, "maxBlood", enemy->maxBlood);
    member(w, "speed", enemy->speed);
    member(w, "zOrder", enemy->getLocalZOrder());
    w.EndObject();
  }
  w.EndArray();
}

// killsByKind is positional: entry 0 belongs to index 0 of the array in BattleStats, and zeros are
// written too, so the positions hold.
void writeStats(Writer& w, const BattleStats& stats) {
  key(w, "stats");
  w.StartObject();
  key(w, "killsByKind");
  w.StartArray();
  for (const std::int32_t kills : stats.killsByKind) w.Int(kills);
  w.EndArray();
  member(w, "coinsEarned", stats.coinsEarned);
  member(w, "skillsUsed", stats.skillsUsed);
  member(w, "bloodSpent", stats.bloodSpent);
  member(w, "strikesTaken", stats.strikesTaken);
  member(w, "npc16Collected", stats.npc16Collected);
  member(w, "refillsBought", stats.refillsBought);
  member(w, "attacksAccepted", stats.attacksAccepted);
  member(w, "attacksLanded", stats.attacksLanded);
  member(w, "ticks", stats.ticks);
  member(w, "ticksNearEdge", stats.ticksNearEdge);
  w.EndObject();
}

// Walks the tree depth first, a node before its children, and writes the labels it meets as flat
// members of the object the caller opened. Nesting is lost, so the names within one panel need to
// be distinct. Visibility is not looked at.
void writeNamedLabels(Writer& w, const engine::Node& node) {
  const auto* label = dynamic_cast<const engine::ui::TextAtlas*>(&node);
  if (label && !label->getName().empty()) member(w, label->getName().c_str(), label->getString());
  for (const engine::Node* child : node.getChildren()) writeNamedLabels(w, *child);
}

// Every named label of the map or upgrade panel, the front-most of the two
// when both are open: what the player reads there.
void writePanelLabels(Writer& w, const HelloWorld& battle) {
  // There is no break in the loop, so a later matching child replaces an earlier one. With equal
  // z-orders the later child is drawn in front, which is how the front-most panel is found.
  const engine::Node* panel = nullptr;
  for (const engine::Node* child : battle.getChildren()) {
    if (child->getLocalZOrder() == kPanelZOrder &&
        (child->getTag() == kReplaceMapTag || child->getTag() == kPeopleUpgradeTag))
      panel = child;
  }
  // With neither panel open the key itself is absent, unlike an open panel without named labels,
  // which gives an empty object.
  if (!panel) return;
  key(w, "panelLabels");
  w.StartObject();
  writeNamedLabels(w, *panel);
  w.EndObject();
}

// Pointers such as the bar, the hero or the map are tested before use and their members dropped
// when null. The player, the flags, the arrays and the stats are held by the battle and always
// written.
void writeBattle(Writer& w, const HelloWorld& battle) {
  key(w, "battle");
  w.StartObject();
  writePlayer(w, battle.player);
  member(w, "currentHeroId", battle.currentHeroId);
  member(w, "canAttack", battle.canAttack);
  member(w, "canSwitchHero", battle.canSwitchHero);
  member(w, "lastTime", battle.lastTime);
  member(w, "thisTime", battle.thisTime);

  // The tags of the direct children at local z-order 2, in child order. With none there the array
  // is empty but present.
  key(w, "panels");
  w.StartArray();
  for (const engine::Node* child : battle.getChildren()) {
    if (child->getLocalZOrder() == 2) w.Int(child->getTag());
  }
  w.EndArray();

  // This is the text on screen, while player.coinsNumber is the value itself. Writing both lets a
  // dump show whether the label has caught up.
  if (battle.uiBar && battle.uiBar->coinsLabel)
    member(w, "coinsLabel", battle.uiBar->coinsLabel->getString());
  writePanelLabels(w, battle);
  if (battle.heroBloodBar) member(w, "heroBloodBar", battle.heroBloodBar->getPercentage());
  if (battle.heroManaBar) member(w, "heroManaBar", battle.heroManaBar->getPercentage());
  if (battle.uiBar && battle.uiBar->skillButton)
    member(w, "skillButtonBright", battle.uiBar->skillButton->isBright());
  // The search starts at the bar, so a node of the same name elsewhere in the battle can't be
  // taken for the HUD's button.
  if (battle.uiBar) writeMusicLook(w, battle.uiBar.get(), kHudMusicButtonName);
  if (battle.hero) writeHero(w, *battle.hero);
  if (battle.tileMap) {
    key(w, "tileMap");
    w.StartObject();
    member(w, "x", battle.tileMap->getPositionX());
    member(w, "y", battle.tileMap->getPositionY());
    w.EndObject();
  }

  // Counts and spawn timers are written whole and in index order, as plain numbers without names.
  key(w, "enemyCounts");
  w.StartArray();
  for (const std::int32_t count : battle.enemyCounts) w.Int(count);
  w.EndArray();
  key(w, "enemySpawnTimers");
  w.StartArray();
  for (const float timer : battle.enemySpawnTimers) w.Double(static_cast<double>(timer));
  w.EndArray();
  writeEnemies(w, "enemies", battle.enemyVect);
  writeEnemies(w, "npc16", battle.npc16Vect);
  member(w, "npc16Scheduled", battle.npc16Scheduled);
  writeStats(w, battle.stats);
  w.EndObject();
}

}  // namespace

// The members up to the sounds are written for any scene; what follows depends on the sources and
// the running layer.
std::string buildStateJson(const StateSources& sources) {
  const engine::Director* director = engine::Director::getInstance();
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.StartObject();
  member(w, "time", sources.timeSeconds);
  member(w, "frame", sources.frame);
  member(w, "scene", runningSceneName());
  member(w, "gamePaused", director->isPaused());
  member(w, "frameLoopRunning", director->isAnimating());
  member(w, "isBgMusic", isBgMusic);
  writeStore(w);
  if (sources.audio) {
    writeSounds(w, *sources.audio);
  } else {
    key(w, "sounds");
    w.StartArray();
    w.EndArray();
  }
  // Only the test host keeps a record; another host keeps its own.
  if (sources.host) writeHostCalls(w, *sources.host);
  if (MainScene* title = runningTitle()) writeTitle(w, *title);
  // Compares addresses, so a kept layer counts as running just while it is the one in the running
  // scene. After the change to battle, a dump can hold "loading" with running false next to
  // "battle".
  if (const GLoad* loading = sources.lastLoading)
    writeLoading(w, *loading, loading == runningLoading());
  if (const HelloWorld* battle = runningBattle()) writeBattle(w, *battle);
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

// The sources hold plain pointers into the runner. That is enough, as they are read before this
// call returns and not kept.
std::string buildStateJson(const HeadlessRunner& runner) {
  StateSources sources;
  sources.timeSeconds = runner.timeSeconds();
  sources.frame = runner.frame();
  sources.audio = &runner.audio();
  // A replay leaves the host's record out: the desktop run it came from kept none.
  if (runner.usesTestHost() && !runner.replaying()) sources.host = &runner.host();
  sources.lastLoading = runner.lastLoading();
  return buildStateJson(sources);
}

// Other scenes leave the pointer alone, so it goes on holding the last loading layer after that
// layer's scene has gone. A new loading layer replaces it. A layer that came and went between two
// calls would not be noticed, hence the call after each frame.
void GameStateWatcher::afterFrame() {
  if (GLoad* loading = runningLoading()) lastLoading_ = loading;
}

// No host is set, so these dumps have no "hostCalls". Until afterFrame() has seen a loading layer,
// "loading" is absent too.
std::string GameStateWatcher::stateJson(double timeSeconds, std::uint64_t frame,
                                        const engine::RecordingAudioBackend* audio) const {
  StateSources sources;
  sources.timeSeconds = timeSeconds;
  sources.frame = frame;
  sources.audio = audio;
  sources.lastLoading = lastLoading_.get();
  return buildStateJson(sources);
}

}  // namespace runner
