#pragma once

#include <optional>
#include <string_view>

namespace host {

/// What a host method returns, as far as the bridge can call it.
enum class ReturnKind {
  kVoid,     ///< "V"
  kBoolean,  ///< "Z"
  kObject,   ///< "L...;" or an array "[..."
};

/// The return kind of a method descriptor without arguments ("()V", "()Z",
/// "()Ljava/lang/Object;"), or nullopt for a malformed descriptor, one with
/// arguments or one with another return type: the bridge only calls
/// no-argument methods of these three kinds.
constexpr std::optional<ReturnKind> returnKindOf(std::string_view descriptor) {
  if (!descriptor.starts_with("()") || descriptor.size() < 3) return std::nullopt;
  const std::string_view result = descriptor.substr(2);
  if (result == "V") return ReturnKind::kVoid;
  if (result == "Z") return ReturnKind::kBoolean;
  if (result.front() == 'L') {
    // A class name: at least one character, ended by the one ';'.
    if (result.size() < 3 || result.find(';') != result.size() - 1) return std::nullopt;
    return ReturnKind::kObject;
  }
  if (result.front() == '[') {
    std::size_t i = 0;
    while (i < result.size() && result[i] == '[') ++i;
    if (i == result.size()) return std::nullopt;
    const std::string_view element = result.substr(i);
    if (element.size() == 1 &&
        std::string_view("ZBCSIJFD").find(element.front()) != std::string_view::npos)
      return ReturnKind::kObject;
    if (element.front() == 'L' && element.size() >= 3 && element.find(';') == element.size() - 1)
      return ReturnKind::kObject;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace host
