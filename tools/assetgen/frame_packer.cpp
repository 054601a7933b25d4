#include "tools/assetgen/frame_packer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace assetgen {

namespace {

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

struct Placement {
  int x = 0;
  int y = 0;
};

// Bottom-left skyline packing on a page of fixed width: each rectangle goes where its
// top edge is lowest (y grows downwards), leftmost on ties.
class Skyline {
 public:
  explicit Skyline(int width) : width_(width) { nodes_.push_back({0, 0, width}); }

  std::optional<Placement> insert(int w, int h, int maxHeight) {
    int bestY = std::numeric_limits<int>::max();
    int bestX = 0;
    std::size_t bestIndex = nodes_.size();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const int x = nodes_[i].x;
      if (x + w > width_) break;
      int y = 0;
      int covered = 0;
      for (std::size_t j = i; j < nodes_.size() && covered < w; ++j) {
        y = std::max(y, nodes_[j].y);
        covered = nodes_[j].x + nodes_[j].width - x;
      }
      if (y + h <= maxHeight && y < bestY) {
        bestY = y;
        bestX = x;
        bestIndex = i;
      }
    }
    if (bestIndex == nodes_.size()) return std::nullopt;
    place(bestIndex, bestX, bestY + h, w);
    height_ = std::max(height_, bestY + h);
    return Placement{bestX, bestY};
  }

  int height() const { return height_; }

 private:
  struct Node {
    int x;
    int y;
    int width;
  };

  void place(std::size_t index, int x, int top, int w) {
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(index), Node{x, top, w});
    // Cut the nodes the new one now covers.
    for (std::size_t i = index + 1; i < nodes_.size();) {
      const int end = x + w;
      if (nodes_[i].x >= end) break;
      const int shrink = end - nodes_[i].x;
      if (shrink >= nodes_[i].width) {
        nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      nodes_[i].x += shrink;
      nodes_[i].width -= shrink;
      break;
    }
    // Merge neighbours of equal height.
    for (std::size_t i = 0; i + 1 < nodes_.size();) {
      if (nodes_[i].y == nodes_[i + 1].y) {
        nodes_[i].width += nodes_[i + 1].width;
        nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i + 1));
      } else {
        ++i;
      }
    }
  }

  int width_;
  int height_ = 0;
  std::vector<Node> nodes_;
};

struct Layout {
  int width = 0;
  int height = 0;
  std::vector<Placement> places;  // per unique rectangle
};

std::optional<Layout> layoutAtWidth(const std::vector<std::pair<int, int>>& sizes,
                                    const std::vector<std::size_t>& order, int width, int maxSide) {
  Skyline skyline(width);
  Layout layout;
  layout.width = width;
  layout.places.resize(sizes.size());
  for (std::size_t index : order) {
    auto place = skyline.insert(sizes[index].first, sizes[index].second, maxSide);
    if (!place) return std::nullopt;
    layout.places[index] = *place;
  }
  layout.height = std::max(1, skyline.height());
  return layout;
}

}  // namespace

TrimmedFrame trimFrame(std::string name, const engine::Image& source) {
  int x0 = source.width, y0 = source.height, x1 = -1, y1 = -1;
  for (int y = 0; y < source.height; ++y) {
    const std::uint8_t* row = source.pixels.data() + static_cast<std::size_t>(y) * source.width * 4;
    for (int x = 0; x < source.width; ++x) {
      if (row[x * 4 + 3] != 0) {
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
    x0 = (source.width - w) / 2;
    y0 = (source.height - h) / 2;
    x1 = x0 + w - 1;
    y1 = y0 + h - 1;
  }
  // Even margins on both axes, so that the centre offset is whole.
  if ((source.width - (x1 - x0 + 1)) % 2 != 0) {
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
                                      int padding) {
  // One rectangle per distinct picture.
  std::vector<std::size_t> uniqueOf(frames.size());
  std::vector<std::size_t> uniqueSource;  // frame index that holds each unique picture
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    auto& bucket = byHash[hashPixels(frames[i].pixels)];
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

  std::vector<std::pair<int, int>> sizes;
  std::int64_t area = 0;
  int widest = 1;
  for (std::size_t source : uniqueSource) {
    const int w = frames[source].pixels.width + padding;
    const int h = frames[source].pixels.height + padding;
    sizes.emplace_back(w, h);
    area += static_cast<std::int64_t>(w) * h;
    widest = std::max(widest, w);
  }
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
    return sizes[a].first > sizes[b].first;
  });

  std::optional<Layout> best;
  const int start = std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area)) * 0.9));
  for (double w = start; w <= maxSide + 0.5; w *= 1.05) {
    const int width = std::min(maxSide, static_cast<int>(w));
    auto layout = layoutAtWidth(sizes, order, width, maxSide);
    if (!layout) continue;
    const auto pageArea = static_cast<std::int64_t>(layout->width) * layout->height;
    if (!best || pageArea < static_cast<std::int64_t>(best->width) * best->height) best = layout;
    if (width == maxSide) break;
  }
  if (!best) return std::nullopt;

  PackedSheet sheet;
  // The last column and row of padding are not needed on the page's outer edges.
  int pageW = 1, pageH = 1;
  for (std::size_t u = 0; u < uniqueSource.size(); ++u) {
    const auto& px = frames[uniqueSource[u]].pixels;
    pageW = std::max(pageW, best->places[u].x + px.width);
    pageH = std::max(pageH, best->places[u].y + px.height);
  }
  sheet.page.width = pageW;
  sheet.page.height = pageH;
  sheet.page.pixels.assign(static_cast<std::size_t>(pageW) * pageH * 4, 0);
  for (std::size_t u = 0; u < uniqueSource.size(); ++u) {
    const auto& px = frames[uniqueSource[u]].pixels;
    const auto [x, y] = best->places[u];
    for (int row = 0; row < px.height; ++row) {
      std::memcpy(sheet.page.pixels.data() + (static_cast<std::size_t>(y + row) * pageW + x) * 4,
                  px.pixels.data() + static_cast<std::size_t>(row) * px.width * 4,
                  static_cast<std::size_t>(px.width) * 4);
    }
  }
  sheet.uniqueRects = static_cast<int>(uniqueSource.size());
  for (std::size_t source : uniqueSource) {
    sheet.usedPixels +=
        static_cast<std::int64_t>(frames[source].pixels.width) * frames[source].pixels.height;
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    const auto place = best->places[uniqueOf[i]];
    sheet.frames.push_back(PackedFrame{f.name, place.x, place.y, f.pixels.width, f.pixels.height,
                                       f.sourceWidth, f.sourceHeight, f.trimX, f.trimY, f.offsetX(),
                                       f.offsetY()});
  }
  return sheet;
}

}  // namespace assetgen
