#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/result.h"
#include "engine/core/key_code.h"

namespace runner {

/// One line of a headless script, parsed. Only `wait`, `wait-for-scene`,
/// `tap`, `tap-tag` and `joystick` let time pass; the others act between
/// frames (input and credits are then handled by the next frame).
struct ScriptCommand {
  enum class Kind {
    Wait,          ///< wait SECONDS
    WaitForScene,  ///< wait-for-scene title|loading|battle [MAX_SECONDS]
    Tap,           ///< tap [TAG/]NAME
    TapTag,        ///< tap-tag TAG
    Touch,         ///< touch down|move|up|cancel ID X Y
    Joystick,      ///< joystick ANGLE SECONDS
    Key,           ///< key back|backspace|return
    Credit,        ///< credit AMOUNT
    Background,    ///< background
    Foreground,    ///< foreground
    Dump,          ///< dump FILE
    Screenshot,    ///< screenshot FILE
  };
  enum class TouchPhase { Down, Move, Up, Cancel };

  Kind kind = Kind::Wait;
  double seconds = 0.0;                 ///< Wait, Joystick (hold), WaitForScene (most to wait)
  std::string scene;                    ///< WaitForScene: "title", "loading" or "battle"
  std::optional<int> tag;               ///< Tap (only inside that child), TapTag
  std::string name;                     ///< Tap: the widget or node name
  TouchPhase phase = TouchPhase::Down;  ///< Touch
  int touchId = 0;                      ///< Touch
  float x = 0.0f;                       ///< Touch: design points
  float y = 0.0f;                       ///< Touch: design points
  float angle = 0.0f;                   ///< Joystick: degrees counter-clockwise from +x
  engine::KeyCode key = engine::KeyCode::None;  ///< Key
  std::int32_t amount = 0;                      ///< Credit
  std::string file;                             ///< Dump, Screenshot
};

/// The longest wait-for-scene when the line gives none, in seconds.
inline constexpr double kDefaultSceneWaitSeconds = 30.0;

/// Parses one script line. A blank line or a comment (from "#" to the end of
/// the line) gives nullopt; a malformed line gives an error saying what is
/// wrong with it (without the line number, which the caller adds).
engine::Result<std::optional<ScriptCommand>> parseScriptLine(std::string_view line);

}  // namespace runner
