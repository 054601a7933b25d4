/*
 * Regroups the commands of a DrawList into batches that each hold one texture. build() walks the
 * commands in list order, has addPieces() measure their quads, then looks back over the latest
 * batches for one the command can join, while touches() tells whether a batch in between blocks
 * it. The bounds measured for earlier commands stay in pieces_ until the next build(), because
 * later commands are compared with them.
 */
#include "engine/core/draw_batches.h"

#include <algorithm>

namespace engine {

void DrawBatches::Bounds::add(const Bounds& other) {
  minX = std::min(minX, other.minX);
  minY = std::min(minY, other.minY);
  maxX = std::max(maxX, other.maxX);
  maxY = std::max(maxY, other.maxY);
}

DrawBatches::CommandPieces DrawBatches::addPieces(const DrawCommand& command) {
  CommandPieces result;
  result.first = pieces_.size();
  const std::vector<DrawVertex>& vertices = command.vertices;
  for (std::size_t start = 0; start < vertices.size(); start += 6) {
    const std::size_t end = std::min(start + 6, vertices.size());
    Bounds piece{vertices[start].x, vertices[start].y, vertices[start].x, vertices[start].y};
    for (std::size_t v = start + 1; v < end; ++v) {
      piece.minX = std::min(piece.minX, vertices[v].x);
      piece.minY = std::min(piece.minY, vertices[v].y);
      piece.maxX = std::max(piece.maxX, vertices[v].x);
      piece.maxY = std::max(piece.maxY, vertices[v].y);
    }
    // Default bounds are all zero, so merging the first piece into them would stretch the union to
    // the origin; it is copied instead.
    if (result.count == 0) {
      result.all = piece;
    } else {
      result.all.add(piece);
    }
    pieces_.push_back(piece);
    ++result.count;
  }
  return result;
}

bool DrawBatches::touches(std::size_t index, const CommandPieces& pieces, float margin) const {
  const CommandPieces& mine = commandPieces_[index];
  if (mine.count == 0 || !mine.all.overlaps(pieces.all, margin)) return false;
  for (std::size_t p = mine.first; p < mine.first + mine.count; ++p) {
    if (!pieces_[p].overlaps(pieces.all, margin)) continue;
    for (std::size_t q = pieces.first; q < pieces.first + pieces.count; ++q) {
      if (pieces_[p].overlaps(pieces_[q], margin)) return true;
    }
  }
  return false;
}

void DrawBatches::build(const DrawList& list, float margin) {
  for (std::size_t i = 0; i < used_; ++i) batches_[i].commands.clear();
  used_ = 0;
  pieces_.clear();
  commandPieces_.clear();
  const auto commands = list.commands();
  for (std::size_t index = 0; index < commands.size(); ++index) {
    const DrawCommand& command = commands[index];
    // Pushed for an empty command too, so that an index into the list is also the index into
    // commandPieces_.
    commandPieces_.push_back(addPieces(command));
    if (command.vertices.empty()) continue;
    const CommandPieces& pieces = commandPieces_.back();
    // The latest batch of this texture, if nothing after it comes near.
    std::size_t joined = used_;
    // With 60 batches in use this is 12, so batches 59 down to 12 are tried.
    const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    for (std::size_t b = used_; b > stop; --b) {
      const Batch& batch = batches_[b - 1];
      // Tested before any overlap: a command may overlap the batch it joins, since it is drawn
      // after that batch's commands.
      if (batch.texture == command.texture) {
        joined = b - 1;
        break;
      }
      if (!bounds_[b - 1].overlaps(pieces.all, margin)) continue;
      const bool near =
          std::any_of(batch.commands.begin(), batch.commands.end(),
                      [&](std::size_t other) { return touches(other, pieces, margin); });
      if (near) break;
    }
    if (joined == used_) {
      if (used_ == batches_.size()) {
        batches_.emplace_back();
        bounds_.push_back(pieces.all);
      }
      batches_[used_].texture = command.texture;
      bounds_[used_] = pieces.all;
      ++used_;
    } else {
      bounds_[joined].add(pieces.all);
    }
    batches_[joined].commands.push_back(index);
  }
}

}  // namespace engine
