#include "engine/core/draw_batches.h"

#include <algorithm>

namespace engine {

void DrawBatches::Bounds::add(const Bounds& other) {
  minX = std::min(minX, other.minX);
  minY = std::min(minY, other.minY);
  maxX = std::max(maxX, other.maxX);
  maxY = std::max(maxY, other.maxY);
}

DrawBatches::Bounds DrawBatches::boundsOf(const DrawCommand& command) {
  Bounds bounds{command.vertices.front().x, command.vertices.front().y, command.vertices.front().x,
                command.vertices.front().y};
  for (const DrawVertex& v : command.vertices) {
    bounds.minX = std::min(bounds.minX, v.x);
    bounds.minY = std::min(bounds.minY, v.y);
    bounds.maxX = std::max(bounds.maxX, v.x);
    bounds.maxY = std::max(bounds.maxY, v.y);
  }
  return bounds;
}

void DrawBatches::build(const DrawList& list, float margin) {
  for (std::size_t i = 0; i < used_; ++i) batches_[i].commands.clear();
  used_ = 0;
  const auto commands = list.commands();
  for (std::size_t index = 0; index < commands.size(); ++index) {
    const DrawCommand& command = commands[index];
    if (command.vertices.empty()) continue;
    const Bounds bounds = boundsOf(command);
    // The latest batch of this texture, if nothing after it comes near.
    std::size_t joined = used_;
    const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    for (std::size_t b = used_; b > stop; --b) {
      if (batches_[b - 1].texture == command.texture) {
        joined = b - 1;
        break;
      }
      if (bounds_[b - 1].overlaps(bounds, margin)) break;
    }
    if (joined == used_) {
      if (used_ == batches_.size()) {
        batches_.emplace_back();
        bounds_.push_back(bounds);
      }
      batches_[used_].texture = command.texture;
      bounds_[used_] = bounds;
      ++used_;
    } else {
      bounds_[joined].add(bounds);
    }
    batches_[joined].commands.push_back(index);
  }
}

}  // namespace engine
