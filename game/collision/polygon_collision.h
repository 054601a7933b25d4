#pragma once

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "game/actors/actor_state.h"
#include "game/collision/polygon.h"
#include "game/collision/polygon_points.h"

class GEnemy;

/// The one test that decides every hit (do two convex polygons overlap?) and
/// the readers of the collision data files that give the polygons. Stateless:
/// callers make one on the stack, or call the members on the class.
///
/// All arithmetic is single precision with no epsilon: the test is exact.
class PolygonCollision : public engine::Ref {
 public:
  /// True when `a` and `b` overlap or touch; false when an edge normal of
  /// either separates them (a gap of exactly 0 does not), or when either
  /// has no vertices. Axes are taken in order: a's edges (its closing edge,
  /// last vertex to first, comes first), then b's; the first separating
  /// axis ends the test. Reads only the first `vertexCount` points of each;
  /// allocates nothing. A concave polygon may be reported as overlapping
  /// where it does not.
  static bool polygonCollision(Polygon a, Polygon b);

  /// The point (x, y).
  static engine::Vec2 vectMake(float x, float y);
  /// p − q.
  static engine::Vec2 vectSub(engine::Vec2 p, engine::Vec2 q);
  /// `v` turned a quarter turn counter-clockwise, (−v.y, v.x): a normal of
  /// the edge `v`, not normalised.
  static engine::Vec2 vectPerp(engine::Vec2 v);
  /// p.x·q.x + p.y·q.y, the two products added in single precision.
  static float vectDot(engine::Vec2 p, engine::Vec2 q);
  /// The smallest and largest vectDot(axis, vertex) over the polygon's
  /// vertices (which must be at least one).
  static void projectPolygon(engine::Vec2 axis, Polygon polygon, float& min, float& max);
  /// The gap between [minA, maxA] and [minB, maxB]: positive when they are
  /// apart, 0 when they touch, negative when they overlap.
  static float intervalDistance(float minA, float maxA, float minB, float maxB);

  // Readers of "hero/hero_collision.json" (entry = hero kind − 1) and
  // "npc/npc_collision.json" (entry = enemy kind − 1). Each gives the list's
  // points relative to the owner's reference point, unscaled, x right, y up.
  // A request the data cannot answer (a kind, facing or step out of range, a
  // missing member, a file that does not parse, a list of more than 32
  // points) gives a list that is not found, whose quad() overlaps nothing,
  // and one line on stderr naming the file and entry. The files are parsed
  // once and kept.

  /// The body of hero `heroKind` (1 … 3): "attackedArea".
  static PolygonPoints getHeroPolygon(int heroKind);
  /// The body of `enemy` by its kind (1 … 16): "attackedArea".
  static PolygonPoints getEnemyPolygon(const GEnemy* enemy);
  /// The reach of hero `heroKind`'s normal attack facing `dir` at combo step
  /// `step` (1 … 5): "normalAttack"[step − 1]."attack"[dir]."frame".
  static PolygonPoints getHeroNormalAttackPolygon(int heroKind, DIR dir, int step);
  /// The reach of hero `heroKind`'s skill: "skillAttack".
  static PolygonPoints getHeroSkillAttackPolygon(int heroKind);
  /// The reach of `enemy`'s strike by its kind (2 or 12) and facing:
  /// "attackType"[dir]."frame". Other kinds strike with nothing.
  static PolygonPoints getEnemyAttackPolygon(const GEnemy* enemy);
};
