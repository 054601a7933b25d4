#include "tools/assetgen/rect_packer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>

namespace assetgen {

namespace {

// Pages up to this side are taken by every phone's GPU; larger ones only by most.
constexpr int kModestSide = 2048;
constexpr std::int64_t kModestAreaPercent = 3;

struct Box {
  int x, y, w, h;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool contains(const Box& o) const {
    return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
  }
  bool overlaps(const Box& o) const {
    return o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
  }
};

// How a rectangle picks its place among the free ones.
enum class Rule {
  // Where its bottom edge ends highest, leftmost on ties: on a page of open height the
  // pile grows evenly from the top.
  kBottomLeft,
  // Where it leaves the least on its shorter side: on a page of fixed size it fills
  // the holes that fit it best.
  kBestShortSide,
};

// The free space of a page as the list of its maximal empty rectangles (they overlap),
// so that holes left beside tall rectangles are filled by later, smaller ones.
class MaxRects {
 public:
  MaxRects(int width, int height, Rule rule) : rule_(rule) {
    free_.push_back({0, 0, width, height});
  }

  std::optional<RectPlace> insert(int w, int h, bool allowRotation) {
    std::pair<int, int> bestScore{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    std::optional<Box> best;
    bool bestRotated = false;
    for (const Box& f : free_) {
      for (int turn = 0; turn < (allowRotation && w != h ? 2 : 1); ++turn) {
        const int cw = turn ? h : w, ch = turn ? w : h;
        if (cw > f.w || ch > f.h) continue;
        const std::pair<int, int> score =
            rule_ == Rule::kBottomLeft
                ? std::pair{f.y + ch, f.x}
                : std::pair{std::min(f.w - cw, f.h - ch), std::max(f.w - cw, f.h - ch)};
        if (score < bestScore) {
          bestScore = score;
          best = Box{f.x, f.y, cw, ch};
          bestRotated = turn == 1;
        }
      }
    }
    if (!best) return std::nullopt;
    place(*best);
    extentW_ = std::max(extentW_, best->right());
    extentH_ = std::max(extentH_, best->bottom());
    return RectPlace{best->x, best->y, bestRotated};
  }

  int extentWidth() const { return extentW_; }
  int extentHeight() const { return extentH_; }

 private:
  void place(const Box& used) {
    std::vector<Box> added;
    for (std::size_t i = 0; i < free_.size();) {
      const Box f = free_[i];
      if (!f.overlaps(used)) {
        ++i;
        continue;
      }
      // The parts of f left, right, above and below the used rectangle.
      if (used.x > f.x) added.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.right() < f.right())
        added.push_back({used.right(), f.y, f.right() - used.right(), f.h});
      if (used.y > f.y) added.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.bottom() < f.bottom())
        added.push_back({f.x, used.bottom(), f.w, f.bottom() - used.bottom()});
      free_[i] = free_.back();
      free_.pop_back();
    }
    // Only the new pieces can be inside another free rectangle or hold an old one, so
    // they alone are compared: the list stays maximal at a cost linear in its length.
    std::vector<Box> kept;
    for (std::size_t a = 0; a < added.size(); ++a) {
      bool inside = false;
      for (std::size_t b = 0; b < added.size() && !inside; ++b) {
        if (a == b || !added[b].contains(added[a])) continue;
        // Of two equal pieces keep the first.
        inside = !added[a].contains(added[b]) || b < a;
      }
      for (const Box& f : free_) {
        if (inside) break;
        inside = f.contains(added[a]);
      }
      if (!inside) kept.push_back(added[a]);
    }
    free_.erase(std::remove_if(free_.begin(), free_.end(),
                               [&](const Box& f) {
                                 return std::any_of(kept.begin(), kept.end(),
                                                    [&](const Box& k) { return k.contains(f); });
                               }),
                free_.end());
    free_.insert(free_.end(), kept.begin(), kept.end());
  }

