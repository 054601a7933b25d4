/*
 * Collects a frame's triangles into commands, starting a new one whenever the texture differs from
 * that of the command before. The adding methods reach their vertex storage through batchFor(),
 * and the rectangle overloads map their corners to world space, then pass them on to the addQuad()
 * that takes four vertices. Between frames clear() only resets used_ and empties the vertices, so
 * that the next frame fills the same storage again.
 */
#include "engine/core/draw_list.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>

namespace engine {
namespace {

// The vertices of `from`, each turned by `map` into another, as an iterator
// that a vector appends in one pass, each vertex written once.
template <class Map>
class MappedVertex {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = DrawVertex;
  using difference_type = std::ptrdiff_t;
  using pointer = const DrawVertex*;
  using reference = DrawVertex;

  MappedVertex(const DrawVertex* at, const Map* map) : at_(at), map_(map) {}
  DrawVertex operator*() const { return (*map_)(*at_); }
  MappedVertex& operator++() {
    ++at_;
    return *this;
  }
  MappedVertex operator++(int) {
    MappedVertex before = *this;
    ++at_;
    return before;
  }
  friend difference_type operator-(const MappedVertex& a, const MappedVertex& b) {
    return a.at_ - b.at_;
  }
  bool operator==(const MappedVertex& other) const { return at_ == other.at_; }

 private:
  const DrawVertex* at_;
  const Map* map_;
};

template <class Map>
void appendMapped(std::vector<DrawVertex>& to, std::span<const DrawVertex> from, const Map& map) {
  // The map is held by pointer and must live until the insert is done; `from` must not point into
  // `to`.
  to.insert(to.end(), MappedVertex<Map>(from.data(), &map),
            MappedVertex<Map>(from.data() + from.size(), &map));
}

}  // namespace

// Only the last command is compared, which keeps the drawing order: textures A, A, B, A give three
// commands, not two. The reference holds only until the next call, which may grow commands_ and
// move its elements. A reused slot needs no clearing here, since clear() has already emptied it.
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
  // Returns before batchFor(), which would otherwise leave a command without vertices and split a
  // run of one texture.
  if (vertices.empty()) return;
  std::vector<DrawVertex>& batch = batchFor(texture);
  // Where asserts are compiled out, an unfinished last triangle is dropped: of 7 vertices, 6 are
  // added. A remainder would shift the grouping by threes for everything appended later.
  batch.insert(batch.end(), vertices.begin(), vertices.end() - vertices.size() % 3);
}

void DrawList::addTriangles(const Texture2D* texture, std::span<const DrawVertex> localVertices,
                            const AffineTransform& nodeToWorld) {
  assert(localVertices.size() % 3 == 0 && "addTriangles: not a whole number of triangles");
  // Rounded down before the empty check, so two stray vertices do not start a command either.
  const std::span<const DrawVertex> whole = localVertices.first(localVertices.size() / 3 * 3);
  if (whole.empty()) return;
  std::vector<DrawVertex>& batch = batchFor(texture);
  const std::size_t start = batch.size();
  // Reserving just the needed size would reallocate on nearly every small append, so growth at
  // least doubles: with 600 vertices held, room for 610 and 30 to add, it asks for 1200, not 630.
  if (batch.capacity() - start < whole.size())
    batch.reserve(std::max(start * 2, start + whole.size()));
  const AffineTransform& t = nodeToWorld;
  // Exact comparison is enough: a matrix that is only nearly the identity takes the general
  // branch, which is right for any transform.
  if (t.a == 1.0f && t.b == 0.0f && t.c == 0.0f && t.d == 1.0f) {
    // A plain shift (a scrolling field): x · 1 + y · 0 + tx is x + tx, but
    // for the sign of a zero, which no pixel shows. Adding 0 to the texture
    // coordinates too (the same, but for the sign of a zero) lets the four
    // floats of a vertex move in one vector addition.
    appendMapped(batch, whole, [&t](const DrawVertex& v) {
      return DrawVertex{v.x + t.tx, v.y + t.ty, v.u + 0.0f, v.v + 0.0f, v.r, v.g, v.b, v.a};
    });
  } else {
    appendMapped(batch, whole, [&t](const DrawVertex& v) {
      const Vec2 p = t.apply({v.x, v.y});
      return DrawVertex{p.x, p.y, v.u, v.v, v.r, v.g, v.b, v.a};
    });
  }
}

void DrawList::addQuad(const Texture2D* texture, const DrawVertex& bottomLeft,
                       const DrawVertex& bottomRight, const DrawVertex& topLeft,
                       const DrawVertex& topRight) {
  std::vector<DrawVertex>& batch = batchFor(texture);
  // Room for the six first, so that the append below never reallocates.
  if (batch.capacity() - batch.size() < 6)
    batch.reserve(std::max(batch.size() * 2, batch.size() + 6));
  // The two triangles share the diagonal from top left to bottom right. Six vertices per quad is
  // also the step by which DrawBatches cuts a command into pieces.
  const DrawVertex six[6] = {bottomLeft, bottomRight, topLeft, topLeft, bottomRight, topRight};
  batch.insert(batch.end(), std::begin(six), std::end(six));
}

void DrawList::addQuad(const Texture2D* texture, const AffineTransform& nodeToWorld,
                       const Rect& local, const QuadUv& uv, Color4B color) {
  addQuadIfShown(nullptr, texture, nodeToWorld, local, uv, color);
}

void DrawList::addQuadIfShown(const Rect* shown, const Texture2D* texture,
                              const AffineTransform& nodeToWorld, const Rect& local,
                              const QuadUv& uv, Color4B color) {
  // All four corners are mapped, since under a rotation or a mirroring any of them can become the
  // outermost one.
  const Vec2 bottomLeft = nodeToWorld.apply({local.getMinX(), local.getMinY()});
  const Vec2 bottomRight = nodeToWorld.apply({local.getMaxX(), local.getMinY()});
  const Vec2 topLeft = nodeToWorld.apply({local.getMinX(), local.getMaxY()});
  const Vec2 topRight = nodeToWorld.apply({local.getMaxX(), local.getMaxY()});
  if (shown) {
    const float minX = std::min({bottomLeft.x, bottomRight.x, topLeft.x, topRight.x});
    const float maxX = std::max({bottomLeft.x, bottomRight.x, topLeft.x, topRight.x});
    const float minY = std::min({bottomLeft.y, bottomRight.y, topLeft.y, topRight.y});
    const float maxY = std::max({bottomLeft.y, bottomRight.y, topLeft.y, topRight.y});
    // With a shown area starting at x = 0, a quad whose right edge is at -3 is left out, while one
    // at exactly -2 is kept. Being outside on one side is enough.
    if (maxX < shown->getMinX() - kCullMarginPoints ||
        minX > shown->getMaxX() + kCullMarginPoints ||
        maxY < shown->getMinY() - kCullMarginPoints ||
        minY > shown->getMaxY() + kCullMarginPoints) {
      return;
    }
  }
  const auto corner = [&](const Vec2& p, const Vec2& texCoord) {
    return DrawVertex{p.x, p.y, texCoord.x, texCoord.y, color.r, color.g, color.b, color.a};
  };
  addQuad(texture, corner(bottomLeft, uv.bottomLeft), corner(bottomRight, uv.bottomRight),
          corner(topLeft, uv.topLeft), corner(topRight, uv.topRight));
}

std::size_t DrawList::triangleCount() const {
  std::size_t total = 0;
  for (const DrawCommand& command : commands()) total += command.vertices.size() / 3;
  return total;
}

}  // namespace engine
