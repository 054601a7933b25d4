/*
 * Paints the ground tiles of a map in code and lays them out in one tileset image. Noise textures
 * for each ground are blended over grass by corner masks, and cairo drawings add blades, pebbles
 * and decorations. paintTileset drives it all: it appends finished tiles to one list and records
 * where each group starts, and the Tileset lookups later turn those starts into tile numbers. The
 * order of appending therefore is the numbering. All randomness comes from hashes of fixed
 * numbers, so equal input paints equal tiles.
 */
#include "tools/assetgen/tile_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "tools/assetgen/canvas.h"

namespace assetgen {

namespace {

constexpr int T = kTilePixels;

std::uint32_t hash3(int a, int b, int c) {
  std::uint32_t h = static_cast<std::uint32_t>(a) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(b) * 0xd8163841u ^
                    static_cast<std::uint32_t>(c) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
// Keeps the low 24 bits of the hash and divides by their largest value, so both 0 and 1 can occur.
double rand01(int a, int b, int c) {
  return (hash3(a, b, c) & 0xffffff) / 16777215.0;
}

// Value noise that repeats every tile, so that textures meet seamlessly.
double tileNoise(double x, double y, int cells, int seed) {
  // Scales pixels to lattice cells. With 4 cells, a point seven eighths across the tile has fx =
  // 3.5 and lies between lattice points 3 and 4, and 4 wraps to 0, the value the next tile starts
  // with.
  const double fx = x / T * cells, fy = y / T * cells;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double ux = fx - x0, uy = fy - y0;
  auto at = [&](int i, int j) {
    // The second modulo brings negative indices into range: with 4 cells, -1 gives -1, then 3.
    return rand01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  // The smoothstep curve is flat at both ends of a cell, which hides the lattice lines that plain
  // linear interpolation would show as creases.
  const double sx = ux * ux * (3 - 2 * ux), sy = uy * uy * (3 - 2 * uy);
  const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

using Pixels = std::array<Rgba, T * T>;

Pixels groundTexture(Ground g) {
  Pixels px;
  for (int y = 0; y < T; ++y) {
    for (int x = 0; x < T; ++x) {
      // The weights add up to 1, so n stays within 0 to 1. The seeds depend on the ground, which
      // gives each its own pattern.
      const double n = tileNoise(x, y, 4, static_cast<int>(g) * 7 + 1) * 0.6 +
                       tileNoise(x, y, 9, static_cast<int>(g) * 7 + 2) * 0.4;
      Rgba c;
      switch (g) {
        case Ground::kGrass:
          c = Rgba{0.36, 0.66, 0.27, 1}.mix(Rgba{0.5, 0.76, 0.3, 1}, n);
          break;
        case Ground::kDirt:
          c = Rgba{0.7, 0.54, 0.34, 1}.mix(Rgba{0.8, 0.65, 0.44, 1}, n);
          break;
        case Ground::kWater: {
          // The phase grows by two full turns across the tile and by one down it. Whole turns are
          // what let the wave meet itself at the edges; the noise added to the phase wraps too.
          const double wave = std::sin((x + y * 0.5) * 2 * M_PI / T * 2 + n * 3);
          c = Rgba{0.2, 0.48, 0.78, 1}.mix(Rgba{0.35, 0.65, 0.9, 1}, n * 0.6 + 0.2 * wave);
          if (wave > 0.93) c = c.mix(Rgba{0.85, 0.95, 1, 1}, 0.55);
          break;
        }
        case Ground::kTrees: {
          // Canopy: overlapping round crowns, lit from the top left.
          double best = -1;
          double shade = 0;
          for (int k = 0; k < 5; ++k) {
            // Each crown is also tried one tile away in all directions, so that one cut by an edge
            // continues on the opposite side.
            for (int ox = -1; ox <= 1; ++ox) {
              for (int oy = -1; oy <= 1; ++oy) {
                const double cx = rand01(k, 1, 91) * T + ox * T, cy = rand01(k, 2, 91) * T + oy * T;
                const double r = 10 + rand01(k, 3, 91) * 6;
                const double d = std::hypot(x - cx, y - cy) / r;
                // The crown whose centre is relatively nearest covers the pixel, as if each were a
                // dome; k * 0.01 settles near ties in favour of later crowns. If none reaches the
                // pixel, best stays negative and the dark gap colour is used.
                if (d < 1 && (1 - d) + k * 0.01 > best) {
                  best = (1 - d) + k * 0.01;
                  // Brightness falls from the top left to the bottom right and towards the rim.
                  // The centre gets 0.5; half a radius left and up gives about 0.79, and the
                  // opposite point about -0.21, which is clamped to 0 below.
                  shade = ((cx - x) + (cy - y)) / r * 0.5 + 0.5 - d * 0.3;
                }
              }
            }
          }
          c = best < 0 ? Rgba{0.08, 0.25, 0.1, 1}
                       : Rgba{0.12, 0.36, 0.14, 1}.mix(Rgba{0.3, 0.58, 0.24, 1},
                                                       std::clamp(shade, 0.0, 1.0));
          c = c.mix(Rgba{0.05, 0.2, 0.08, 1}, n * 0.25);
          break;
        }
      }
      px[static_cast<std::size_t>(y * T + x)] = c;
    }
  }
  return px;
}

// Copies one tile into its cell of the sheet, counting row by row: with 8 columns, tile 10 lands
// in column 2 of row 1. The image must already have its full size. Colours are clamped here
// because a value outside 0 to 1 would not fit a byte.
void put(engine::Image& image, int tile, int columns, const Pixels& px) {
  const int ox = (tile % columns) * T, oy = (tile / columns) * T;
  for (int y = 0; y < T; ++y) {
    for (int x = 0; x < T; ++x) {
      const Rgba& c = px[static_cast<std::size_t>(y * T + x)];
      std::uint8_t* p =
          image.pixels.data() + (static_cast<std::size_t>(oy + y) * image.width + ox + x) * 4;
      p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255));
      p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255));
      p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255));
      p[3] = 255;
    }
  }
}

