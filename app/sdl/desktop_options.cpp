/*
 * Reads command-line words from left to right into DesktopOptions and keeps the usage text for
 * them. Options that stand alone are settled first, then unknown names are refused, and only then
 * is the following word taken as the value. The first error ends the reading, with whatever was
 * stored before it left in `options`; when an option is repeated, the later value replaces the
 * earlier one.
 */
#include "app/sdl/desktop_options.h"

#include <cmath>
#include <optional>

#include "app/number_text.h"

namespace desktop {
namespace {

// The error texts in parseDesktopOptions spell these limits out as digits, so a change here has to
// be made there too.
constexpr double kMaxSeconds = 86400.0;
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

engine::Error optionError(const std::string& option, const std::string& what) {
  return engine::Error{"option " + option + ": " + what};
}

}  // namespace

// Written by hand beside the parser: a new option needs its line here as well as its branch in
// parseDesktopOptions.
const char* const kDesktopUsage =
    "  --assets DIR       the asset tree\n"
    "  --store FILE       the settings store (default: the user's data folder)\n"
    "  --seed N           seed of the random choices (default: from the clock)\n"
    "  --window WxH       window size at start (default 960x540)\n"
    "  --mute             no sound\n"
    "  --music on|off     what the host answers when asked for music (default on)\n"
    "  --seconds S        leave after S seconds of real time\n"
    "  --screenshot FILE  write the last frame there as a PNG\n"
    "  --record FILE      write a replay of the run there (F3 records one too)\n"
    "  --dump FILE        write the state at exit there, as the headless runner does\n"
    "  --autoplay         the automatic player plays from launch (F2 takes over)\n";

engine::Status parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--mute") {
      options.sound = false;
      continue;
    }
    if (option == "--autoplay") {
      options.autoplay = true;
      continue;
    }
    // Each option that takes a value must be in this list and have a branch below, because the
    // final else treats whatever is left as --window.
    if (option != "--assets" && option != "--store" && option != "--seed" && option != "--window" &&
        option != "--music" && option != "--seconds" && option != "--screenshot" &&
        option != "--record" && option != "--dump") {
      return engine::Error{"unknown option '" + option + "'"};
    }
    if (i + 1 >= args.size()) return optionError(option, "needs a value");
    // The word is taken whatever it looks like, and the loop then steps past it: "--assets --mute"
    // names a folder "--mute" and leaves the sound on.
    const std::string& value = args[++i];

    if (option == "--assets") {
      options.assetDir = value;
    } else if (option == "--store") {
      if (value.empty()) return optionError(option, "needs a file");
      options.storeFile = value;
    } else if (option == "--screenshot") {
      if (value.empty()) return optionError(option, "needs a file");
      options.screenshotOnExit = value;
    } else if (option == "--record" || option == "--dump") {
      if (value.empty()) return optionError(option, "needs a file");
      (option == "--record" ? options.recordFile : options.dumpFile) = value;
    } else if (option == "--seed") {
      const auto seed = cli::parseNumber<long>(value);
      if (!seed) return optionError(option, "'" + value + "' is not an integer");
      options.seed = *seed;
    } else if (option == "--music") {
      if (value != "on" && value != "off") return optionError(option, "is on or off");
      options.hostMusic = value == "on";
    } else if (option == "--seconds") {
      const auto seconds = cli::parseNumber<double>(value);
      // The finite check is needed beside the range, since a NaN compares false with both bounds.
      // Both 0 and 86400 are accepted.
      if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0 || *seconds > kMaxSeconds) {
        return optionError(option, "'" + value + "' is not a number of seconds from 0 to 86400");
      }
      options.maxSeconds = *seconds;
    } else {  // --window
      // For "960x540" the x is at 3, which gives "960" and "540". Without an x both sides stay
      // empty and the check below refuses the value.
      const std::size_t x = value.find('x');
      const auto width =
          x == std::string::npos ? std::nullopt : cli::parseNumber<int>(value.substr(0, x));
      const auto height =
          x == std::string::npos ? std::nullopt : cli::parseNumber<int>(value.substr(x + 1));
      if (!width || !height || *width < kMinWindowSide || *height < kMinWindowSide ||
          *width > kMaxWindowSide || *height > kMaxWindowSide) {
        return optionError(option, "'" + value + "' is not WIDTHxHEIGHT, each 64 to 8192");
      }
      // Stored only after both sides have passed, so a bad height never leaves a new width behind.
      options.windowWidth = *width;
      options.windowHeight = *height;
    }
  }
  return engine::Done{};
}

}  // namespace desktop
