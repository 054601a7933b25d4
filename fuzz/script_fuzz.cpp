// Feeds arbitrary text to the headless runner's script reader, split into
// lines as the runner splits a script. Every line parses or is refused; what
// parses stays within the documented ranges, and the message about a refused
// line, as the runner shows it, is short and free of control bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "app/headless/script_command.h"
#include "engine/base/printable_text.h"

namespace {

// What the runner allows a message before it quotes it.
constexpr std::size_t kMessageBytes = 400;

void checkCommand(const runner::ScriptCommand& command) {
  if (!(command.seconds >= 0.0 && command.seconds <= 86400.0)) __builtin_trap();
  if (!std::isfinite(command.x) || !std::isfinite(command.y) || !std::isfinite(command.angle))
    __builtin_trap();
  using Kind = runner::ScriptCommand::Kind;
  if ((command.kind == Kind::Dump || command.kind == Kind::Screenshot) && command.file.empty())
    __builtin_trap();
  if (command.kind == Kind::Tap && command.name.empty()) __builtin_trap();
}

void checkMessage(const std::string& error) {
  const std::string shown = engine::printableText(error, kMessageBytes);
  // Every byte quoted takes four; the note of what was cut stays short.
  if (shown.size() > 4 * kMessageBytes + 64) __builtin_trap();
  for (const char byte : shown) {
    const auto b = static_cast<unsigned char>(byte);
    if (b < 0x20 || b == 0x7f) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream lines{std::string(reinterpret_cast<const char*>(data), size)};
  std::string line;
  while (std::getline(lines, line)) {
    const auto parsed = runner::parseScriptLine(line);
    if (!parsed) {
      checkMessage(parsed.error());
    } else if (parsed.value()) {
      checkCommand(*parsed.value());
    }
  }
  return 0;
}