// Expects a canvas of exactly T by T pixels. Alpha is dropped, since what was drawn has already
// been composited onto an opaque tile.
Pixels fromCanvas(const Canvas& canvas) {
  const auto image = canvas.toImage();
  Pixels px;
  for (int i = 0; i < T * T; ++i) {
    const auto* p = image.pixels.data() + static_cast<std::size_t>(i) * 4;
    px[static_cast<std::size_t>(i)] = Rgba{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, 1};
  }
  return px;
}

// Unlike put, this does not clamp, so the channels must already lie within 0 to 1. Going through a
// canvas also rounds colours to 8 bits.
Canvas toCanvas(const Pixels& px) {
  engine::Image image;
  image.width = T;
  image.height = T;
  image.pixels.resize(T * T * 4);
  for (int i = 0; i < T * T; ++i) {
    const Rgba& c = px[static_cast<std::size_t>(i)];
    image.pixels[static_cast<std::size_t>(i) * 4 + 0] =
        static_cast<std::uint8_t>(std::lround(c.r * 255));
    image.pixels[static_cast<std::size_t>(i) * 4 + 1] =
        static_cast<std::uint8_t>(std::lround(c.g * 255));
    image.pixels[static_cast<std::size_t>(i) * 4 + 2] =
        static_cast<std::uint8_t>(std::lround(c.b * 255));
    image.pixels[static_cast<std::size_t>(i) * 4 + 3] = 255;
  }
  return canvasFromImage(image);
}

// Grass blades drawn inside the tile, clear of its edges so tiles stay seamless.
Pixels grassVariant(const Pixels& base, int variant) {
  Canvas canvas = toCanvas(base);
  cairo_t* cr = canvas.cr();
  const int blades = 5 + variant * 2;
  for (int i = 0; i < blades; ++i) {
    const double x = 5 + rand01(variant, i, 11) * (T - 10),
                 y = 8 + rand01(variant, i, 12) * (T - 12);
    // A blade is at most 7 pixels tall and its root lies at 8 or lower, so the tip stays at least
    // one pixel below the top edge.
    const double h = 3 + rand01(variant, i, 13) * 4;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 1.5, y - h);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 1.5, y - h * 0.8);
    setColor(cr, i % 3 == 0 ? Rgba{0.62, 0.85, 0.38, 0.9} : Rgba{0.22, 0.48, 0.18, 0.8});
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }
  return fromCanvas(canvas);
}

