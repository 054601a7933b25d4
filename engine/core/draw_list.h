#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {

class Texture2D;

/// One vertex of a drawn triangle: position in design points (world space, y
/// up), texture coordinates in 0..1 (u to the right, v = 0 the top row of the
/// image), and a colour that multiplies the texture (or is the colour itself
/// for untextured triangles).
struct DrawVertex {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
};

/// Triangles that share one texture: every three vertices make a triangle.
/// `texture` is non-owning (the drawing nodes keep their textures alive
/// during the frame); null means untextured, plain colour.
struct DrawCommand {
  const Texture2D* texture = nullptr;
  std::vector<DrawVertex> vertices;
};

/// Texture coordinates of the four corners of a quad.
struct QuadUv {
  Vec2 bottomLeft{0.0f, 1.0f};
  Vec2 bottomRight{1.0f, 1.0f};
  Vec2 topLeft{0.0f, 0.0f};
  Vec2 topRight{1.0f, 0.0f};
};

/// What one frame draws, back to front: filled by Node::visit, turned into
/// pixels by a Renderer. Consecutive triangles of the same texture are merged
/// into one command, so a renderer issues one draw per texture change.
/// clear() keeps the storage of the commands and their vertices, so a list
/// kept from frame to frame stops allocating once it has held a full frame.
class DrawList {
 public:
  /// Appends triangles (a multiple of three vertices) drawn with `texture`.
  void addTriangles(const Texture2D* texture, std::span<const DrawVertex> vertices);
  /// Appends triangles given in a node's frame, their corners mapped to world
  /// space by `nodeToWorld` as it maps points (AffineTransform::apply).
  void addTriangles(const Texture2D* texture, std::span<const DrawVertex> localVertices,
                    const AffineTransform& nodeToWorld);
  /// Appends a quad as two triangles, corners given in world space.
  void addQuad(const Texture2D* texture, const DrawVertex& bottomLeft,
               const DrawVertex& bottomRight, const DrawVertex& topLeft,
               const DrawVertex& topRight);
  /// Appends the rectangle `local` of a node's frame, mapped to world space by
  /// `nodeToWorld`, with texture coordinates `uv` and colour `color`.
  void addQuad(const Texture2D* texture, const AffineTransform& nodeToWorld, const Rect& local,
               const QuadUv& uv, Color4B color);
  /// The same, left out when the mapped rectangle lies wholly outside
  /// `shown` (world space, the part of the world the picture shows) by more
  /// than kCullMarginPoints: drawn, it would colour no pixel of the picture.
  /// Null `shown` leaves nothing out.
  void addQuadIfShown(const Rect* shown, const Texture2D* texture,
                      const AffineTransform& nodeToWorld, const Rect& local, const QuadUv& uv,
                      Color4B color);

  /// How far outside the shown area a quad must lie to be left out, in
  /// points: a renderer that rounds corners to whole pixels never pulls it in.
  static constexpr float kCullMarginPoints = 2.0f;

  std::span<const DrawCommand> commands() const { return {commands_.data(), used_}; }
  bool empty() const { return used_ == 0; }
  /// Number of triangles over all commands.
  std::size_t triangleCount() const;
  /// Empties the list; its storage stays for the next frame.
  void clear();

 private:
  std::vector<DrawVertex>& batchFor(const Texture2D* texture);

  // The first used_ commands are the list; the rest are kept storage, empty.
  std::vector<DrawCommand> commands_;
  std::size_t used_ = 0;
};

}  // namespace engine
