#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vec2.h"
#include "game/collision/polygon_points.h"

/// One parsed collision data file ("hero/hero_collision.json" or
/// "npc/npc_collision.json"): a top-level array of entry objects, each with
/// polygon lists of points {"x": integer, "y": integer}.
///
/// The lists it answers, by entry index (from 0):
/// - "attackedArea": the body;
/// - "skillAttack": the skill's reach;
/// - "normalAttack"[step]."attack"[facing]."frame": a normal attack's reach;
/// - "attackType"[facing]."frame": an enemy strike's reach;
/// - "bulletPoint": points whose "x" and "y" may be any number.
///
/// The file is untrusted: an index out of range, a missing or mistyped
/// member, a coordinate that is not a 32-bit integer or a list of more than
/// 32 points is a fault, answered with a list that is not found and one line
/// on stderr naming the file and the entry (once per distinct fault). Parsing
/// never recurses on the text's nesting, and files over kMaxBytes are refused.
///
/// A list the game asks for (an entry among the first 64, a step 0 … 4, a
/// facing 0 … 7) is read from the document once and kept, so that asking
/// again costs a copy. Main thread only (the kept lists are not locked).
class CollisionFile {
 public:
  /// Largest file accepted, in bytes: far beyond the game's data.
  static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;

  /// Parses `text`; `name` names the file in messages. An error (also written
  /// to stderr) when the text is too long, is not JSON, or its top level is
  /// not an array.
  static engine::Result<std::shared_ptr<const CollisionFile>> parse(std::string_view text,
                                                                    std::string name);

  ~CollisionFile();
  CollisionFile(const CollisionFile&) = delete;
  CollisionFile& operator=(const CollisionFile&) = delete;

  /// Number of top-level entries.
  std::size_t entryCount() const;
  /// The file's name, as given to parse().
  const std::string& name() const { return name_; }

  /// "attackedArea" of `entry`.
  PolygonPoints body(int entry) const;
  /// "skillAttack" of `entry`.
  PolygonPoints skillAttack(int entry) const;
  /// "normalAttack"[`step`]."attack"[`facing`]."frame" of `entry` (indexes from 0).
  PolygonPoints normalAttack(int entry, int step, int facing) const;
  /// "attackType"[`facing`]."frame" of `entry`.
  PolygonPoints strike(int entry, int facing) const;
  /// "bulletPoint" of `entry`: at most 32 points of finite coordinates, read
  /// in double precision and kept as floats. Empty on a fault (reported).
  std::vector<engine::Vec2> bulletPoints(int entry) const;

 private:
  struct Document;
  CollisionFile(std::unique_ptr<Document> document, std::string name);

  std::unique_ptr<Document> document_;
  std::string name_;
};