// Draws on a copy of the base tile and returns an opaque result. Within each case the painting
// order matters: shadows first, then bodies, then highlights.
Pixels decorate(const Pixels& base, Decoration d, int variant) {
  Canvas canvas = toCanvas(base);
  cairo_t* cr = canvas.cr();
  const Rgba ink{0.15, 0.12, 0.1, 1};
  switch (d) {
    case Decoration::kFlowers: {
      static const Rgba petals[] = {
          {1, 0.92, 0.3, 1}, {1, 0.5, 0.6, 1}, {1, 1, 1, 1}, {0.65, 0.55, 1, 1}};
      for (int i = 0; i < 5; ++i) {
        const double x = 7 + rand01(variant, i, 21) * (T - 14),
                     y = 7 + rand01(variant, i, 22) * (T - 14);
        // Five flowers share four colours, so the first and last match; the variant shifts where
        // the cycle starts.
        const Rgba p = petals[(variant + i) % 4];
        for (int k = 0; k < 5; ++k) {
          const double a = k * 2 * M_PI / 5;
          ellipsePath(cr, x + std::cos(a) * 2.3, y + std::sin(a) * 2.3, 1.9, 1.9);
        }
        setColor(cr, p);
        cairo_fill(cr);
        ellipsePath(cr, x, y, 1.3, 1.3);
        setColor(cr, Rgba{1, 0.7, 0.1, 1});
        cairo_fill(cr);
      }
      break;
    }
    case Decoration::kStones: {
      for (int i = 0; i < 2 + variant; ++i) {
        const double x = 9 + rand01(variant, i, 31) * (T - 18),
                     y = 10 + rand01(variant, i, 32) * (T - 18);
        const double r = 4 + rand01(variant, i, 33) * 4;
        ellipsePath(cr, x + 1, y + 2, r, r * 0.6);
        setColor(cr, Rgba{0, 0, 0, 0.25});
        cairo_fill(cr);
        ellipsePath(cr, x, y, r, r * 0.7);
        fillStroke(cr, Rgba{0.62, 0.62, 0.6, 1}, ink, 1);
        ellipsePath(cr, x - r * 0.3, y - r * 0.25, r * 0.35, r * 0.2);
        setColor(cr, Rgba{0.85, 0.85, 0.82, 1});
        cairo_fill(cr);
      }
      break;
    }
    case Decoration::kMushrooms: {
      for (int i = 0; i < 3; ++i) {
        // Each mushroom has its own 4 pixel wide range of x, starting at 9, 17 and 25, which keeps
        // them from piling up.
        const double x = 9 + i * 8 + rand01(variant, i, 41) * 4,
                     y = 16 + rand01(variant, i, 42) * 10;
        cairo_rectangle(cr, x - 1.2, y, 2.4, 4);
        setColor(cr, Rgba{0.95, 0.92, 0.85, 1});
        cairo_fill(cr);
        // With y pointing down, the angles from pi to two pi trace the upper half of the circle,
        // giving a cap whose flat side sits on the stem's top.
        cairo_arc(cr, x, y, 4, M_PI, 2 * M_PI);
        fillStroke(cr, Rgba{0.85, 0.2, 0.15, 1}, ink, 0.8);
      }
      break;
    }
    case Decoration::kTuft: {
      for (int i = 0; i < 9; ++i) {
        const double x = 10 + rand01(variant, i, 51) * 16, y = 26;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x, y - 6, x + (i % 2 ? 4 : -4), y - 10, x + (i % 2 ? 6 : -6), y - 14);
        setColor(cr, i % 2 ? Rgba{0.25, 0.5, 0.18, 1} : Rgba{0.55, 0.8, 0.32, 1});
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
      }
      break;
    }
    case Decoration::kBush: {
      ellipsePath(cr, 18, 26, 12, 4);
      setColor(cr, Rgba{0, 0, 0, 0.25});
      cairo_fill(cr);
      for (auto [x, y, r] : {std::tuple{12.0, 20.0, 7.0}, std::tuple{23.0, 19.0, 8.0},
                             std::tuple{18.0, 13.0, 8.0}}) {
        ellipsePath(cr, x, y, r, r * 0.9);
        fillStroke(cr, Rgba{0.2, 0.5, 0.2, 1}, Rgba{0.08, 0.2, 0.08, 1}, 1);
        ellipsePath(cr, x - r * 0.3, y - r * 0.3, r * 0.4, r * 0.3);
        setColor(cr, Rgba{0.45, 0.72, 0.35, 1});
        cairo_fill(cr);
      }
      // The berries are the only thing that sets the second bush apart.
      if (variant == 1) {
        for (auto [x, y] : {std::pair{14.0, 17.0}, std::pair{22.0, 14.0}, std::pair{25.0, 21.0}}) {
          ellipsePath(cr, x, y, 1.6, 1.6);
          setColor(cr, Rgba{0.9, 0.15, 0.2, 1});
          cairo_fill(cr);
        }
      }
      break;
    }
    case Decoration::kNone:
      break;
  }
  return fromCanvas(canvas);
}

