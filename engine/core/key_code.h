#pragma once

namespace engine {

/// The engine's own key codes: small integers, the same on every platform.
/// A host maps its keys onto these; keys it cannot map are not reported.
/// Back is the device Back key and, on a desktop, Escape.
enum class KeyCode : int {
  None = 0,
  Back = 6,  ///< device Back key; Escape on a desktop
  Backspace = 7,
  Tab = 8,
  Enter = 10,  ///< Return or Enter
  Space = 20,
  ArrowLeft = 21,
  ArrowRight = 22,
  ArrowUp = 23,
  ArrowDown = 24,
  Digit0 = 30,  ///< Digit0 … Digit9 are 30 … 39
  Digit9 = 39,
  A = 40,  ///< A … Z are 40 … 65, see keyCodeForLetter
  Z = 65,
};

/// The code of a letter key, 'a'..'z' or 'A'..'Z'; None for anything else.
constexpr KeyCode keyCodeForLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') return static_cast<KeyCode>(40 + (letter - 'a'));
  if (letter >= 'A' && letter <= 'Z') return static_cast<KeyCode>(40 + (letter - 'A'));
  return KeyCode::None;
}

/// The code of a digit key, '0'..'9'; None for anything else.
constexpr KeyCode keyCodeForDigit(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<KeyCode>(30 + (digit - '0'));
  return KeyCode::None;
}

}  // namespace engine
