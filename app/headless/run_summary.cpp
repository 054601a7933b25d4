/*
 * Turns the game's state, given as JSON text, into a few lines of plain English. describeRun
 * parses the text once and passes the document, or its battle part, to the describe functions,
 * which append to one stream, so the order of the calls is the order of the lines. Lookups by name
 * go through member() and the small typed readers built on it, which answer with a fallback when a
 * value is missing or of another type. A battle in the state brings in the hero, meters, enemies
 * and statistics; without one the saved progress takes their place.
 */
#include "app/headless/run_summary.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/battle_constants.h"
#include "game/progress/stored_keys.h"

namespace runner {
namespace {

using Value = rapidjson::Value;

// Kinds are numbered from 1 up to and including this value.
constexpr int kEnemyKinds = 16;

// Accepts a value of any type and gives null unless it is an object holding the name, so callers
// need not check the type first. The pointer leads into the parsed document and is valid only as
// long as that lives. A member whose value is JSON null is still found.
const Value* member(const Value& object, const char* name) {
  if (!object.IsObject()) return nullptr;
  const auto found = object.FindMember(name);
  return found == object.MemberEnd() ? nullptr : &found->value;
}

// Integers are read within ±2^53 (where doubles are exact), so that the
// arithmetic on them (percentages) cannot overflow, whatever the text holds.
constexpr double kIntegerLimit = 9007199254740992.0;

// Fractions are cut towards zero, so 2.9 reads as 2, while 1e300 lies outside the limit and gives
// the fallback.
std::int64_t integer(const Value& object, const char* name, std::int64_t fallback = 0) {
  const Value* value = member(object, name);
  if (!value || !value->IsNumber()) return fallback;
  const double number =
      value->IsInt64() ? static_cast<double>(value->GetInt64()) : value->GetDouble();
  // Written as a negated range so that NaN, for which both comparisons are false, also ends in the
  // fallback. The cast below is defined only for values that fit.
  if (!(number >= -kIntegerLimit && number <= kIntegerLimit)) return fallback;
  return static_cast<std::int64_t>(number);
}

// Has no range limit, unlike integer(), because its results are only formatted and never
// calculated with.
double number(const Value& object, const char* name) {
  const Value* value = member(object, name);
  return value && value->IsNumber() ? value->GetDouble() : 0.0;
}

// Only JSON true and false count; a number such as 1 gives the fallback.
bool flag(const Value& object, const char* name, bool fallback) {
  const Value* value = member(object, name);
  return value && value->IsBool() ? value->GetBool() : fallback;
}

std::string text(const Value& object, const char* name) {
  const Value* value = member(object, name);
  return value && value->IsString() ? value->GetString() : "";
}

// snprintf writes at most 63 characters and the terminator, so a very large value is cut short
// rather than written past the buffer.
std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// "1 effect", "3 effects".
std::string counted(std::int64_t count, const std::string& one, const std::string& many) {
  // Only exactly 1 takes the singular: 0 gives "0 effects".
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Names with how often each came, in the order they first came:
// "button.wav ×3, up.wav".
class Tally {
 public:
  // try_emplace adds a zero only for a new name, and `fresh` then puts that name into order_ once.
  // Adding a, b, a leaves the counts a 2 and b 1 with the order a, b, which str() prints as "a ×2,
  // b".
  void add(const std::string& name) {
    auto [at, fresh] = counts_.try_emplace(name, 0);
    if (fresh) order_.push_back(name);
    ++at->second;
  }
  bool empty() const { return order_.empty(); }
  std::string str() const {
    std::string out;
    for (const std::string& name : order_) {
      if (!out.empty()) out += ", ";
      out += name;
      // at() is used because operator[] could insert and so is not available in a const method. It
      // cannot throw here, as add() gives each name in order_ a count.
      if (counts_.at(name) > 1) out += " ×" + std::to_string(counts_.at(name));
    }
    return out;
  }

 private:
  // The map sorts by name, so the order of arrival has to be kept separately in order_.
  std::map<std::string, int> counts_;
  std::vector<std::string> order_;
};

// The state number is the index into the table, so the order of the names carries meaning and the
// bound in the return must match their count.
const char* stateName(std::int64_t state) {
  static const char* const kNames[] = {"standing",        "walking", "attacking",
                                       "using its skill", "hurt",    "down"};
  return state >= 0 && state < 6 ? kNames[state] : "in an unknown state";
}

// Directions go clockwise from up in eighths of a turn: 0 is up, 2 right, 4 down and 6 left.
const char* facingName(std::int64_t dir) {
  static const char* const kNames[] = {"up",   "up-right",  "right", "down-right",
                                       "down", "down-left", "left",  "up-left"};
  return dir >= 0 && dir < 8 ? kNames[dir] : "nowhere known";
}

// The panels the battle lays over itself, by their tags.
const char* panelName(std::int64_t tag) {
  struct Panel {
    int tag;
    const char* name;
  };
  static const Panel kPanels[] = {{130, "pause menu"},     {132, "map selection"},
                                  {133, "hero upgrade"},   {134, "coin shortage"},
                                  {135, "blood shortage"}, {136, "help"},
                                  {137, "coin shop"}};
  for (const Panel& panel : kPanels) {
    if (panel.tag == tag) return panel.name;
  }
  // Null lets the caller print the bare tag number instead.
  return nullptr;
}

// Multiplies before dividing and drops the remainder: 45 of 120 gives 4500 / 120, shown as 37 %.
// Values from integer() stay within 2^53, so the product fits in 64 bits. A maximum of zero or
// less gives no percentage, which also avoids dividing by zero.
std::string percentOf(std::int64_t value, std::int64_t most) {
  return most > 0 ? " (" + std::to_string(value * 100 / most) + " %)" : "";
}

void describeScene(std::ostringstream& out, const Value& state) {
  const std::string scene = text(state, "scene");
  out << "Scene: ";
  if (scene == "title") {
    out << "the title screen";
    if (const Value* title = member(state, "title"); title && member(*title, "musicButton"))
      out << ", its music button showing " << text(*title, "musicButton");
  } else if (scene == "loading") {
    out << "the loading screen";
    if (const Value* loading = member(state, "loading"))
      out << ", " << integer(*loading, "loadedCount") << " of "
          << integer(*loading, "resourceCount") << " atlases loaded";
  } else if (scene == "battle") {
    out << "the battle";
    // The map number is kept under the player, so the map is named only when that member exists.
    if (const Value* battle = member(state, "battle"); battle && member(*battle, "player"))
      out << " on map " << integer(*member(*battle, "player"), "mapNumber");
  } else {
    out << "none of the game's";
  }
  // A missing frameLoopRunning counts as running. A stopped loop takes precedence, so a game that
  // is also paused is reported only as being in the background.
  if (!flag(state, "frameLoopRunning", true)) {
    out << "; the app is in the background (frame loop stopped)";
  } else if (flag(state, "gamePaused", false)) {
    out << "; the game is paused";
  }
  out << ". Music is " << (flag(state, "isBgMusic", true) ? "on" : "off") << ".\n";
}

void describeHero(std::ostringstream& out, const Value& battle) {
  // Only a missing hero drops the line. A missing number within it reads as 0, so an absent state
  // shows as "standing" and an absent direction as "up".
  const Value* hero = member(battle, "hero");
  if (!hero) return;
  out << "Hero: hero " << integer(*hero, "kind") << ", grade " << integer(*hero, "grade") << ", "
      << stateName(integer(*hero, "state")) << ", facing " << facingName(integer(*hero, "dir"))
      << ", at (" << fixed(number(*hero, "x"), 0) << ", " << fixed(number(*hero, "y"), 0)
      << ") on the " << static_cast<int>(kFieldWidth) << " × " << static_cast<int>(kFieldHeight)
      << " field; attack " << integer(*hero, "attack") << ", skill "
      << integer(*hero, "skillAttack") << ".\n";
}

void describeMeters(std::ostringstream& out, const Value& battle) {
  const Value* player = member(battle, "player");
  if (!player) return;
  const std::int64_t blood = integer(*player, "currentBlood");
  const std::int64_t maxBlood = integer(*player, "maxBlood");
  const std::int64_t mana = integer(*player, "currentMana");
  const std::int64_t maxMana = integer(*player, "maxMana");
  out << "Coins: " << integer(*player, "coinsNumber") << ". Blood: " << blood << " of " << maxBlood
      << percentOf(blood, maxBlood) << ". Mana: " << mana << " of " << maxMana
      << percentOf(mana, maxMana);
  // The test for a positive maximum keeps a missing pair, read as 0 of 0, from being reported as a
  // ready skill.
  if (maxMana > 0 && mana >= maxMana) out << ", the skill is ready";
  out << ".\n";
}

void describeEnemies(std::ostringstream& out, const Value& battle) {
  // One slot more than there are kinds, so that a kind is its own index; slot 0 stays unused.
  std::int64_t byKind[kEnemyKinds + 1] = {};
  std::int64_t total = 0;
  // Both lists feed the same totals, and an entry is sorted by its own kind, not by the list it
  // came from.
  for (const char* list : {"enemies", "npc16"}) {
    const Value* enemies = member(battle, list);
    if (!enemies || !enemies->IsArray()) continue;
    for (const Value& enemy : enemies->GetArray()) {
      // The fallback -1 lies outside the counted range, so an enemy without a usable kind adds to
      // the total alone. Kinds 2, 2 and none give "3 (2 of kind 2)".
      const std::int64_t kind = integer(enemy, "kind", -1);
      if (kind >= 1 && kind <= kEnemyKinds) ++byKind[kind];
      ++total;
    }
  }
  out << "Enemies alive: " << (total == 0 ? std::string("none") : std::to_string(total));
  std::string kinds;
  for (int kind = 1; kind <= kEnemyKinds; ++kind) {
    if (byKind[kind] == 0) continue;
    if (!kinds.empty()) kinds += ", ";
    kinds += std::to_string(byKind[kind]) + " of kind " + std::to_string(kind);
  }
  if (!kinds.empty()) out << " (" << kinds << ")";
  out << ".\n";

  std::string panels;
  if (const Value* tags = member(battle, "panels"); tags && tags->IsArray()) {
    for (const Value& tag : tags->GetArray()) {
      // GetInt() may be called only on a value that is an int, so other entries are passed over.
      if (!tag.IsInt()) continue;
      if (!panels.empty()) panels += ", ";
      const char* name = panelName(tag.GetInt());
      panels += name ? std::string(name) : "tag " + std::to_string(tag.GetInt());
    }
  }
  if (!panels.empty()) out << "Panels open: " << panels << ".\n";
}

// The battle's course: what fell, what was earned and spent.
void describeStats(std::ostringstream& out, const Value& battle) {
  const Value* stats = member(battle, "stats");
  if (!stats) return;
  std::int64_t kills = 0;
  std::string kinds;
  if (const Value* byKind = member(*stats, "killsByKind"); byKind && byKind->IsArray()) {
    // Index 0 holds kind 1, hence the i + 1 below: [3, 0, 1] gives 4 enemies down, 3 of kind 1 and
    // 1 of kind 3. Entries past the last kind are ignored.
    for (rapidjson::SizeType i = 0; i < byKind->Size() && i < kEnemyKinds; ++i) {
      const Value& count = (*byKind)[i];
      if (!count.IsInt64() || count.GetInt64() <= 0) continue;
      kills += count.GetInt64();
      if (!kinds.empty()) kinds += ", ";
      kinds += std::to_string(count.GetInt64()) + " of kind " + std::to_string(i + 1);
    }
  }
  out << "This battle: " << counted(kills, "enemy", "enemies") << " down";
  if (!kinds.empty()) out << " (" << kinds << ")";
  out << ", " << integer(*stats, "npc16Collected") << " of kind 16 collected; "
      << integer(*stats, "coinsEarned") << " coins earned, "
      << counted(integer(*stats, "skillsUsed"), "skill", "skills") << " used, "
      << integer(*stats, "bloodSpent") << " blood spent on attacks, "
      << counted(integer(*stats, "strikesTaken"), "strike", "strikes") << " taken.\n";
}

// Outside a battle only the store tells what the player has.
void describeSavedProgress(std::ostringstream& out, const Value& state) {
  const Value* store = member(state, "store");
  // The coins entry stands for the whole of the saved progress: without it the line is left out,
  // and with it the other entries may be missing and show their fallbacks.
  if (!store || !member(*store, storedKeys::kCoinsNumber)) return;
  out << "Saved progress: " << integer(*store, storedKeys::kCoinsNumber) << " coins, blood "
      << integer(*store, storedKeys::kCurrentBlood) << ", mana "
      << integer(*store, storedKeys::kCurrentMana) << ", hero "
      << integer(*store, storedKeys::kHeroId, 1) << ".\n";
}

// "once", "twice", "5 times".
std::string times(std::int64_t count) {
  if (count == 1) return "once";
  if (count == 2) return "twice";
  return std::to_string(count) + " times";
}

void describeSounds(std::ostringstream& out, const Value& state) {
  const Value* sounds = member(state, "sounds");
  if (!sounds || !sounds->IsArray()) return;
  Tally music;
  Tally effects;
  Tally others;
  // Totals are kept beside the tallies, since a Tally knows the count of each name but not their
  // sum.
  std::int64_t musicStarts = 0;
  std::int64_t musicStops = 0;
  std::int64_t effectCount = 0;
  for (const Value& call : sounds->GetArray()) {
    const std::string kind = text(call, "call");
    if (kind == "music") {
      ++musicStarts;
      // The suffix becomes part of the tallied name, so one file started both looping and once is
      // listed as two entries.
      music.add(text(call, "file") + (flag(call, "loop", false) ? " looping" : ""));
    } else if (kind == "stopMusic") {
      ++musicStops;
    } else if (kind == "effect") {
      ++effectCount;
      effects.add(text(call, "file"));
    } else {
      // Takes any other call, including an entry with no readable name, which is tallied as an
      // empty one.
      others.add(kind);
    }
  }
  // Handled before the parts are joined. Past this point each entry has raised one of the counts
  // or tallies, so `parts` cannot end up empty.
  if (sounds->Empty()) {
    out << "Sounds: none.\n";
    return;
  }
  std::string parts;
  // Puts "; " before each piece but the first, so groups that did not occur leave no stray
  // separator.
  const auto part = [&parts](const std::string& piece) {
    parts += (parts.empty() ? "" : "; ") + piece;
  };
  if (musicStarts > 0) part("music started " + times(musicStarts) + " (" + music.str() + ")");
  if (musicStops > 0) part("music stopped " + times(musicStops));
  if (effectCount > 0) part(counted(effectCount, "effect", "effects") + " (" + effects.str() + ")");
  if (!others.empty()) part("also " + others.str());
  out << "Sounds: " << parts << ".\n";
}

void describeHostCalls(std::ostringstream& out, const Value& state) {
  const Value* calls = member(state, "hostCalls");
  if (!calls || !calls->IsArray()) return;
  Tally ops;
  for (const Value& call : calls->GetArray()) ops.add(text(call, "op"));
  out << "Host calls: ";
  if (ops.empty()) {
    out << "none.\n";
  } else {
    // The size counts every call, while the list in brackets names each operation once with its
    // own count.
    out << calls->Size() << " (" << ops.str() << ").\n";
  }
}

}  // namespace

std::string describeRun(std::string_view stateJson) {
  rapidjson::Document state;
  // The length is passed because a string_view need not end in a null character.
  state.Parse(stateJson.data(), stateJson.size());
  // Returning here lets everything below rely on `state` being an object.
  if (state.HasParseError() || !state.IsObject()) return "The game's state cannot be read.\n";

  std::ostringstream out;
  out << "After " << fixed(number(state, "time"), 2) << " s of virtual time ("
      << counted(integer(state, "frame"), "frame", "frames") << ").\n";
  describeScene(out, state);
  // The member's presence alone decides, whatever its type: a battle that is not an object still
  // takes this branch and reports no enemies.
  if (const Value* battle = member(state, "battle")) {
    describeHero(out, *battle);
    describeMeters(out, *battle);
    describeEnemies(out, *battle);
    describeStats(out, *battle);
  } else {
    describeSavedProgress(out, state);
  }
  describeSounds(out, state);
  describeHostCalls(out, state);
  return out.str();
}

}  // namespace runner