// Ground `g` over grass where the corners of `mask` say so, with a soft wobbly edge
// and a rim (darker soil, sand around water, shadow under trees).
Pixels blend(const Pixels& grass, const Pixels& ground, Ground g, int mask) {
  // The mask bits run clockwise from the top left corner: 1, 2, 4, 8.
  const double tl = mask & 1 ? 1 : 0, tr = mask & 2 ? 1 : 0, br = mask & 4 ? 1 : 0,
               bl = mask & 8 ? 1 : 0;
  Pixels px;
  for (int y = 0; y < T; ++y) {
    for (int x = 0; x < T; ++x) {
      const double u = (x + 0.5) / T, v = (y + 0.5) / T;
      // Bilinear weight of the covered corners; the ground's outline runs where f is 0.5. Mask 3,
      // both top corners, gives f = 1 - v and so a horizontal border at half height. Along an edge
      // only that edge's two corners count, so neighbours sharing them agree.
      double f = tl * (1 - u) * (1 - v) + tr * u * (1 - v) + br * u * v + bl * (1 - u) * v;
      // The wobble vanishes on the tile's edges, where neighbours must agree.
      f += 0.16 * std::sin(M_PI * u) * std::sin(M_PI * v) * (tileNoise(x, y, 3, 77 + mask) - 0.5) *
           2;
      // This finer wobble, at most 0.03 either way, may reach the edges because its noise wraps
      // and uses the same seed for all masks.
      f += 0.06 * (tileNoise(x, y, 6, 5) - 0.5);
      const double edge = 0.5;
      // Opacity rises from 0 to 1 while f goes from about 0.464 to 0.536. For mask 15 the wobbles
      // leave f at 0.81 or more, so the tile is the pure ground texture, which paintTileset relies
      // on for its extra full tiles.
      const double a = std::clamp((f - edge) * 14 + 0.5, 0.0, 1.0);
      Rgba base = grass[static_cast<std::size_t>(y * T + x)];
      Rgba top = ground[static_cast<std::size_t>(y * T + x)];
      // Strongest on the outline and gone once f is a ninth away from 0.5.
      const double rim = std::clamp(1 - std::abs(f - edge) * 9, 0.0, 1.0);
      if (g == Ground::kWater) {
        // Sand starts at f = 0.3 and is complete near 0.47, just before the water begins to show.
        if (f < edge)
          base = base.mix(Rgba{0.85, 0.78, 0.55, 1}, std::clamp((f - 0.3) * 6, 0.0, 1.0));
        top = top.mix(Rgba{0.85, 0.95, 1, 1}, rim * 0.6);
      } else if (g == Ground::kDirt) {
        top = top.mix(Rgba{0.5, 0.38, 0.22, 1}, rim * 0.5);
        base = base.mix(Rgba{0.28, 0.48, 0.2, 1}, rim * 0.4);
      } else if (g == Ground::kTrees) {
        if (f < edge)
          base = base.mix(Rgba{0.12, 0.3, 0.12, 1}, std::clamp((f - 0.25) * 3, 0.0, 0.7));
      }
      px[static_cast<std::size_t>(y * T + x)] = base.mix(top, a);
    }
  }
  return px;
}

}  // namespace

