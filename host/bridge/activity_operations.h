#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

/// One operation of the host activity as the game knows it.
struct ActivityOperation {
  std::string_view name;
  bool isStatic = false;
  std::string_view descriptor;
  int purchase = 0;  ///< 1 to 13 for `pay1` ... `pay13`, else 0
};

/// Every operation the activity offers the game. Hosts without a Java class
/// behind them (the desktop host, the test host) resolve against this table,
/// so that a wrong name or descriptor fails there just as it would on the phone.
inline constexpr std::array<ActivityOperation, 17> kActivityOperations{{
    {"getInstance", true, "()Ljava/lang/Object;", 0},
    {"isMusicPlay", true, "()Z", 0},
    {"exitGame1", false, "()V", 0},
    {"exitGame2", false, "()V", 0},
    {"pay1", false, "()V", 1},
    {"pay2", false, "()V", 2},
    {"pay3", false, "()V", 3},
    {"pay4", false, "()V", 4},
    {"pay5", false, "()V", 5},
    {"pay6", false, "()V", 6},
    {"pay7", false, "()V", 7},
    {"pay8", false, "()V", 8},
    {"pay9", false, "()V", 9},
    {"pay10", false, "()V", 10},
    {"pay11", false, "()V", 11},
    {"pay12", false, "()V", 12},
    {"pay13", false, "()V", 13},
}};

/// Coins of the coin shop's thirteen packs, credited by pay1 ... pay13 in
/// that order: what the shop's captions offer (assets/ui/goumai), so that a
/// purchase gives what its button says.
inline constexpr std::array<std::int32_t, 13> kCoinPackCoins{
    100, 300, 500, 800, 1200, 2000, 3000, 4500, 6000, 8000, 10000, 15000, 20000};

/// Index in kActivityOperations of the operation with this name, kind and
/// descriptor; nullopt when there is none.
constexpr std::optional<std::size_t> findActivityOperation(std::string_view name, bool isStatic,
                                                           std::string_view descriptor) {
  for (std::size_t i = 0; i < kActivityOperations.size(); ++i) {
    const ActivityOperation& op = kActivityOperations[i];
    if (op.name == name && op.isStatic == isStatic && op.descriptor == descriptor) return i;
  }
  return std::nullopt;
}

}  // namespace host
