/*
 * Maps each source and finger that is down to an identifier below kMaxTouches. The map alone says
 * what is taken, so begin() drops the pair's old entry before it looks for a free number.
 */
#include "app/sdl/touch_id_table.h"

#include <algorithm>

namespace desktop {

bool TouchIdTable::isTaken(int id) const {
  return std::any_of(ids_.begin(), ids_.end(),
                     [id](const auto& entry) { return entry.second == id; });
}

std::optional<int> TouchIdTable::begin(TouchSource source, std::int64_t finger,
                                       std::optional<int> preferred, int minimum) {
  // A source that goes down twice without coming up (a lost release event)
  // starts over rather than holding two identifiers.
  end(source, finger);
  std::optional<int> chosen;
  // The preferred identifier is checked for range and for being free; minimum does not bind it.
  if (preferred && *preferred >= 0 && *preferred < kMaxTouches && !isTaken(*preferred)) {
    chosen = preferred;
  } else {
    // With 0 and 2 taken and a minimum of 0 this picks 1; a minimum of 32 finds nothing, and
    // nothing is stored.
    for (int id = std::max(minimum, 0); id < kMaxTouches && !chosen; ++id) {
      if (!isTaken(id)) chosen = id;
    }
  }
  if (chosen) ids_[{source, finger}] = *chosen;
  return chosen;
}

std::optional<int> TouchIdTable::find(TouchSource source, std::int64_t finger) const {
  const auto found = ids_.find({source, finger});
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

std::optional<int> TouchIdTable::end(TouchSource source, std::int64_t finger) {
  const auto found = ids_.find({source, finger});
  if (found == ids_.end()) return std::nullopt;
  const int id = found->second;
  ids_.erase(found);
  return id;
}

}  // namespace desktop