// The mask must have at least one of its low four bits set: mask 0 has no tile and would yield the
// number before the group. The ground must be one that paintTileset blends over grass.
int Tileset::blendTile(Ground ground, int mask) const {
  return blendStart[static_cast<int>(ground)] + (mask & 15) - 1;
}
// Counts only the extra tiles, not the plain full one that fullVariant also hands out.
int Tileset::fullVariants(Ground ground) const {
  return fullCount[static_cast<int>(ground)];
}
// Cycles through the plain tile and then the extras. With two extras, variants 0, 1, 2, 3 give
// plain, first, second, plain. The variant must not be negative.
int Tileset::fullVariant(Ground ground, int variant) const {
  const int count = fullCount[static_cast<int>(ground)];
  if (count == 0 || variant % (count + 1) == 0) return blendTile(ground, 15);
  return fullStart[static_cast<int>(ground)] + (variant % (count + 1)) - 1;
}
// Returns -1 for a corner combination that was not among the mixes given to paintTileset.
int Tileset::mixedTile(const CornerGrounds& corners) const {
  auto it = mixed.find(corners);
  return it == mixed.end() ? -1 : it->second;
}
int Tileset::decorationTile(Decoration d, int variant) const {
  const int i = static_cast<int>(d);
  // The lower bound of 1 avoids a modulo by zero for a decoration without tiles.
  return decorationStart[i] + variant % std::max(1, decorationCount[i]);
}
int Tileset::decorationVariants(Decoration d) const {
  return decorationCount[static_cast<int>(d)];
}

