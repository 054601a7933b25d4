#pragma once

#include <string>

namespace runner {

class HeadlessRunner;

/// The state of `runner`'s game as one JSON object, members present where
/// they exist (README lists them): time and frame, the scene, the loops, the
/// music flag, the store, every sound and (with the test host) every host
/// call so far, the loading screen (the running one, else the last that ran)
/// and the battle.
std::string buildStateJson(const HeadlessRunner& runner);

}  // namespace runner
