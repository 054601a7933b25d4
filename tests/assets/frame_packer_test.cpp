#include "tools/assetgen/frame_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/frame_quad.h"
#include "engine/graphics/sprite_frame.h"
#include "engine/graphics/texture2d.h"
#include "engine/resources/plist_reader.h"
#include "tools/assetgen/sheet_writer.h"

namespace assetgen {
namespace {

// A transparent picture with an opaque block of `color` at (x, y, w, h).
engine::Image pictureWithBlock(int width, int height, int x, int y, int w, int h,
                               std::uint8_t color = 200) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(row) * width + col) * 4;
      p[0] = color;
      p[1] = static_cast<std::uint8_t>(col - x);
      p[2] = static_cast<std::uint8_t>(row - y);
      p[3] = 255;
    }
  }
  return image;
}

struct TrimCase {
  const char* what;
  int sourceW, sourceH, x, y, w, h;
  int trimX, trimY, trimW, trimH, offsetX, offsetY;
};

// Printed by name in the test list, not as the bytes of the object, which
// hold addresses that change from build to build.
void PrintTo(const TrimCase& c, std::ostream* out) {
  *out << c.what;
}

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, KeepsTheOpaquePixelsWithEvenMargins) {
  const TrimCase& c = GetParam();
  const auto source = pictureWithBlock(c.sourceW, c.sourceH, c.x, c.y, c.w, c.h);
  const TrimmedFrame f = trimFrame("f.png", source);
  EXPECT_EQ(f.sourceWidth, c.sourceW);
  EXPECT_EQ(f.sourceHeight, c.sourceH);
  EXPECT_EQ(f.trimX, c.trimX);
  EXPECT_EQ(f.trimY, c.trimY);
  EXPECT_EQ(f.pixels.width, c.trimW);
  EXPECT_EQ(f.pixels.height, c.trimH);
  EXPECT_EQ(f.offsetX(), c.offsetX);
  EXPECT_EQ(f.offsetY(), c.offsetY);
  // Every kept pixel is the source's pixel at the same place.
  for (int row = 0; row < f.pixels.height; ++row) {
    for (int col = 0; col < f.pixels.width; ++col) {
      for (int ch = 0; ch < 4; ++ch) {
        ASSERT_EQ(
            f.pixels.pixels[(static_cast<std::size_t>(row) * f.pixels.width + col) * 4 + ch],
            source
                .pixels[(static_cast<std::size_t>(f.trimY + row) * c.sourceW + f.trimX + col) * 4 +
                        ch]);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTest,
    testing::Values(
        // Margins already even: the block is kept as it is; offset y is up.
        TrimCase{"even", 10, 10, 2, 4, 4, 2, 2, 4, 4, 2, -1, 0},
        // An odd margin widens the rectangle by a transparent column to the right.
        TrimCase{"odd x", 10, 10, 2, 3, 3, 4, 2, 3, 4, 4, -1, 0},
        // Against the right edge it widens to the left instead.
        TrimCase{"odd at edge", 10, 8, 7, 0, 3, 3, 6, 0, 4, 4, 3, 2},
        TrimCase{"whole picture", 6, 4, 0, 0, 6, 4, 0, 0, 6, 4, 0, 0},
        // Nothing visible: a tiny transparent rectangle at the centre.
        TrimCase{"empty", 9, 8, 0, 0, 0, 0, 4, 3, 1, 2, 0, 0}),
    [](const testing::TestParamInfo<TrimCase>& param) {
      std::string name = param.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(Trim, CutsAwayPixelsTooFaintToSee) {
  auto source = pictureWithBlock(40, 40, 10, 10, 6, 6);
  auto setAlpha = [&](int x, int y, std::uint8_t alpha) {
    source.pixels[(static_cast<std::size_t>(y) * 40 + x) * 4 + 3] = alpha;
  };
  setAlpha(30, 10, 2);  // antialiasing residue: cut away
  setAlpha(10, 20, 3);  // faint but visible: kept
  const TrimmedFrame f = trimFrame("f.png", source);
  EXPECT_EQ(f.trimX, 10);
  EXPECT_EQ(f.trimY, 10);
  EXPECT_LT(f.trimX + f.pixels.width, 30);
  EXPECT_GE(f.trimY + f.pixels.height, 21);
}

// The page rectangle a packed frame covers: turned frames lie height × width.
int coveredWidth(const PackedFrame& f) {
  return f.rotated ? f.height : f.width;
}
int coveredHeight(const PackedFrame& f) {
  return f.rotated ? f.width : f.height;
}

bool overlaps(const PackedFrame& a, const PackedFrame& b, int padding) {
  return a.x < b.x + coveredWidth(b) + padding && b.x < a.x + coveredWidth(a) + padding &&
         a.y < b.y + coveredHeight(b) + padding && b.y < a.y + coveredHeight(a) + padding;
}

std::vector<TrimmedFrame> assortedFrames() {
  std::vector<TrimmedFrame> frames;
  for (int i = 0; i < 40; ++i) {
    const int w = 5 + (i * 37) % 60, h = 4 + (i * 53) % 70;
    frames.push_back(
        trimFrame("frame" + std::to_string(i) + ".png",
                  pictureWithBlock(w + 6, h + 6, 3, 3, w, h, static_cast<std::uint8_t>(i + 1))));
  }
  return frames;
}

TEST(PackFrames, PlacesEveryFrameApartOnThePageWithItsPixels) {
  const auto frames = assortedFrames();
  const auto sheet = packFrames(frames, 4096, 2);
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->frames.size(), frames.size());
  EXPECT_EQ(sheet->uniqueRects, static_cast<int>(frames.size()));
  for (std::size_t i = 0; i < sheet->frames.size(); ++i) {
    const auto& p = sheet->frames[i];
    EXPECT_EQ(p.name, frames[i].name);
    ASSERT_LE(p.x + coveredWidth(p), sheet->page.width);
    ASSERT_LE(p.y + coveredHeight(p), sheet->page.height);
    for (std::size_t j = i + 1; j < sheet->frames.size(); ++j) {
      EXPECT_FALSE(overlaps(p, sheet->frames[j], 2)) << p.name << " and " << sheet->frames[j].name;
    }
    // Turned back upright, the rectangle holds the frame's own pixels.
    EXPECT_EQ(cropFrame(sheet->page, p).pixels, frames[i].pixels.pixels) << p.name;
  }
  // Tightly packed: the page is not much bigger than the pictures on it.
  EXPECT_GT(static_cast<double>(sheet->usedPixels) / (sheet->page.width * sheet->page.height), 0.6);
}

TEST(PackFrames, IdenticalPicturesShareOneRectangleButKeepTheirOwnOffsets) {
  std::vector<TrimmedFrame> frames;
  frames.push_back(trimFrame("a.png", pictureWithBlock(20, 20, 2, 2, 6, 6)));
  frames.push_back(
      trimFrame("b.png", pictureWithBlock(30, 20, 12, 8, 6, 6)));  // same block elsewhere
  frames.push_back(trimFrame("c.png", pictureWithBlock(20, 20, 2, 2, 6, 6, 90)));
  const auto sheet = packFrames(frames);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->uniqueRects, 2);
  EXPECT_EQ(sheet->frames[0].x, sheet->frames[1].x);
  EXPECT_EQ(sheet->frames[0].y, sheet->frames[1].y);
  EXPECT_NE(sheet->frames[0].offsetX, sheet->frames[1].offsetX);
  EXPECT_FALSE(sheet->frames[0].x == sheet->frames[2].x &&
               sheet->frames[0].y == sheet->frames[2].y);
}

TEST(PackFrames, FailsWhenThePicturesDoNotFitOnePage) {
  std::vector<TrimmedFrame> frames;
  for (int i = 0; i < 5; ++i) {
    frames.push_back(trimFrame(
        std::to_string(i), pictureWithBlock(40, 40, 0, 0, 40, 40, static_cast<std::uint8_t>(i))));
  }
  EXPECT_FALSE(packFrames(frames, 64, 2));
  EXPECT_TRUE(packFrames(frames, 128, 2));
}

// A wide and a tall block that fit a 64 × 64 page only when one of them is turned.
std::vector<TrimmedFrame> framesThatFitOnlyTurned() {
  return {trimFrame("wide.png", pictureWithBlock(60, 20, 0, 0, 60, 20, 10)),
          trimFrame("tall.png", pictureWithBlock(20, 60, 0, 0, 20, 60, 20))};
}

TEST(PackFrames, TurnsPicturesAQuarterTurnOnlyWhenAllowed) {
  const auto frames = framesThatFitOnlyTurned();
  EXPECT_FALSE(packFrames(frames, 64, 2, false));
  const auto sheet = packFrames(frames, 64, 2, true);
  ASSERT_TRUE(sheet);
  EXPECT_LE(sheet->page.width, 64);
  EXPECT_LE(sheet->page.height, 64);
  EXPECT_NE(sheet->frames[0].rotated, sheet->frames[1].rotated);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // A frame keeps its upright size; the page holds it turned.
    EXPECT_EQ(sheet->frames[i].width, frames[i].pixels.width);
    EXPECT_EQ(sheet->frames[i].height, frames[i].pixels.height);
    EXPECT_EQ(cropFrame(sheet->page, sheet->frames[i]).pixels, frames[i].pixels.pixels);
  }
}

// Reads the sheet back as the game does (plist reader, sprite frame, frame quad) and
// samples the texture at the centre of every pixel of every frame's untrimmed picture:
// each must be the pixel drawn there, turned frames included.
TEST(PackFrames, EveryPixelLandsWhereTheEngineLooksForIt) {
  auto frames = framesThatFitOnlyTurned();
  frames.push_back(trimFrame("trimmed.png", pictureWithBlock(30, 24, 5, 3, 11, 14, 30)));
  frames.push_back(trimFrame("odd.png", pictureWithBlock(17, 9, 2, 1, 5, 6, 40)));
  const auto sheet = packFrames(frames, 64, 2, true);
  ASSERT_TRUE(sheet);
  const auto data = engine::readSpriteSheet(sheetPlist(*sheet, "t.pvr.ccz"), "t.plist");
  ASSERT_TRUE(data) << data.error();
  const auto texture = engine::Texture2D::create(sheet->page);
  ASSERT_TRUE(texture);
  bool sawTurned = false;
  for (const auto& read : data->frames) {
    const auto source = std::find_if(frames.begin(), frames.end(),
                                     [&](const TrimmedFrame& f) { return f.name == read.name; });
    ASSERT_NE(source, frames.end());
    sawTurned = sawTurned || read.rotated;
    const auto frame = engine::SpriteFrame::create(
        texture, engine::Rect(read.rect.x, read.rect.y, read.rect.width, read.rect.height),
        read.rotated, engine::Vec2(read.offsetX, read.offsetY),
        engine::Size(read.sourceWidth, read.sourceHeight));
    const auto quad =
        engine::frameQuad(*frame, engine::Rect(0, 0, static_cast<float>(source->sourceWidth),
                                               static_cast<float>(source->sourceHeight)));
    ASSERT_TRUE(quad) << read.name;
    const engine::Image& picture = source->pixels;
    for (int row = 0; row < picture.height; ++row) {
      for (int col = 0; col < picture.width; ++col) {
        // The node's frame has y up; the picture's rows run down from its top.
        const float x = static_cast<float>(source->trimX + col) + 0.5f;
        const float y = static_cast<float>(source->sourceHeight - source->trimY - row) - 0.5f;
        const float s = (x - quad->local.getMinX()) / quad->local.size.width;
        const float t = (y - quad->local.getMinY()) / quad->local.size.height;
        ASSERT_TRUE(s > 0 && s < 1 && t > 0 && t < 1) << read.name << " is placed elsewhere";
        const engine::Vec2 uv = quad->uv.bottomLeft +
                                (quad->uv.bottomRight - quad->uv.bottomLeft) * s +
                                (quad->uv.topLeft - quad->uv.bottomLeft) * t;
        const int u = static_cast<int>(uv.x * static_cast<float>(sheet->page.width));
        const int v = static_cast<int>(uv.y * static_cast<float>(sheet->page.height));
        const auto* texel =
            sheet->page.pixels.data() + (static_cast<std::size_t>(v) * sheet->page.width + u) * 4;
        const auto* drawn =
            picture.pixels.data() + (static_cast<std::size_t>(row) * picture.width + col) * 4;
        ASSERT_TRUE(std::equal(drawn, drawn + 4, texel))
            << read.name << " pixel (" << col << ", " << row << ")";
      }
    }
  }
  EXPECT_TRUE(sawTurned) << "the case needs a turned frame";
}

TEST(SheetPlist, ReadsBackWithTheOffsetsThatUndoTheTrim) {
  std::vector<TrimmedFrame> frames = {
      trimFrame("hero1_zhan1_1.png", pictureWithBlock(40, 60, 5, 30, 10, 20)),
      trimFrame("x01.png", pictureWithBlock(16, 16, 0, 0, 16, 16))};
  const auto sheet = packFrames(frames, 4096, 2, false);
  ASSERT_TRUE(sheet);
  const auto data = engine::readSpriteSheet(sheetPlist(*sheet, "hero1.pvr.ccz"), "test.plist");
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(data->format, 2);
  EXPECT_EQ(data->textureFileName, "hero1.pvr.ccz");
  EXPECT_EQ(data->textureWidth, sheet->page.width);
  ASSERT_EQ(data->frames.size(), 2u);
  const auto& hero = data->frames[0];
  EXPECT_EQ(hero.name, "hero1_zhan1_1.png");
  EXPECT_FALSE(hero.rotated);
  EXPECT_EQ(hero.sourceWidth, 40);
  EXPECT_EQ(hero.sourceHeight, 60);
  // The block's centre (10, 40) lies 10 left of and 10 below the source's centre (20, 30).
  EXPECT_EQ(hero.offsetX, -10);
  EXPECT_EQ(hero.offsetY, -10);
  EXPECT_EQ(hero.rect.width, 10);
  EXPECT_EQ(hero.rect.height, 20);
}

}  // namespace
}  // namespace assetgen
