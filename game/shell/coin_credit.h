#pragma once

#include <cstdint>

/// The host's credit of `amount` purchased coins (its getPoint), on the main
/// thread. With a live battle scene: the amount, widened with its sign, is
/// added to the record's coins, the HUD's counter shows the new count and the
/// count is stored and flushed; an open map or upgrade panel shows it too. With no battle scene
/// (the title, the loading screen after a map change) the amount is added to the stored count and
/// flushed, so that no purchased coin is lost and the next battle shows it.
void creditCoins(std::int32_t amount);
