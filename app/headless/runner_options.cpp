/*
 * Turns the command line's arguments into a RunnerOptions, or into an error for the first problem
 * met. One pass goes from left to right, with each option taking the values that follow it. Given
 * again, --set and --host-missing add to their lists, while a later value of another option
 * replaces the earlier one. What depends on the whole line, the limits on --replay, is checked
 * after the loop, so the order of the options does not matter there.
 */
#include "app/headless/runner_options.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/number_text.h"

namespace runner {
namespace {

engine::Error optionError(const std::string& option, const std::string& what) {
  return engine::Error{"option " + option + ": " + what};
}

// "a,b" gives {"a", "b"}; an empty piece ("a,", ",b", "a,,b") stays in, as "".
std::vector<std::string> splitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
    names.push_back(list.substr(start, comma - start));
  // The rest after the last comma is added outside the loop, so a list without commas gives one
  // name and the result is never empty.
  names.push_back(list.substr(start));
  return names;
}

engine::Result<StorePreset> parsePreset(const std::string& text) {
  const std::size_t equals = text.find('=');
  // The first equals sign splits the text, and a key must stand before it: "=5" fails here.
  // "a=b=c" passes with the key a, but its value "b=c" is refused below.
  if (equals == std::string::npos || equals == 0)
    return optionError("--set", "'" + text + "' is not KEY=VALUE");
  // The false only fills the value until the text after the equals sign has been read.
  StorePreset preset{text.substr(0, equals), false};
  if (!engine::isValidSettingsKey(preset.key))
    return optionError("--set", "'" + preset.key + "' is not a valid key");
  const std::string value = text.substr(equals + 1);
  // The spelling decides the stored type: "true" becomes a bool, whereas "1" becomes a 32-bit
  // integer and not a bool.
  if (value == "true" || value == "false") {
    preset.value = value == "true";
  } else if (const std::optional<std::int32_t> number = cli::parseNumber<std::int32_t>(value)) {
    preset.value = *number;
  } else {
    return optionError("--set", "'" + value + "' is neither a 32-bit integer nor true or false");
  }
  return preset;
}

}  // namespace

// Both ends of the range are allowed, so 0 is valid. Infinity and NaN are refused along with text
// that is no number. A caller that needs a higher minimum tests for it itself.
std::optional<double> parseSeconds(const std::string& text) {
  const std::optional<double> value = cli::parseNumber<double>(text);
  if (!value || !std::isfinite(*value) || *value < 0.0 || *value > kMaxRunSeconds)
    return std::nullopt;
  return value;
}

engine::Result<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args) {
  RunnerOptions options;
  // These two record that the option was present, because a seed or music setting equal to the
  // default could not be told from one never given. The --replay check needs to know.
  bool seedGiven = false;
  bool musicGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Every option but the flags and --screenshot-every takes one value.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      // Moves the loop's own index on, so that the value is not read as an option next. It is
      // taken whatever it looks like: after "--store --seed" the store file is "--seed".
      return args[++i];
    };
    if (option == "--host-null-instance") {
      options.hostNullInstance = true;
      continue;
    }
    if (option == "--summary") {
      options.summary = true;
      continue;
    }
    if (option == "--screenshot-every") {
      // The one option with two values: SECONDS DIR.
      const std::optional<std::string> seconds = value();
      // A separate statement after the one for the seconds, since each call takes the next
      // argument and the order decides which is which.
      const std::optional<std::string> folder = value();
      if (!seconds || !folder || seconds->empty() || folder->empty())
        return optionError(option, "needs SECONDS and a folder");
      const std::optional<double> every = parseSeconds(*seconds);
      if (!every || *every < kMinShotIntervalSeconds)
        return optionError(option,
                           "'" + *seconds + "' is not a number of seconds from 0.01 to 86400");
      options.screenshotEverySeconds = *every;
      options.screenshotFolder = *folder;
      continue;
    }
    // Names are checked before a value is taken, so a misspelt option at the end is reported as
    // unknown and not as lacking a value. A new option with a value needs both an entry here and a
    // branch below; with the entry alone it would be parsed as --set.
    if (option != "--assets" && option != "--store" && option != "--seed" && option != "--script" &&
        option != "--seconds" && option != "--dump" && option != "--music" &&
        option != "--host-missing" && option != "--set" && option != "--replay") {
      return engine::Error{"unknown option '" + option + "'"};
    }
    const std::optional<std::string> text = value();
    if (!text || text->empty()) return optionError(option, "needs a value");
    if (option == "--assets") {
      options.assetDir = *text;
    } else if (option == "--store") {
      options.storeFile = *text;
    } else if (option == "--seed") {
      seedGiven = true;
      const std::optional<long> seed = cli::parseNumber<long>(*text);
      if (!seed) return optionError(option, "'" + *text + "' is not an integer");
      options.seed = *seed;
    } else if (option == "--script") {
      options.scriptFile = *text;
    } else if (option == "--seconds") {
      // Stays empty unless the option was given and valid, so the --replay check can test it
      // without a separate flag.
      options.seconds = parseSeconds(*text);
      if (!options.seconds)
        return optionError(option, "'" + *text + "' is not a number of seconds from 0 to 86400");
    } else if (option == "--dump") {
      options.dumpFile = *text;
    } else if (option == "--replay") {
      options.replayFile = *text;
    } else if (option == "--music") {
      musicGiven = true;
      if (*text != "on" && *text != "off") return optionError(option, "must be on or off");
      options.music = *text == "on";
    } else if (option == "--host-missing") {
      for (const std::string& name : splitNames(*text)) {
        // One empty piece refuses the whole command line: "a,,b" is an error, not a and b.
        if (name.empty()) return optionError(option, "an empty operation name");
        options.hostMissing.push_back(name);
      }
    } else {
      // Only --set can get here, because the list above has turned away all other names.
      engine::Result<StorePreset> preset = parsePreset(*text);
      if (!preset) return engine::Error{preset.error()};
      options.presets.push_back(std::move(preset).value());
    }
  }
  // Runs after all arguments are read, so "--seed 5 --replay f" and "--replay f --seed 5" are
  // refused alike.
  if (!options.replayFile.empty()) {
    // A replay brings its own seed, store, host and script: the run it plays
    // back decided them.
    const bool alone = options.storeFile.empty() && options.scriptFile.empty() &&
                       !options.seconds && options.presets.empty() && options.hostMissing.empty() &&
                       !options.hostNullInstance && !seedGiven && !musicGiven;
    if (!alone)
      return optionError("--replay",
                         "takes only --assets, --dump, --screenshot-every and --summary beside it "
                         "(the replay brings its seed, store, host and input)");
  }
  return options;
}

}  // namespace runner
