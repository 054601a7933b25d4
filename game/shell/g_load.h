#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/core/layer.h"

namespace engine {
class Animate;
class Scene;
class Sprite;
class Texture2D;
}  // namespace engine

/// The loading screen between the title (or the map panel) and the battle.
/// It purges what the previous scene left in the caches, shows a looping
/// loading animation, loads the chosen map's twelve atlases one after another
/// without blocking the frame loop (one ".pvr.ccz" in flight at a time, its
/// ".plist" registered when it completes), and then opens a new battle scene.
///
/// Ticks come every 0.3 s; each completed load lets the next tick start the
/// next one, so twelve atlases open the battle on the 13th tick, about 3.9 s
/// after the layer entered the stage. A stored "mapNumber" outside 1 to 3
/// gives an empty list: the first tick opens the battle with nothing loaded.
class GLoad : public engine::Layer {
 public:
  /// A new scene holding one loading layer.
  static engine::RefPtr<engine::Scene> createScene();
  /// The loading layer, or null when the base layer cannot be initialised.
  static engine::RefPtr<GLoad> create();

  bool init() override;
  /// Schedules loadUpdate every 0.3 s, the first call 0.3 s from now.
  void onEnter() override;

  /// Fills resourceList and resourceCount for the stored map.
  void initData();
  /// The 0.3 s tick; the elapsed time is not used. Starts the next load, or
  /// opens the battle when every entry is registered.
  void loadUpdate(float dt);
  /// Completion of one asynchronous load (on the main thread): registers the
  /// entry's frame list with `texture` (null when the load failed) and lets
  /// the next tick go on.
  void loadResource(engine::Texture2D* texture);
  /// Empties the animation cache, then drops the textures and the sprite
  /// frames that nothing else holds (textures first, so a texture that only a
  /// cached frame holds survives).
  void removeResource();
  /// A one-pass animation of the cached frames "<prefix><i>.png", i = 1 to
  /// count, 0.1 s each.
  static engine::RefPtr<engine::Animate> getAnimate(const char* prefix, int count);

  /// The loading picture, a child of this layer. Non-owning.
  engine::Sprite* loadingSprite = nullptr;
  /// Entries of resourceList whose atlas is registered.
  std::int32_t loadedCount = 0;
  /// Entries to load.
  std::int32_t resourceCount = 0;
  /// True when no asynchronous load is in flight.
  bool canLoadNext = true;
  /// Base paths of the atlases, without extension, in load order.
  std::vector<std::string> resourceList;
  /// Every file asked of the caches so far, in order ("<entry>.pvr.ccz" when
  /// its load starts, "<entry>.plist" when it completes): what a run's state
  /// shows of the loading order.
  std::vector<std::string> requestedFiles;
};
