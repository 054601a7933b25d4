// The attack pictures and the collision data of the built asset tree agree: on the frame
// the game shows when a hero's hit is tested, the strike is drawn on the side the hero
// faces, inside the polygon tested then, and it fills that polygon out to its far edge.
// Hero 1 tests at once, on the first frame of its attack; hero 3 0.8 s after the press,
// on the ninth (0.1 s a frame), and the strike must also be on the eighth, which is on
// screen if the test runs before that frame's animation step; hero 2 tests at its
// bullets, so the bullet's picture is what must lie inside the polygon. The skills'
// hits fall inside their areas the same way.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/archive_key.h"
#include "engine/resources/image.h"
#include "engine/resources/plist_reader.h"
#include "engine/resources/texture_archive.h"
#include "game/shell/asset_manifest.h"
#include "tools/assetgen/output_files.h"

namespace {

struct Point {
  double x = 0.0;
  double y = 0.0;
};
using Quad = std::array<Point, 4>;

std::optional<std::string> readFile(const std::string& path) {
  std::string text;
  if (!assetgen::readTextFile(path, text)) return std::nullopt;
  return text;
}

// Every frame of the tree's atlases, cut out of its page and put back on its untrimmed
// picture, as the game's sprite shows it around its position.
class ShippedFrames {
 public:
  explicit ShippedFrames(std::string root) : root_(std::move(root)) {
    for (auto atlas : assetManifest::allAtlases()) {
      const std::string base(atlas);
      auto text = readFile(root_ + "/" + base + ".plist");
      if (!text) continue;
      auto sheet = engine::readSpriteSheet(*text, base);
      if (!sheet) continue;
      const std::size_t index = texturePaths_.size();
      const auto slash = base.find_last_of('/');
      texturePaths_.push_back(root_ + "/" + base.substr(0, slash + 1) + sheet->textureFileName);
      for (const auto& f : sheet->frames) frames_[f.name] = {index, f};
    }
  }

  std::optional<engine::Image> frame(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return std::nullopt;
    const engine::Image* page = pageOf(it->second.sheet);
    if (!page) return std::nullopt;
    const auto& f = it->second.data;
    if (f.rotated) return std::nullopt;  // the generator keeps frames upright
    engine::Image out;
    out.width = static_cast<int>(f.sourceWidth);
    out.height = static_cast<int>(f.sourceHeight);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    // The offset is from the picture's centre to the kept rectangle's, y up.
    const int left = static_cast<int>(std::lround((f.sourceWidth - f.rect.width) / 2 + f.offsetX));
    const int top = static_cast<int>(std::lround((f.sourceHeight - f.rect.height) / 2 - f.offsetY));
    for (int y = 0; y < static_cast<int>(f.rect.height); ++y) {
      for (int x = 0; x < static_cast<int>(f.rect.width); ++x) {
        const int sx = static_cast<int>(f.rect.x) + x, sy = static_cast<int>(f.rect.y) + y;
        const int dx = left + x, dy = top + y;
        if (dx < 0 || dy < 0 || dx >= out.width || dy >= out.height) continue;
        for (int c = 0; c < 4; ++c) {
          out.pixels[(static_cast<std::size_t>(dy) * out.width + dx) * 4 + c] =
              page->pixels[(static_cast<std::size_t>(sy) * page->width + sx) * 4 + c];
        }
      }
    }
    return out;
  }

 private:
  struct Entry {
    std::size_t sheet = 0;
    engine::SpriteSheetData::Frame data;
  };
  const engine::Image* pageOf(std::size_t sheet) {
    if (auto it = pages_.find(sheet); it != pages_.end()) return &it->second;
    auto bytes = readFile(texturePaths_[sheet]);
    if (!bytes) return nullptr;
    const std::vector<std::uint8_t> data(bytes->begin(), bytes->end());
    auto image =
        engine::decodeTextureArchive(data, engine::configuredArchiveKey(), texturePaths_[sheet]);
    if (!image) return nullptr;
    return &pages_.emplace(sheet, std::move(image).value()).first->second;
  }

