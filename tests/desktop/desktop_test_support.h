#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace desktop_test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "desktop-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  void write(const std::string& name, const std::string& bytes) const {
    const auto target = path_ / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::filesystem::path path_;
};

// A mono 16-bit PCM WAV file of a 440 Hz tone lasting `seconds`.
inline std::string toneWav(double seconds, int rateHz = 22050) {
  const auto samples = static_cast<std::uint32_t>(seconds * rateHz);
  std::string out;
  out.reserve(44 + std::size_t{samples} * 2);
  const auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  const auto rate = static_cast<std::uint32_t>(rateHz);
  out += "RIFF";
  put(36 + samples * 2, 4);
  out += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  out += "data";
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double value = 8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rateHz);
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
  }
  return out;
}

// Runs `action` and returns what it wrote on stderr.
template <class Action>
std::string stderrOf(Action&& action) {
  ::testing::internal::CaptureStderr();
  action();
  return ::testing::internal::GetCapturedStderr();
}

inline long lineCount(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

}  // namespace desktop_test
