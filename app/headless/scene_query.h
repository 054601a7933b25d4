#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/vec2.h"

namespace engine {
class Node;
}

class GLoad;
class HelloWorld;
class MainScene;

namespace runner {

/// Which of the game's scenes runs: "title", "loading", "battle", or "" for
/// none of them.
std::string runningSceneName();

/// The game's layer of that kind in the running scene, or null. Non-owning.
MainScene* runningTitle();
GLoad* runningLoading();
HelloWorld* runningBattle();

/// The front-most visible node under `root` (itself included) named `name`,
/// or null: of the matches, the one drawn last. A node counts as visible when
/// it and everything above it up to `root` is. Non-owning.
engine::Node* findFrontMostByName(engine::Node* root, std::string_view name);
/// The same for a tag.
engine::Node* findFrontMostByTag(engine::Node* root, int tag);

/// The centre of `node`'s content rectangle in world space (design points).
engine::Vec2 worldCentreOf(const engine::Node& node);

}  // namespace runner