  std::string root_;
  std::vector<std::string> texturePaths_;
  std::map<std::string, Entry> frames_;
  std::map<std::size_t, engine::Image> pages_;
};

Quad quadOf(const rapidjson::Value& list) {
  Quad q{};
  for (rapidjson::SizeType i = 0; i < 4 && i < list.Size(); ++i) {
    q[i] = {list[i]["x"].GetDouble(), list[i]["y"].GetDouble()};
  }
  return q;
}

bool inside(const Quad& q, Point p) {
  int sign = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point a = q[i], b = q[(i + 1) % 4];
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

// The facings clockwise from up; the three left ones show the right ones mirrored.
constexpr int kVariantOfDir[8] = {1, 2, 3, 4, 5, 4, 3, 2};
bool mirrored(int dir) {
  return dir >= 5;
}
Point facingOf(int dir) {
  const double a = (90.0 - 45.0 * dir) * M_PI / 180.0;
  return {std::cos(a), std::sin(a)};
}

constexpr int kOpaque = 96;

bool opaqueAt(const engine::Image& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width && y < image.height &&
         image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] >= kOpaque;
}

// Where the opaque pixels of a picture drawn at the reference point lie, in scene points:
// x flipped for a mirrored facing, y stretched by the sprite's vertical scale. Pixels
// that `leaveOut` (a picture of the same size) covers too, and those inside `body`, are
// left out.
std::vector<Point> opaquePoints(const engine::Image& image, bool mirror, double scaleY,
                                const engine::Image* leaveOut = nullptr,
                                const std::optional<Quad>& body = std::nullopt) {
  std::vector<Point> out;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!opaqueAt(image, x, y) || (leaveOut && opaqueAt(*leaveOut, x, y))) continue;
      const Point p{(x + 0.5 - image.width / 2.0) * (mirror ? -1 : 1),
                    (image.height / 2.0 - (y + 0.5)) * scaleY};
      if (body && inside(*body, p)) continue;
      out.push_back(p);
    }
  }
  return out;
}

struct StrikeFigures {
  std::size_t count = 0;
  double insideShare = 0.0;   ///< of the strike's pixels, those inside the polygon
  double facingShare = 0.0;   ///< those ahead of the reference point along the facing
  double reach = 0.0;         ///< the farthest one along the facing
  double polygonReach = 0.0;  ///< the polygon's farthest corner along the facing
};

StrikeFigures measure(const std::vector<Point>& strike, const Quad& polygon, Point facing) {
  StrikeFigures m;
  m.count = strike.size();
  std::size_t in = 0, ahead = 0;
  for (const Point& p : strike) {
    const double along = p.x * facing.x + p.y * facing.y;
    if (inside(polygon, p)) ++in;
    if (along > 0) ++ahead;
    m.reach = std::max(m.reach, along);
  }
  for (const Point& c : polygon)
    m.polygonReach = std::max(m.polygonReach, c.x * facing.x + c.y * facing.y);
  if (m.count > 0) {
    m.insideShare = static_cast<double>(in) / static_cast<double>(m.count);
    m.facingShare = static_cast<double>(ahead) / static_cast<double>(m.count);
  }
  return m;
}

constexpr double kActorScaleY = 4.0 / 3.0;

class StrikeArt : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    frames_ = std::make_unique<ShippedFrames>(GAME_TEST_ASSET_DIR);
    auto text = readFile(std::string(GAME_TEST_ASSET_DIR) + "/hero/hero_collision.json");
    ASSERT_TRUE(text) << "the built tree has no hero collision file";
    collision_ = std::make_unique<rapidjson::Document>();
    collision_->Parse(text->c_str());
    ASSERT_FALSE(collision_->HasParseError());
    ASSERT_TRUE(collision_->IsArray() && collision_->Size() == 3);
  }
  static void TearDownTestSuite() {
    frames_.reset();
    collision_.reset();
  }

  static Quad attackPolygon(int hero, int dir, int step) {
    return quadOf((*collision_)[hero - 1]["normalAttack"][step - 1]["attack"][dir]["frame"]);
  }
  static engine::Image picture(const std::string& name) {
    auto image = frames_->frame(name);
    EXPECT_TRUE(image) << name << " is not in the built atlases";
    return image ? *image : engine::Image{};
  }
  static std::string attackFrame(int hero, int dir, int step, int frame) {
    return "hero" + std::to_string(hero) + "_gong" + static_cast<char>('a' + step - 1) +
           std::to_string(kVariantOfDir[dir]) + "_" + std::to_string(frame) + ".png";
  }

  static Quad bodyPolygon(int hero) { return quadOf((*collision_)[hero - 1]["attackedArea"]); }
  static std::string standFrame(int hero, int dir) {
    return "hero" + std::to_string(hero) + "_zhan" + std::to_string(kVariantOfDir[dir]) + "_1.png";
  }

  static inline std::unique_ptr<ShippedFrames> frames_;
  static inline std::unique_ptr<rapidjson::Document> collision_;
};

