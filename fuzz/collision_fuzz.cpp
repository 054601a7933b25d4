// Feeds arbitrary text to the collision data readers, asking for every list
// the game asks for and a few it never does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "game/collision/collision_file.h"

namespace {

void checkPolygon(const PolygonPoints& polygon) {
  // A list not found must be an empty polygon, and every point a real one.
  if (!polygon.found && polygon.quad().vertexCount != 0) std::abort();
  for (const engine::Vec2& p : polygon.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto file = CollisionFile::parse(text, "fuzz.json");
  if (!file) {
    abortUnlessFitForATerminal(file.error());
    return 0;
  }
  const CollisionFile& collision = **file;
  for (int entry = -1; entry <= 16; ++entry) {
    checkPolygon(collision.body(entry));
    checkPolygon(collision.skillAttack(entry));
    for (int facing = -1; facing <= 8; facing += 3) {
      checkPolygon(collision.strike(entry, facing));
      for (int step = -1; step <= 5; step += 2)
        checkPolygon(collision.normalAttack(entry, step, facing));
    }
    if (collision.bulletPoints(entry).size() > static_cast<std::size_t>(PolygonPoints::kCapacity))
      std::abort();
  }
  return 0;
}
