/*
 * Cuts pictures down to their visible pixels, lays them out on one atlas page and cuts them out
 * again. What trimFrame returns is the input of packFrames, which finds identical pictures by hash
 * and full comparison, gets a place for each distinct one from packRects and copies it there with
 * blit. cropFrame reads a picture back through the same turn in reverse, so the two must change
 * together. Pixels are four bytes each, alpha last, in rows from the top without gaps.
 */
#include "tools/assetgen/frame_packer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "tools/assetgen/rect_packer.h"

namespace assetgen {

namespace {

// Cairo's antialiasing leaves pixels of an alpha or two around soft shapes. Blended at
// 2/255 or less they change no colour a person can see, so trimming cuts them away.
constexpr std::uint8_t kInvisibleAlpha = 2;

// Mixes in the size first, so that pictures with the same bytes but another shape, such as 2 × 8
// and 4 × 4, get different starting states. A collision does no harm, since packFrames confirms
// each match with samePixels.
std::uint64_t hashPixels(const engine::Image& image) {
  std::uint64_t h = 1469598103934665603ull;
  auto mixIn = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mixIn(static_cast<std::uint64_t>(image.width));
  mixIn(static_cast<std::uint64_t>(image.height));
  for (std::uint8_t byte : image.pixels) mixIn(byte);
  return h;
}

bool samePixels(const engine::Image& a, const engine::Image& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Page pixel (x, y) of a picture stored a quarter turn clockwise holds the upright
// picture's pixel (y, height − 1 − x): its lower left corner lands at the top left.
void blit(engine::Image& page, const engine::Image& picture, const RectPlace& place) {
  const auto row = [&](int x, int y) {
    return page.pixels.data() + (static_cast<std::size_t>(y) * page.width + x) * 4;
  };
  if (!place.rotated) {
    for (int y = 0; y < picture.height; ++y) {
      std::memcpy(row(place.x, place.y + y),
                  picture.pixels.data() + static_cast<std::size_t>(y) * picture.width * 4,
                  static_cast<std::size_t>(picture.width) * 4);
    }
    return;
  }
  // Here x and y run over the turned rectangle, so their limits are swapped. For a picture 3 wide
  // and 2 high, page pixel (0, 0) takes picture pixel (0, 1) and page pixel (1, 0) takes (0, 0).
  for (int y = 0; y < picture.width; ++y) {
    for (int x = 0; x < picture.height; ++x) {
      const std::uint8_t* from =
          picture.pixels.data() +
          (static_cast<std::size_t>(picture.height - 1 - x) * picture.width + y) * 4;
      std::memcpy(row(place.x + x, place.y + y), from, 4);
    }
  }
}

}  // namespace

TrimmedFrame trimFrame(std::string name, const engine::Image& source) {
  // The bounds start inside out, so the first visible pixel sets all four, and x1 is still -1
  // afterwards when there was none.
  int x0 = source.width, y0 = source.height, x1 = -1, y1 = -1;
  for (int y = 0; y < source.height; ++y) {
    const std::uint8_t* row = source.pixels.data() + static_cast<std::size_t>(y) * source.width * 4;
    for (int x = 0; x < source.width; ++x) {
      if (row[x * 4 + 3] > kInvisibleAlpha) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) {
    // Nothing visible: keep a tiny transparent rectangle at the centre.
    const int w = source.width % 2 == 0 ? 2 : 1;
    const int h = source.height % 2 == 0 ? 2 : 1;
    // The size has the source's parity, so this division is exact: a width of 5 keeps column 2, a
    // width of 6 keeps columns 2 and 3.
    x0 = (source.width - w) / 2;
    y0 = (source.height - h) / 2;
    x1 = x0 + w - 1;
    y1 = y0 + h - 1;
  }
  // Even margins on both axes, so that the centre offset is whole.
  if ((source.width - (x1 - x0 + 1)) % 2 != 0) {
    // An odd margin means that at least one column was cut away, so when the right side has none
    // to give back, the left has. Columns 3 to 7 of 10 become 3 to 8: the margins sum to 4 and
    // offsetX is 1.
    if (x1 + 1 < source.width)
      ++x1;
    else
      --x0;
  }
  if ((source.height - (y1 - y0 + 1)) % 2 != 0) {
    if (y1 + 1 < source.height)
      ++y1;
    else
      --y0;
  }
  TrimmedFrame frame;
  frame.name = std::move(name);
  frame.sourceWidth = source.width;
  frame.sourceHeight = source.height;
  frame.trimX = x0;
  frame.trimY = y0;
  frame.pixels.width = x1 - x0 + 1;
  frame.pixels.height = y1 - y0 + 1;
  frame.pixels.pixels.resize(static_cast<std::size_t>(frame.pixels.width) * frame.pixels.height *
                             4);
  for (int y = 0; y < frame.pixels.height; ++y) {
    std::memcpy(frame.pixels.pixels.data() + static_cast<std::size_t>(y) * frame.pixels.width * 4,
                source.pixels.data() + (static_cast<std::size_t>(y0 + y) * source.width + x0) * 4,
                static_cast<std::size_t>(frame.pixels.width) * 4);
  }
  return frame;
}

std::optional<PackedSheet> packFrames(const std::vector<TrimmedFrame>& frames, int maxSide,
                                      int padding, bool allowRotation) {
  // One rectangle per distinct picture.
  std::vector<std::size_t> uniqueOf(frames.size());
  std::vector<std::size_t> uniqueSource;  // frame index that holds each unique picture
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    auto& bucket = byHash[hashPixels(frames[i].pixels)];
    // One past the last unique index means "not seen yet", and it is also the index a new picture
    // gets below.
    std::size_t found = uniqueSource.size();
    for (std::size_t u : bucket) {
      if (samePixels(frames[uniqueSource[u]].pixels, frames[i].pixels)) {
        found = u;
        break;
      }
    }
    if (found == uniqueSource.size()) {
      bucket.push_back(found);
      uniqueSource.push_back(i);
    }
    uniqueOf[i] = found;
  }

  std::vector<RectSize> sizes;
  for (std::size_t source : uniqueSource) {
    // Each rectangle carries its padding on the right and bottom only. The limit passed to
    // packRects grows by the same amount, because the outermost padding is cut off again: with
    // 4096 and 2 it may use 4098.
    sizes.push_back(
        {frames[source].pixels.width + padding, frames[source].pixels.height + padding});
  }
  const auto layout = packRects(sizes, maxSide + padding, allowRotation);
  if (!layout) return std::nullopt;

  PackedSheet sheet;
  // The last column and row of padding are not needed on the page's outer edges.
  sheet.page.width = std::max(1, layout->width - padding);
  sheet.page.height = std::max(1, layout->height - padding);
  if (sheet.page.width > maxSide || sheet.page.height > maxSide) return std::nullopt;
  // Zeroed pixels are fully transparent, which is what the padding between the pictures stays.
  sheet.page.pixels.assign(static_cast<std::size_t>(sheet.page.width) * sheet.page.height * 4, 0);
  for (std::size_t u = 0; u < uniqueSource.size(); ++u) {
    // Places are looked up by unique index, so `sizes` must keep the order of uniqueSource.
    blit(sheet.page, frames[uniqueSource[u]].pixels, layout->places[u]);
  }
  sheet.uniqueRects = static_cast<int>(uniqueSource.size());
  for (std::size_t source : uniqueSource) {
    sheet.usedPixels +=
        static_cast<std::int64_t>(frames[source].pixels.width) * frames[source].pixels.height;
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    const auto place = layout->places[uniqueOf[i]];
    // Frames that share a rectangle still keep their own name, source size and trim. Width and
    // height stay upright for a turned frame, as cropFrame expects.
    sheet.frames.push_back(PackedFrame{f.name, place.x, place.y, f.pixels.width, f.pixels.height,
                                       place.rotated, f.sourceWidth, f.sourceHeight, f.trimX,
                                       f.trimY, f.offsetX(), f.offsetY()});
  }
  return sheet;
}

engine::Image cropFrame(const engine::Image& page, const PackedFrame& f) {
  engine::Image out;
  out.width = f.width;
  out.height = f.height;
  out.pixels.resize(static_cast<std::size_t>(f.width) * f.height * 4);
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      // The inverse of blit's turn for a rotated frame.
      const int px = f.rotated ? f.x + f.height - 1 - y : f.x + x;
      // With the 3 × 2 picture from blit, upright pixel (0, 1) is read from the rectangle's top
      // left corner, where blit put it.
      const int py = f.rotated ? f.y + x : f.y + y;
      std::memcpy(out.pixels.data() + (static_cast<std::size_t>(y) * f.width + x) * 4,
                  page.pixels.data() + (static_cast<std::size_t>(py) * page.width + px) * 4, 4);
    }
  }
  return out;
}

}  // namespace assetgen
