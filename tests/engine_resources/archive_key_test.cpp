/*
 * Checks how an archive key is parsed from text, which source wins when one is configured, and
 * that the process-wide current key starts out unset. The environment test changes a variable of
 * the test process itself and clears it again at the end. The last test needs a process of its
 * own, because a key once set would hide the unset state.
 */
#include "engine/resources/archive_key.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/stderr_capture.h"

namespace engine {
namespace {

using ::testing_support::stderrOf;

// The 0x prefix is optional and spaces around a comma are allowed, but a ninth hex digit, an empty
// word or a bare 0x refuses the whole text.
TEST(ArchiveKey, ParsesFourHexWords) {
  const struct {
    const char* text;
    std::optional<ArchiveKey> expected;
  } cases[] = {
      {"0x5a17c3e1,0x9b2d4f60,0x13e8a7c5,0x6f0b92d4",
       ArchiveKey{{0x5a17c3e1, 0x9b2d4f60, 0x13e8a7c5, 0x6f0b92d4}}},
      {"0X1, 2 ,0xABCDEF01 , ffffffff", ArchiveKey{{1, 2, 0xABCDEF01, 0xFFFFFFFF}}},
      {"0x1,0x2,0x3", std::nullopt},
      {"0x1,0x2,0x3,0x4,0x5", std::nullopt},
      {"0x1,0x2,0x3,0x123456789", std::nullopt},
      {"0x1,0x2,,0x4", std::nullopt},
      {"0x1,0x2,0x3,0xg", std::nullopt},
      {"0x1,0x2,0x3,0x", std::nullopt},
      {"0x1;0x2;0x3;0x4", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseArchiveKey(c.text), c.expected);
  }
}

TEST(ArchiveKey, EnvironmentOverridesTheBuildSettingWhenValid) {
  unsetenv("GAME_ARCHIVE_KEY");
  const ArchiveKey built = configuredArchiveKey();

  // This second call must see the new value, so the result cannot be cached from the first.
  setenv("GAME_ARCHIVE_KEY", "0x1,0x2,0x3,0x4", 1);
  EXPECT_EQ(configuredArchiveKey(), (ArchiveKey{{1, 2, 3, 4}}));

  setenv("GAME_ARCHIVE_KEY", "not a key", 1);
  ArchiveKey fallback;
  const std::string log = stderrOf([&] { fallback = configuredArchiveKey(); });
  EXPECT_EQ(fallback, built);
  EXPECT_NE(log.find("GAME_ARCHIVE_KEY"), std::string::npos) << log;
  unsetenv("GAME_ARCHIVE_KEY");
}

// Exits with 0 when the key starts unset and then holds what was set.
void checkUnsetThenSet() {
  // Read before the set below, which ends the unset state.
  const bool unsetAtFirst = !currentArchiveKey().has_value();
  setArchiveKey(0xA, 0xB, 0xC, 0xD);
  const bool heldAfterwards = currentArchiveKey() == ArchiveKey{{0xA, 0xB, 0xC, 0xD}};
  std::exit(unsetAtFirst && heldAfterwards ? 0 : 1);
}

TEST(ArchiveKeyDeathTest, IsUnsetUntilTheGameSetsIt) {
  // A fresh process, so that no earlier test has set the key yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(checkUnsetThenSet(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