TEST_F(StrikeArt, TheSwordAndHammerStrikeInsideTheirPolygonOnTheFacingSideWhenTheHitIsTested) {
  struct HitFrame {
    int hero;
    int frame;  ///< 1-based frame of the attack animation on screen at the test
  };
  // Hero 1 tests at 0 s; hero 3 at 0.8 s, frames 0.1 s apart.
  for (const HitFrame hit : {HitFrame{1, 1}, HitFrame{3, 9}, HitFrame{3, 8}}) {
    for (int step = 1; step <= 5; ++step) {
      for (int dir = 0; dir < 8; ++dir) {
        const std::string name = attackFrame(hit.hero, dir, step, hit.frame);
        const Quad polygon = attackPolygon(hit.hero, dir, step);
        // The strike is what the frame draws beyond the hero's body where the hero
        // standing in that facing draws nothing.
        const engine::Image standing = picture(standFrame(hit.hero, dir));
        const std::vector<Point> strike = opaquePoints(picture(name), mirrored(dir), kActorScaleY,
                                                       &standing, bodyPolygon(hit.hero));
        const StrikeFigures m = measure(strike, polygon, facingOf(dir));
        SCOPED_TRACE(name + (mirrored(dir) ? " mirrored" : "") + ", facing " + std::to_string(dir));
        EXPECT_GE(m.count, 1500u) << "hardly anything drawn beyond the body";
        EXPECT_GE(m.insideShare, 0.8) << "the strike lies outside the polygon tested";
        EXPECT_GE(m.facingShare, 0.85) << "the strike is drawn behind the hero";
        EXPECT_GE(m.reach, 0.8 * m.polygonReach) << "the polygon reaches beyond the strike";
      }
    }
  }
}

TEST_F(StrikeArt, HeroTwosBulletFliesHeadFirstInsideThePolygonTestedAtIt) {
  for (int step = 1; step <= 5; ++step) {
    for (int dir = 0; dir < 8; ++dir) {
      const std::string bullet = "hero2_zidan" + std::to_string(kVariantOfDir[dir]) + "_1.png";
      SCOPED_TRACE(bullet + (mirrored(dir) ? " mirrored" : "") + ", step " + std::to_string(step) +
                   ", facing " + std::to_string(dir));
      // The bullet sprite is drawn unscaled, mirrored for the left facings.
      const std::vector<Point> shot = opaquePoints(picture(bullet), mirrored(dir), 1.0);
      const StrikeFigures m = measure(shot, attackPolygon(2, dir, step), facingOf(dir));
      EXPECT_GE(m.count, 300u);
      EXPECT_GE(m.insideShare, 0.95);
      // Its bright head leads: more of it lies ahead of its position than behind.
      EXPECT_GE(m.facingShare, 0.6);

      // The staff casts it on the side it flies to.
      const std::string cast = attackFrame(2, dir, step, 1);
      const engine::Image standing = picture(standFrame(2, dir));
      const std::vector<Point> burst =
          opaquePoints(picture(cast), mirrored(dir), kActorScaleY, &standing, bodyPolygon(2));
      const StrikeFigures c = measure(burst, attackPolygon(2, dir, step), facingOf(dir));
      EXPECT_GE(c.count, 300u) << cast;
      EXPECT_GE(c.facingShare, 0.85) << cast << " casts behind the hero";
    }
  }
}

TEST_F(StrikeArt, EverySkillHitFallsInsideTheSkillsArea) {
  struct SkillFrame {
    int hero;
    std::string frame;
    double scaleY;  ///< heroes are drawn 4/3 taller, hero 2's light unscaled
  };
  // Hero 1 tests 1.2 s into its 17-frame whirl (the 13th frame, or the 12th if the test
  // comes first in that frame's update); hero 3 every 0.3 s of its spin, whichever of
  // the loop's four frames shows; hero 2 at each light's landing, once its 4-frame burst
  // has played.
  const SkillFrame frames[] = {
      {1, "hero1_ji1_12.png", kActorScaleY}, {1, "hero1_ji1_13.png", kActorScaleY},
      {3, "hero3_ji2_1.png", kActorScaleY},  {3, "hero3_ji2_2.png", kActorScaleY},
      {3, "hero3_ji2_3.png", kActorScaleY},  {3, "hero3_ji2_4.png", kActorScaleY},
      {2, "hero2_guang2_4.png", 1.0}};
  for (const SkillFrame& f : frames) {
    SCOPED_TRACE(f.frame);
    const Quad area = quadOf((*collision_)[f.hero - 1]["skillAttack"]);
    const engine::Image standing = picture(standFrame(f.hero, 4));
    const bool hero = f.scaleY != 1.0;
    const std::vector<Point> strike =
        hero ? opaquePoints(picture(f.frame), false, f.scaleY, &standing, bodyPolygon(f.hero))
             : opaquePoints(picture(f.frame), false, f.scaleY);
    const StrikeFigures m = measure(strike, area, facingOf(0));
    EXPECT_GE(m.count, 500u);
    EXPECT_GE(m.insideShare, 0.8);
  }
}

}  // namespace
