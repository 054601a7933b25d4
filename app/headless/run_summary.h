#pragma once

#include <string>
#include <string_view>

namespace runner {

/// A short account of a game in plain English, a few lines for a person who
/// ran a demo or a script: where the run stands (virtual time, frames, the
/// scene and its loops), the hero (kind, grade, what it does, where it
/// stands on the field), coins, blood and mana, the enemies alive by kind,
/// open panels, the battle's course so far (kills, coins earned, skills,
/// blood spent, strikes taken), the sounds played and the calls into the host.
///
/// Reads the state as HeadlessRunner::stateJson() gives it; members missing
/// from it are left out of the account, and text that is not a JSON object
/// gives a one-line account saying so.
std::string describeRun(std::string_view stateJson);

}  // namespace runner
