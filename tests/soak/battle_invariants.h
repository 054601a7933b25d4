#pragma once

#include <string>
#include <vector>

class HelloWorld;

namespace soak {

/// What must hold between any two frames of a battle, whatever the player
/// did. Each fault found is one line naming what is wrong; empty when all
/// holds:
/// - each live enemy is in exactly one list (kinds 1 … 15 in `enemyVect`,
///   kind 16 in `npc16Vect`), once, and on the map;
/// - `enemyCounts` equals the live enemies of each kind and stays within the
///   map's limit;
/// - `currentMana` is within 0 … `maxMana`;
/// - the store holds the `Player` record's value for every key the game
///   writes at once (blood, mana, coins in their stored form, the hero);
/// - every node on the map is one that something will remove: the hero and
///   its bars, a live enemy and its bar, or a node with an action running
///   (a dying enemy, a coin in flight, a bullet).
std::vector<std::string> battleInvariantFaults(const HelloWorld& battle);

}  // namespace soak
