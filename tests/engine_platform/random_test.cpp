/*
 * Checks that one seed gives one sequence of lrand48 draws, that seeds 42 and 43 give different
 * ones, and that the seed seedFromTime returns replays the draws made after it.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<long> draws(int count) {
  std::vector<long> values;
  for (int i = 0; i < count; ++i) values.push_back(::lrand48());
  return values;
}

TEST(Random, ASeedRepeatsItsDraws) {
  engine::seedRandom(42);
  const auto first = draws(16);
  engine::seedRandom(43);
  EXPECT_NE(draws(16), first);
  engine::seedRandom(42);
  EXPECT_EQ(draws(16), first);

  const long seed = engine::seedFromTime();
  const auto timed = draws(16);
  engine::seedRandom(seed);
  EXPECT_EQ(draws(16), timed);
}

}  // namespace
