#pragma once

// Copies of the built asset tree that a test damages: the copy shares the
// built files through hard links, so a changed file is always replaced by a
// new one, never written in place (which would damage the built tree too).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

/// Copies the tree at `from` to `to` (made), every file a hard link.
inline void copyTreeAsLinks(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy(
      from, to,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links);
}

/// Puts a new file with `bytes` in the place of `path`.
inline void replaceFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary) << bytes;
}

/// Replaces the first `from` in the file at `path` by `to`; fails the test
/// when `from` is not there.
inline void replaceText(const std::filesystem::path& path, const std::string& from,
                        const std::string& to) {
  std::string text = readFile(path.string());
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << path;
  text.replace(at, from.size(), to);
  replaceFile(path, text);
}