  Rule rule_;
  std::vector<Box> free_;
  int extentW_ = 0;
  int extentH_ = 0;
};

std::optional<RectLayout> layoutOnPage(const std::vector<RectSize>& sizes,
                                       const std::vector<std::size_t>& order, int width, int height,
                                       Rule rule, bool allowRotation, std::int64_t giveUpArea) {
  MaxRects bin(width, height, rule);
  RectLayout layout;
  layout.places.resize(sizes.size());
  for (std::size_t index : order) {
    auto place = bin.insert(sizes[index].width, sizes[index].height, allowRotation);
    if (!place) return std::nullopt;
    layout.places[index] = *place;
    // The extents only grow: a layout already as large as the best page cannot win.
    if (static_cast<std::int64_t>(bin.extentWidth()) * bin.extentHeight() >= giveUpArea)
      return std::nullopt;
  }
  layout.width = std::max(1, bin.extentWidth());
  layout.height = std::max(1, bin.extentHeight());
  return layout;
}

}  // namespace

std::optional<RectLayout> packRects(const std::vector<RectSize>& sizes, int maxSide,
                                    bool allowRotation) {
  if (sizes.empty()) return RectLayout{1, 1, {}};
  std::int64_t area = 0;
  int narrowest = 1;  // no page is narrower than what every rectangle needs standing its best way
  for (const auto& s : sizes) {
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    area += static_cast<std::int64_t>(s.width) * s.height;
    narrowest = std::max(narrowest, allowRotation ? std::min(s.width, s.height) : s.width);
  }
  if (narrowest > maxSide) return std::nullopt;

  // Big rectangles first, each order breaking ties by the index so that it is stable.
  using Less = std::function<bool(const RectSize&, const RectSize&)>;
  const std::vector<Less> orders = {
      [](const RectSize& a, const RectSize& b) { return a.height > b.height; },
      [](const RectSize& a, const RectSize& b) {
        return std::int64_t{a.width} * a.height > std::int64_t{b.width} * b.height;
      },
      [](const RectSize& a, const RectSize& b) {
        return std::max(a.width, a.height) > std::max(b.width, b.height);
      },
      [](const RectSize& a, const RectSize& b) { return a.width > b.width; },
  };

  // The smallest page of all, and the smallest that every phone's GPU takes.
  constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
  std::optional<RectLayout> best, bestModest;
  std::int64_t bestArea = kNone, bestModestArea = kNone;
  auto consider = [&](std::optional<RectLayout> layout) {
    if (!layout) return;
    const std::int64_t a = static_cast<std::int64_t>(layout->width) * layout->height;
    if (std::max(layout->width, layout->height) <= kModestSide && a < bestModestArea) {
      bestModestArea = a;
      bestModest = layout;
    }
    if (a < bestArea) {
      bestArea = a;
      best = std::move(layout);
    }
  };
  // A layout no smaller than both bests cannot replace either.
  auto giveUpArea = [&] { return bestModest ? std::max(bestArea, bestModestArea) : kNone; };
  const double side = std::sqrt(static_cast<double>(area));
  for (const Less& less : orders) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(sizes[a], sizes[b]); });
    // Page widths from a little under the square root of the area up to four times it:
    // wide pages suit piles of short frames, the square ones the rest.
    for (double w = std::max<double>(narrowest, side * 0.85);; w *= 1.04) {
      const int width = std::min(maxSide, static_cast<int>(std::lround(w)));
      // Bottom-left on a page of open height gives a height; best-short-side-fit then
      // looks for the lowest page of this width that still takes everything.
      auto open = layoutOnPage(sizes, order, width, maxSide, Rule::kBottomLeft, allowRotation,
                               giveUpArea());
      int low = static_cast<int>(area / width), high = open ? open->height : maxSide;
      consider(std::move(open));
      // Pages of this width as high as the best ones found so far cannot beat them.
      if (giveUpArea() != kNone) {
        high = static_cast<int>(std::min<std::int64_t>(high, giveUpArea() / width));
      }
      while (low < high) {
        const int mid = low + (high - low) / 2;
        auto fixed =
            layoutOnPage(sizes, order, width, mid, Rule::kBestShortSide, allowRotation, kNone);
        if (fixed) {
          high = std::min(mid, fixed->height);
          consider(std::move(fixed));
        } else {
          low = mid + 1;
        }
      }
      if (width == maxSide || w > side * 4) break;
    }
  }
  // A page within the modest side is worth a little more memory.
  if (bestModest && bestModestArea <= bestArea + bestArea * kModestAreaPercent / 100) {
    return bestModest;
  }
  return best;
}

}  // namespace assetgen
