#pragma once

#include <cstdint>

class HelloWorld;

/// The host's credit of `amount` purchased coins (its getPoint), on the main
/// thread. With a live battle scene: the amount, widened with its sign, is
/// added to the record's coins, the HUD's counter shows the new count and the
/// count is stored and flushed; an open map or upgrade panel shows it too. With no battle scene
/// (the title, the loading screen after a map change) the amount is added to the stored count and
/// flushed, so that no purchased coin is lost and the next battle shows it.
void creditCoins(std::int32_t amount);

/// The credit of `value` coins that a killed enemy's drop brings when its
/// first coin arrives: the record takes the coins and their mana
/// (Player::collectCoins), every coin counter on screen shows the new count
/// (the HUD's, and the map or hero panel's where play runs on behind one),
/// the mana bar its share, the skill button lights up once mana is full, and
/// the battle's course counts the coins.
void creditKillCoins(HelloWorld& battle, int value);
