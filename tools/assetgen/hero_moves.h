#pragma once

#include <string>

#include "tools/assetgen/actor_painter.h"
#include "tools/assetgen/held_animation.h"

namespace assetgen {

/// Combo step `step` (1 to 5) of a biped's normal attack in facing `variant` (1 to 5),
/// `frameCount` frames: a wind-up while the figure's hit test is still to come, the
/// strike from the frame before that test to the frame after (its trail drawn inside
/// the attack's polygon, on the facing side), and the guard every step of that facing
/// settles into.
HeldAnimation attackAnimation(const ActorPainter& painter, int variant, int step, int frameCount);

/// A hero's skill ("ji1", "ji2"), `frameCount` frames, drawn without facings.
HeldAnimation skillAnimation(const ActorPainter& painter, const std::string& action,
                             int frameCount);

}  // namespace assetgen
