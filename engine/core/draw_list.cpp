#include "engine/core/draw_list.h"

#include <algorithm>
#include <cassert>

namespace engine {

std::vector<DrawVertex>& DrawList::batchFor(const Texture2D* texture) {
  if (used_ == 0 || commands_[used_ - 1].texture != texture) {
    if (used_ == commands_.size()) commands_.emplace_back();
    commands_[used_].texture = texture;
    ++used_;
  }
  return commands_[used_ - 1].vertices;
}

void DrawList::clear() {
  for (std::size_t i = 0; i < used_; ++i) commands_[i].vertices.clear();
  used_ = 0;
}

void DrawList::addTriangles(const Texture2D* texture, std::span<const DrawVertex> vertices) {
  assert(vertices.size() % 3 == 0 && "addTriangles: not a whole number of triangles");
  if (vertices.empty()) return;
  std::vector<DrawVertex>& batch = batchFor(texture);
  batch.insert(batch.end(), vertices.begin(), vertices.end() - vertices.size() % 3);
}

void DrawList::addQuad(const Texture2D* texture, const DrawVertex& bottomLeft,
                       const DrawVertex& bottomRight, const DrawVertex& topLeft,
                       const DrawVertex& topRight) {
  std::vector<DrawVertex>& batch = batchFor(texture);
  // Room for the six first, so that the appends below never reallocate.
  if (batch.capacity() - batch.size() < 6)
    batch.reserve(std::max(batch.size() * 2, batch.size() + 6));
  batch.push_back(bottomLeft);
  batch.push_back(bottomRight);
  batch.push_back(topLeft);
  batch.push_back(topLeft);
  batch.push_back(bottomRight);
  batch.push_back(topRight);
}

void DrawList::addQuad(const Texture2D* texture, const AffineTransform& nodeToWorld,
                       const Rect& local, const QuadUv& uv, Color4B color) {
  const auto corner = [&](float x, float y, const Vec2& texCoord) {
    const Vec2 p = nodeToWorld.apply({x, y});
    return DrawVertex{p.x, p.y, texCoord.x, texCoord.y, color.r, color.g, color.b, color.a};
  };
  addQuad(texture, corner(local.getMinX(), local.getMinY(), uv.bottomLeft),
          corner(local.getMaxX(), local.getMinY(), uv.bottomRight),
          corner(local.getMinX(), local.getMaxY(), uv.topLeft),
          corner(local.getMaxX(), local.getMaxY(), uv.topRight));
}

std::size_t DrawList::triangleCount() const {
  std::size_t total = 0;
  for (const DrawCommand& command : commands()) total += command.vertices.size() / 3;
  return total;
}

}  // namespace engine
