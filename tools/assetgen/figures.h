#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

/// The reach of one attack, in scene points relative to the actor's position: a
/// trapezoid from the body outwards along the facing.
struct ReachSpec {
  std::string style;   ///< how the attack is drawn ("slash", "thrust", "cast", "slam", ...)
  double start = 0.0;  ///< distance of the near edge from the body centre
  double reach = 0.0;  ///< distance of the far edge
  double nearWidth = 0.0;
  double farWidth = 0.0;
};

/// One actor as the descriptions give it: what it looks like and where it hits.
struct FigureSpec {
  std::string name;  ///< "hero1", "npc7"
  std::string type;  ///< "hero" or "npc"
  int kind = 0;
  bool drawn = true;    ///< false for kinds that no map loads (collision data only)
  std::string style;    ///< "biped", "blob", "beast", "flyer"
  double height = 0.0;  ///< figure height in scene points (frames are 3/4 of it in pixels)
  double width = 0.0;   ///< body width in scene points
  // Proportions of a biped, as fractions of the height.
  double head = 0.13;
  double shoulders = 0.12;  ///< half the shoulder width
  double hips = 0.08;       ///< half the hip width
  double limb = 0.055;      ///< limb thickness
  double legs = 0.45;       ///< leg length
  double arms = 0.36;       ///< arm length
  double depth = 0.07;      ///< half the torso depth
  std::string headgear;  ///< "none", "headband", "hat", "helmet", "horns", "hood", "skull", "cap"
  std::string back;      ///< "none", "cape"
  std::string weapon;    ///< "none", "sword", "staff", "hammer", "club", "axe", "bone"
  double weaponLength = 0.4;  ///< fraction of the height
  struct Colors {
    Rgba skin, hair, top, bottom, boots, accent, outline, eyes, metal, wood, glow;
  } colors;
  std::vector<ReachSpec> attacks;  ///< heroes: 5 combo steps; kinds 2 and 12: one strike
  ReachSpec skill;                 ///< heroes: the skill's area around the body
  /// Heroes: seconds from the press to the normal attack's hit test. The strike is
  /// drawn on the frame showing then, so what the test reaches is what is seen.
  double strikeSeconds = 0.0;
  std::vector<std::pair<double, double>> bulletPoints;  ///< hero 2's skill landing points
};

/// Reads the figure descriptions (a JSON document with an "actors" array). On a fault
/// returns false with a line on stderr naming `name`.
bool readFigures(const std::string& json, const std::string& name, std::vector<FigureSpec>& out);

/// The figure called `name`, or null.
const FigureSpec* findFigure(const std::vector<FigureSpec>& figures, const std::string& name);

}  // namespace assetgen
