#pragma once

namespace engine {

/// Seeds the POSIX generator (srand48) behind the game's lrand48 draws, so
/// that a run with the same seed makes the same random choices.
void seedRandom(long seed);

/// Seeds the generator from the wall clock (seconds and microseconds) and
/// returns the seed used, so that a program can print it and a run can be
/// repeated with seedRandom.
long seedFromTime();

}  // namespace engine
