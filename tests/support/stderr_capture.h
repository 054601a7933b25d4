#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// What a test captures of stderr, shared by every test area.
namespace testing_support {

/// Runs `action` and returns what it wrote on stderr.
template <class Action>
std::string stderrOf(Action&& action) {
  ::testing::internal::CaptureStderr();
  action();
  return ::testing::internal::GetCapturedStderr();
}

/// Number of lines in `text`.
inline long lineCount(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

}  // namespace testing_support
