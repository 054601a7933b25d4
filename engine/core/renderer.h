#pragma once

namespace engine {

class Scene;

/// Turns the running scene into pixels, once per frame (the last step of the
/// director's frame, also while the game loop is paused). A renderer usually
/// fills a DrawList with `scene.visit(list, AffineTransform::identity())` and
/// draws its commands in order. The director holds the renderer it is given.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(Scene& scene) = 0;
};

}  // namespace engine
