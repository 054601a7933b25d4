#include "engine/platform/random.h"

#include <cstdlib>

#include "engine/base/clock.h"

namespace engine {

void seedRandom(long seed) {
  ::srand48(seed);
}

long seedFromTime() {
  const WallTime now = RealClock().now();
  // srand48 keeps only the low 32 bits of the seed: counting in microseconds
  // puts the fast-changing part there, so two programs started in the same
  // second still get different seeds.
  const long seed = static_cast<long>(now.seconds * 1000000 + now.microseconds);
  seedRandom(seed);
  return seed;
}

}  // namespace engine
