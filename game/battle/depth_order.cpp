/*
 * Clamping comes before the cast because converting an out-of-range float to int is undefined.
 */
#include "game/battle/depth_order.h"

#include <algorithm>

int depthForY(float y) {
  return static_cast<int>(-std::clamp(y, -1.0e9f, 1.0e9f));
}
