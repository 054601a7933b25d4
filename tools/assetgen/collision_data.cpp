/*
 * Derives hit boxes and attack areas from the figure specs and writes them as JSON text. Each
 * shape is a Quad of whole numbers around the actor's reference point, built from the figure's
 * size or from a ReachSpec. The two JSON writers walk the kinds in rising order, so an entry's
 * place in the array is its kind minus one, and they return an empty string when a figure is
 * missing.
 */
#include "tools/assetgen/collision_data.h"

#include <cmath>
#include <sstream>

namespace assetgen {

namespace {

std::string quadJson(const Quad& q) {
  std::ostringstream out;
  out << '[';
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (i) out << ',';
    out << "{\"x\":" << q[i][0] << ",\"y\":" << q[i][1] << '}';
  }
  out << ']';
  return out.str();
}

// The place in the array is the facing, so the order 0 to 7 must match the `dir` that reachQuad
// takes.
std::string facingsJson(const ReachSpec& reach) {
  std::ostringstream out;
  out << '[';
  for (int d = 0; d < 8; ++d) {
    if (d) out << ',';
    out << "{\"frame\":" << quadJson(reachQuad(reach, d)) << '}';
  }
  out << ']';
  return out.str();
}

const FigureSpec* figureOf(const std::vector<FigureSpec>& figures, const std::string& type,
                           int kind) {
  for (const auto& f : figures) {
    if (f.type == type && f.kind == kind) return &f;
  }
  return nullptr;
}

}  // namespace

Quad bodyQuad(const FigureSpec& f) {
  // Half sizes just under one half: a figure 60 wide and 100 tall gets x from -25 to 25 and y from
  // -46 to 46.
  const int hw = static_cast<int>(std::lround(f.width * 0.42));
  const int hh = static_cast<int>(std::lround(f.height * 0.46));
  return Quad{{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}};
}

Quad reachQuad(const ReachSpec& r, int dir) {
  // Facings turn clockwise from up while the angle runs anticlockwise from right: 0 gives 90
  // degrees, 1 gives 45 and 2 gives 0.
  const double a = (90.0 - 45.0 * dir) * M_PI / 180.0;
  const double ux = std::cos(a), uy = std::sin(a);
  // The unit vector to the left of the facing. For dir 0, a start of 10, reach of 100, near width
  // of 40 and far width of 80 give (20,10), (40,100), (-40,100), (-20,10).
  const double nx = -uy, ny = ux;
  auto pt = [&](double along, double across) {
    return std::array<int, 2>{static_cast<int>(std::lround(ux * along + nx * across)),
                              static_cast<int>(std::lround(uy * along + ny * across))};
  };
  return Quad{{pt(r.start, -r.nearWidth / 2), pt(r.reach, -r.farWidth / 2),
               pt(r.reach, r.farWidth / 2), pt(r.start, r.nearWidth / 2)}};
}

Quad areaQuad(const ReachSpec& r) {
  const int w = static_cast<int>(std::lround(r.reach));
  // Without a far width the half height comes from the reach: a reach of 100 gives 75.
  const int h = static_cast<int>(std::lround(r.farWidth > 0 ? r.farWidth / 2 : r.reach * 0.75));
  return Quad{{{-w, -h}, {w, -h}, {w, h}, {-w, h}}};
}

std::string heroCollisionJson(const std::vector<FigureSpec>& figures) {
  std::ostringstream out;
  out << "[\n";
  for (int kind = 1; kind <= 3; ++kind) {
    const FigureSpec* f = figureOf(figures, "hero", kind);
    if (!f) return {};
    out << "  {\n    \"attackedArea\": " << quadJson(bodyQuad(*f))
        << ",\n    \"normalAttack\": [\n";
    // Five steps are written whatever the figure holds; with three attacks, steps 3 and 4 take the
    // fixed reach below.
    for (int step = 0; step < 5; ++step) {
      const ReachSpec reach = static_cast<std::size_t>(step) < f->attacks.size()
                                  ? f->attacks[static_cast<std::size_t>(step)]
                                  : ReachSpec{"slash", 0, 100, 60, 100};
      out << "      {\"attack\": " << facingsJson(reach) << '}' << (step < 4 ? "," : "") << '\n';
    }
    out << "    ],\n    \"skillAttack\": " << quadJson(areaQuad(f->skill));
    if (!f->bulletPoints.empty()) {
      out << ",\n    \"bulletPoint\": [";
      for (std::size_t i = 0; i < f->bulletPoints.size(); ++i) {
        if (i) out << ',';
        out << "{\"x\":" << f->bulletPoints[i].first << ",\"y\":" << f->bulletPoints[i].second
            << '}';
      }
      out << ']';
    }
    out << "\n  }" << (kind < 3 ? "," : "") << '\n';
  }
  out << "]\n";
  return out.str();
}

std::string enemyCollisionJson(const std::vector<FigureSpec>& figures) {
  std::ostringstream out;
  out << "[\n";
  for (int kind = 1; kind <= 16; ++kind) {
    const FigureSpec* f = figureOf(figures, "npc", kind);
    if (!f) return {};
    out << "  {\"attackedArea\": " << quadJson(bodyQuad(*f));
    // Only the first attack counts here, and an enemy without attacks gets no "attackType" key.
    if (!f->attacks.empty()) out << ",\n   \"attackType\": " << facingsJson(f->attacks.front());
    out << '}' << (kind < 16 ? "," : "") << '\n';
  }
  out << "]\n";
  return out.str();
}

}  // namespace assetgen
