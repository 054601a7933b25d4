/*
 * Turns one line of a headless script into a ScriptCommand, or into an error that shows the form
 * the command takes. The line loses its comment, is split into words, and the first word picks a
 * branch that checks the number of arguments before it reads them and fills just the fields its
 * kind uses. Nothing is run here and no state is kept between lines, so lines can be parsed in any
 * order.
 */
#include "app/headless/script_command.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "app/headless/runner_options.h"
#include "app/number_text.h"

namespace runner {
namespace {

using Kind = ScriptCommand::Kind;

// Splits at white space, with runs of blanks counting as one gap. There is no quoting, so a file
// or node name with a space in it becomes two arguments.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> result;
  std::istringstream stream{std::string(line)};
  std::string word;
  while (stream >> word) result.push_back(word);
  return result;
}

// The finite check keeps infinity and NaN out of touch positions and joystick angles. There is no
// range check: a point off the screen or an angle of 720 passes.
std::optional<float> parseCoordinate(const std::string& text) {
  const std::optional<float> value = cli::parseNumber<float>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// For "tap" with "[TAG/]NAME" the message reads: 'tap' takes: tap [TAG/]NAME.
engine::Error usage(const std::string& command, const std::string& form) {
  return engine::Error{"'" + command + "' takes: " + command + " " + form};
}

}  // namespace

engine::Result<std::optional<ScriptCommand>> parseScriptLine(std::string_view line) {
  // Cutting comes before splitting, so "tap a#b" is read as "tap a": no argument can contain a
  // "#".
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
    line = line.substr(0, hash);
  const std::vector<std::string> w = words(line);
  // Success with an empty optional, which the caller must tell apart from an error.
  if (w.empty()) return std::optional<ScriptCommand>();
  const std::string& verb = w[0];
  // The verb is not counted, so the arguments are w[1] to w[argc], and argc has to be checked
  // before any of them is read.
  const std::size_t argc = w.size() - 1;
  ScriptCommand command;

  if (verb == "wait") {
    command.kind = Kind::Wait;
    // A wrong number of arguments and an unreadable duration both end as nullopt, so one message
    // serves for both.
    const std::optional<double> seconds = argc == 1 ? parseSeconds(w[1]) : std::nullopt;
    if (!seconds) return usage(verb, "SECONDS (0 to 86400)");
    command.seconds = *seconds;
  } else if (verb == "wait-for-scene") {
    command.kind = Kind::WaitForScene;
    // The count is tested first: on a bare "wait-for-scene" the short circuit keeps w[1] from
    // being read past the end.
    if (argc < 1 || argc > 2 || (w[1] != "title" && w[1] != "loading" && w[1] != "battle"))
      return usage(verb, "title|loading|battle [MAX_SECONDS]");
    command.scene = w[1];
    command.seconds = kDefaultSceneWaitSeconds;
    if (argc == 2) {
      const std::optional<double> seconds = parseSeconds(w[2]);
      if (!seconds) return usage(verb, "title|loading|battle [MAX_SECONDS (0 to 86400)]");
      command.seconds = *seconds;
    }
  } else if (verb == "tap") {
    command.kind = Kind::Tap;
    if (argc != 1) return usage(verb, "[TAG/]NAME");
    const std::string& target = w[1];
    // The first slash divides tag from name: "7/a/b" gives tag 7 and name "a/b", while "7/" is
    // refused below for its empty name. Without a slash the tag stays unset and the whole word is
    // the name.
    const std::size_t slash = target.find('/');
    command.name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (slash != std::string::npos) {
      command.tag = cli::parseNumber<int>(target.substr(0, slash));
      if (!command.tag) return usage(verb, "[TAG/]NAME with an integer TAG");
    }
    if (command.name.empty()) return usage(verb, "[TAG/]NAME with a non-empty NAME");
  } else if (verb == "tap-tag") {
    command.kind = Kind::TapTag;
    command.tag = argc == 1 ? cli::parseNumber<int>(w[1]) : std::nullopt;
    if (!command.tag) return usage(verb, "TAG (an integer)");
  } else if (verb == "touch") {
    command.kind = Kind::Touch;
    if (argc != 4) return usage(verb, "down|move|up|cancel ID X Y");
    if (w[1] == "down") {
      command.phase = ScriptCommand::TouchPhase::Down;
    } else if (w[1] == "move") {
      command.phase = ScriptCommand::TouchPhase::Move;
    } else if (w[1] == "up") {
      command.phase = ScriptCommand::TouchPhase::Up;
    } else if (w[1] == "cancel") {
      command.phase = ScriptCommand::TouchPhase::Cancel;
    } else {
      return usage(verb, "down|move|up|cancel ID X Y");
    }
    // All three are parsed before the check, so one message covers whichever is wrong.
    const std::optional<int> id = cli::parseNumber<int>(w[2]);
    const std::optional<float> x = parseCoordinate(w[3]);
    const std::optional<float> y = parseCoordinate(w[4]);
    if (!id || !x || !y)
      return usage(verb, "down|move|up|cancel ID X Y (an integer ID, numbers X Y)");
    command.touchId = *id;
    command.x = *x;
    command.y = *y;
  } else if (verb == "joystick") {
    command.kind = Kind::Joystick;
    const std::optional<float> angle = argc == 2 ? parseCoordinate(w[1]) : std::nullopt;
    const std::optional<double> seconds = argc == 2 ? parseSeconds(w[2]) : std::nullopt;
    if (!angle || !seconds) return usage(verb, "ANGLE SECONDS (degrees, 0 to 86400 seconds)");
    command.angle = *angle;
    command.seconds = *seconds;
  } else if (verb == "key") {
    command.kind = Kind::Key;
    if (argc == 1 && w[1] == "back") {
      command.key = engine::KeyCode::Back;
    } else if (argc == 1 && w[1] == "backspace") {
      command.key = engine::KeyCode::Backspace;
    } else if (argc == 1 && w[1] == "return") {
      command.key = engine::KeyCode::Enter;
    } else {
      return usage(verb, "back|backspace|return");
    }
  } else if (verb == "credit") {
    command.kind = Kind::Credit;
    const std::optional<std::int32_t> amount =
        argc == 1 ? cli::parseNumber<std::int32_t>(w[1]) : std::nullopt;
    // Zero and negative amounts pass; a number outside the 32-bit range does not.
    if (!amount) return usage(verb, "AMOUNT (a signed 32-bit integer)");
    command.amount = *amount;
  } else if (verb == "background" || verb == "foreground") {
    command.kind = verb == "background" ? Kind::Background : Kind::Foreground;
    if (argc != 0) return usage(verb, "(no arguments)");
  } else if (verb == "dump" || verb == "screenshot") {
    command.kind = verb == "dump" ? Kind::Dump : Kind::Screenshot;
    if (argc != 1) return usage(verb, "FILE");
    command.file = w[1];
  } else {
    // Verbs are compared exactly, so "Wait" with a capital ends up here.
    return engine::Error{"unknown command '" + verb + "'"};
  }
  return std::optional<ScriptCommand>(std::move(command));
}

}  // namespace runner