Tileset paintTileset(const std::vector<CornerGrounds>& mixes) {
  Tileset set;
  std::vector<Pixels> tiles;
  const Pixels grass = groundTexture(Ground::kGrass);
  set.grassVariants = 6;
  for (int v = 0; v < set.grassVariants; ++v) tiles.push_back(grassVariant(grass, v));
  for (Ground g : {Ground::kDirt, Ground::kWater, Ground::kTrees}) {
    const Pixels ground = groundTexture(g);
    // The start is taken before the tiles are appended. After 6 grass tiles, dirt gets 6 to 20,
    // water 21 to 35 and trees 36 to 50, in mask order.
    set.blendStart[static_cast<int>(g)] = static_cast<int>(tiles.size());
    for (int mask = 1; mask <= 15; ++mask) tiles.push_back(blend(grass, ground, g, mask));
  }
  // Extra full tiles: pebbles on the paths, lilies on the water.
  {
    // Must be a copy, not a reference: the push_back below may reallocate the list while later
    // variants still need this tile.
    const Pixels dirt = tiles[static_cast<std::size_t>(set.blendTile(Ground::kDirt, 15))];
    set.fullStart[static_cast<int>(Ground::kDirt)] = static_cast<int>(tiles.size());
    set.fullCount[static_cast<int>(Ground::kDirt)] = 2;
    for (int v = 0; v < 2; ++v) {
      Canvas canvas = toCanvas(dirt);
      cairo_t* cr = canvas.cr();
      for (int i = 0; i < 6; ++i) {
        const double x = 5 + rand01(v, i, 61) * (T - 10), y = 5 + rand01(v, i, 62) * (T - 10);
        ellipsePath(cr, x, y, 1.5 + rand01(v, i, 63) * 1.5, 1.2);
        setColor(cr, i % 2 ? Rgba{0.55, 0.45, 0.35, 1} : Rgba{0.86, 0.78, 0.64, 1});
        cairo_fill(cr);
      }
      if (v == 1) {
        // Cart tracks.
        for (int k : {12, 24}) {
          // The tracks stop 4 pixels short of the edges, so the tile still joins plain dirt.
          cairo_move_to(cr, k, 4);
          cairo_line_to(cr, k, T - 4);
        }
        setColor(cr, Rgba{0.55, 0.42, 0.26, 0.5});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
      tiles.push_back(fromCanvas(canvas));
    }
    const Pixels water = tiles[static_cast<std::size_t>(set.blendTile(Ground::kWater, 15))];
    set.fullStart[static_cast<int>(Ground::kWater)] = static_cast<int>(tiles.size());
    set.fullCount[static_cast<int>(Ground::kWater)] = 1;
    Canvas canvas = toCanvas(water);
    cairo_t* cr = canvas.cr();
    for (auto [x, y] : {std::pair{12.0, 14.0}, std::pair{24.0, 23.0}}) {
      cairo_move_to(cr, x, y);
      // Leaving out 0.3 radians on either side of the x axis and closing through the centre cuts
      // the leaf's notch, facing right.
      cairo_arc(cr, x, y, 5, 0.3, 2 * M_PI - 0.3);
      cairo_close_path(cr);
      fillStroke(cr, Rgba{0.3, 0.65, 0.3, 1}, Rgba{0.1, 0.3, 0.1, 1}, 0.8);
    }
    ellipsePath(cr, 13, 13, 1.8, 1.8);
    setColor(cr, Rgba{1, 0.75, 0.85, 1});
    cairo_fill(cr);
    tiles.push_back(fromCanvas(canvas));
  }
  const std::pair<Decoration, int> decorations[] = {{Decoration::kFlowers, 3},
                                                    {Decoration::kStones, 2},
                                                    {Decoration::kMushrooms, 1},
                                                    {Decoration::kTuft, 2},
                                                    {Decoration::kBush, 2}};
  for (auto [d, count] : decorations) {
    set.decorationStart[static_cast<int>(d)] = static_cast<int>(tiles.size());
    set.decorationCount[static_cast<int>(d)] = count;
    for (int v = 0; v < count; ++v)
      tiles.push_back(decorate(tiles[static_cast<std::size_t>(v % set.grassVariants)], d, v));
  }
  // Where grounds meet, each is laid over grass and the grounds below it. A lower ground
  // also reaches under the corners of the higher ones, so that the higher one's soft
  // edge shows the lower ground beneath and not a strip of grass; on the tile's edges
  // both edges fall on the same line, so the tile joins its neighbours.
  for (const CornerGrounds& corners : mixes) {
    // A repeated combination would only add an identical tile.
    if (set.mixed.count(corners)) continue;
    Pixels px = grass;
    for (Ground g : {Ground::kDirt, Ground::kWater, Ground::kTrees}) {
      int mask = 0;
      bool present = false;
      for (int k = 0; k < 4; ++k) {
        const Ground c = corners[static_cast<std::size_t>(k)];
        present = present || c == g;
        // The comparison needs Ground's numeric values to rise in the order of this loop, and
        // corners to follow blend's bit order. For dirt, water, grass, trees the masks are 11 for
        // dirt, 10 for water and 8 for trees.
        if (c != Ground::kGrass && static_cast<int>(c) >= static_cast<int>(g)) mask |= 1 << k;
      }
      // A ground that none of the corners has is skipped, even though higher corners put bits in
      // its mask.
      if (present) px = blend(px, groundTexture(g), g, mask);
    }
    set.mixed[corners] = static_cast<int>(tiles.size());
    tiles.push_back(px);
  }
  set.tileCount = static_cast<int>(tiles.size());
  set.columns = 8;
  // Rounds up, so a partly filled last row still gets its space: 65 tiles need 9 rows. Its unused
  // cells keep the zero fill and stay transparent.
  const int rows = (set.tileCount + set.columns - 1) / set.columns;
  set.image.width = set.columns * T;
  set.image.height = rows * T;
  set.image.pixels.assign(static_cast<std::size_t>(set.image.width) * set.image.height * 4, 0);
  for (int i = 0; i < set.tileCount; ++i)
    put(set.image, i, set.columns, tiles[static_cast<std::size_t>(i)]);
  return set;
}

}  // namespace assetgen
