#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace desktop {

/// Where a touch comes from on the desktop.
enum class TouchSource {
  Mouse,          ///< the left mouse button
  Finger,         ///< a finger of a touch screen or pad (with its SDL finger id)
  KeyboardStick,  ///< the direction keys, acting on the joystick
  KeyboardTap,    ///< a key pressing an on-screen button
};

/// Hands out the small touch identifiers the game sees, one per source that
/// is down: the smallest free identifier (0 for the first finger or the
/// mouse), released identifiers reused, so that the game's "first finger is
/// 0" rule holds for whatever the player uses. Two sources never share an
/// identifier while both are down.
class TouchIdTable {
 public:
  /// Largest number of touches down at once; begin() refuses more.
  static constexpr int kMaxTouches = 32;

  /// Gives `source` (with `finger` telling fingers apart) an identifier: the
  /// smallest free one that is at least `minimum`, or `preferred` when that is
  /// free. An already-down source is ended first (so its identifier may be
  /// given again). Nullopt when every identifier is taken.
  std::optional<int> begin(TouchSource source, std::int64_t finger = 0,
                           std::optional<int> preferred = std::nullopt, int minimum = 0);
  /// The identifier of `source` while it is down.
  std::optional<int> find(TouchSource source, std::int64_t finger = 0) const;
  /// Releases the identifier of `source` and returns it (nullopt when it was not down).
  std::optional<int> end(TouchSource source, std::int64_t finger = 0);
  /// Whether identifier `id` is held by some source.
  bool isTaken(int id) const;
  /// Number of sources down.
  std::size_t size() const { return ids_.size(); }

 private:
  using Key = std::pair<TouchSource, std::int64_t>;
  std::map<Key, int> ids_;
};

}  // namespace desktop
