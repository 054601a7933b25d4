#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/draw_list.h"

namespace engine {

/// The commands of a DrawList gathered into as few draws as the picture
/// allows: a command joins the latest earlier batch of its texture when
/// nothing drawn between that batch and it comes near it, so whatever
/// overlaps is still drawn in the list's order and the pixels come out as
/// the list's own order draws them. "Near" is judged quad by quad (each six
/// vertices of a command, a lone triangle at its end), not by a command's
/// or a batch's whole extent: enemies and their bars spread over the field
/// then share draws wherever no two of their pictures touch. Every draw
/// blends the same way, so the texture alone decides what may share a draw.
///
class DrawBatches {
 public:
  struct Batch {
    const Texture2D* texture = nullptr;
    /// Indices into the list's commands, in the order they are drawn.
    std::vector<std::size_t> commands;
  };

  /// Gathers `list`'s commands. Two commands whose vertices' bounds come
  /// within `margin` (in the list's units) of each other are taken to
  /// overlap; a renderer that rounds corners to pixels passes a pixel or two.
  void build(const DrawList& list, float margin);

  const Batch* begin() const { return batches_.data(); }
  const Batch* end() const { return batches_.data() + used_; }
  std::size_t size() const { return used_; }

 private:
  struct Bounds {
    float minX, minY, maxX, maxY;
    bool overlaps(const Bounds& other, float margin) const {
      return minX <= other.maxX + margin && other.minX <= maxX + margin &&
             minY <= other.maxY + margin && other.minY <= maxY + margin;
    }
    void add(const Bounds& other);
  };
  // Where a command's quads' bounds lie in pieces_, and their union.
  struct CommandPieces {
    std::size_t first = 0;
    std::size_t count = 0;
    Bounds all{};
  };
  // Appends the bounds of each quad of `command` to pieces_.
  CommandPieces addPieces(const DrawCommand& command);
  // Whether any quad of command `index` comes within `margin` of one of `pieces`.
  bool touches(std::size_t index, const CommandPieces& pieces, float margin) const;

  // A joining command looks back over at most this many batches, so that a
  // list of many small scattered draws costs a bounded time per command.
  static constexpr std::size_t kLookBack = 48;

  std::vector<Batch> batches_;  // the first used_ are this frame's
  std::vector<Bounds> bounds_;  // each batch's, over all its commands
  std::size_t used_ = 0;
  std::vector<Bounds> pieces_;                // every command's quads, in list order
  std::vector<CommandPieces> commandPieces_;  // by command index
};

}  // namespace engine
