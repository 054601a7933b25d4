#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "game/actors/enemy_wander.h"

/// A source of random draws that hands out the given values in order and
/// fails the test if more are asked for, so a test states exactly which
/// draws an operation makes.
inline RandomDraw scriptedDraws(std::vector<long> values,
                                std::shared_ptr<std::size_t> used = nullptr) {
  if (!used) used = std::make_shared<std::size_t>(0);
  return [values = std::move(values), used]() -> long {
    if (*used >= values.size()) {
      ADD_FAILURE() << "more draws than scripted (" << values.size() << ")";
      return 0;
    }
    return values[(*used)++];
  };
}
