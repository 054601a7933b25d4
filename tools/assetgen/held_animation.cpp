#include "tools/assetgen/held_animation.h"

namespace assetgen {

std::vector<int> holdPattern(int frameCount, std::initializer_list<double> shares) {
  double total = 0;
  for (double s : shares) total += s;
  std::vector<int> pattern;
  for (int i = 0; i < frameCount; ++i) {
    // A middle that falls on a boundary belongs to the later segment; the nudge keeps
    // rounding in the sums of the shares from deciding that.
    const double at = (i + 0.5) / frameCount * total + 1e-9 * total;
    int segment = 0;
    double end = 0;
    for (double s : shares) {
      end += s;
      if (at < end || segment + 1 == static_cast<int>(shares.size())) break;
      ++segment;
    }
    pattern.push_back(segment);
  }
  return pattern;
}

}  // namespace assetgen
