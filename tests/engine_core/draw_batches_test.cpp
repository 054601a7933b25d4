/*
 * Checks how a draw list is regrouped into batches of one texture, and how the list reuses its
 * memory. Each grouping case turns squares into quads, builds batches from them and compares a
 * text form of textures and command indices. Neighbouring quads of one texture enter the list as a
 * single command, so the indices in the expected strings count commands, not squares.
 */
#include "engine/core/draw_batches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/color.h"

namespace engine {
namespace {

// Stand-ins for textures: only their addresses are compared.
const Texture2D* texture(int n) {
  // Static, so a given n yields the same address on each call; n must be 0 to 3.
  static const char slots[4] = {};
  return reinterpret_cast<const Texture2D*>(&slots[n]);
}

struct Square {
  int texture;
  float x, y;  // bottom-left corner; 10 × 10
};

// Batches as "texture:command,command ..." in drawing order.
std::string batchesOf(const std::vector<Square>& squares, float margin = 1.0f) {
  DrawList list;
  for (const Square& s : squares) {
    list.addQuad(texture(s.texture), AffineTransform::identity(), Rect(s.x, s.y, 10, 10), QuadUv{},
                 kWhite4B);
  }
  DrawBatches batches;
  batches.build(list, margin);
  std::string out;
  for (const DrawBatches::Batch& batch : batches) {
    if (!out.empty()) out += " ";
    for (int n = 0; n < 4; ++n) {
      if (batch.texture == texture(n)) out += std::to_string(n) + ":";
    }
    for (std::size_t i = 0; i < batch.commands.size(); ++i)
      out += (i ? "," : "") + std::to_string(batch.commands[i]);
  }
  return out;
}

TEST(DrawBatches, DrawsOfOneTextureShareACallWhereNothingBetweenOverlapsThem) {
  struct Case {
    const char* what;
    std::vector<Square> squares;
    std::string batches;
  };
  // Squares are 10 wide, so in the margin case one ends at x 110 and the other starts at 110.5: a
  // gap of 0.5, under the margin of 1. In the spread cases the neighbouring squares of texture 2
  // form command 1, which makes the last square command 2.
  const Case cases[] = {
      {"apart: the third joins the first", {{1, 0, 0}, {2, 50, 0}, {1, 100, 0}}, "1:0,2 2:1"},
      {"the one between overlaps the third: order kept",
       {{1, 0, 0}, {2, 95, 0}, {1, 100, 0}},
       "1:0 2:1 1:2"},
      {"within the margin counts as overlapping",
       {{1, 0, 0}, {2, 110.5f, 0}, {1, 100, 0}},
       "1:0 2:1 1:2"},
      {"it joins the latest batch of its texture",
       {{1, 0, 0}, {2, 0, 50}, {1, 0, 100}, {3, 0, 200}, {1, 50, 200}},
       "1:0,2,4 2:1 3:3"},
      {"blocked behind the latest, it starts a batch of its own",
       {{1, 0, 0}, {2, 0, 50}, {3, 0, 51}, {2, 200, 0}, {1, 0, 55}},
       "1:0 2:1,3 3:2 1:4"},
      {"a draw spread around it: only its quads count, not its whole extent",
       {{1, 300, 0}, {2, 0, 0}, {2, 200, 0}, {1, 100, 0}},
       "1:0,2 2:1"},
      {"one quad of the spread draw overlaps it: order kept",
       {{1, 300, 0}, {2, 0, 0}, {2, 95, 0}, {2, 200, 0}, {1, 100, 0}},
       "1:0 2:1 1:2"},
  };
  for (const Case& c : cases) EXPECT_EQ(batchesOf(c.squares), c.batches) << c.what;
}

TEST(DrawBatches, AListKeepsItsStorageFromFrameToFrame) {
  DrawList list;
  const auto fill = [&] {
    list.clear();
    for (int i = 0; i < 8; ++i) {
      // Alternating textures keep neighbours from merging: eight quads give eight commands of two
      // triangles each, hence the 16 below.
      list.addQuad(texture(i % 2), AffineTransform::identity(), Rect(i * 20.0f, 0, 10, 10),
                   QuadUv{}, kWhite4B);
    }
  };
  fill();
  const DrawVertex* first = list.commands()[0].vertices.data();
  fill();
  ASSERT_EQ(list.commands().size(), 8u);
  EXPECT_EQ(list.commands()[0].vertices.data(), first) << "the same storage, not a new one";
  EXPECT_EQ(list.triangleCount(), 16u);
  list.clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace engine
