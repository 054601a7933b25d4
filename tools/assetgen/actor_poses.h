#pragma once

#include "tools/assetgen/actor_painter.h"
#include "tools/assetgen/figures.h"

namespace assetgen {

/// True for two-legged figures, the only ones with weapon arms.
bool isBiped(const FigureSpec& f);

/// A biped standing at ease, its weapon where it carries it; `breath` 0 to 1 raises the
/// chest and shoulders a little.
BipedPose restPose(const FigureSpec& f, double breath);

/// Phase 0 to 1 through a stride of any figure style.
Pose walkFramePose(const FigureSpec& f, double phase);

/// Knocked back by a blow: `recoil` 0 (upright) to 1 (thrown back, arms flung).
Pose hitPose(const FigureSpec& f, double recoil);

/// The pose every normal attack of a biped settles into: the fighting stance with the
/// weapon back where the figure carries it.
BipedPose guardPose(const FigureSpec& f);

/// Smoothstep of `t` clamped to 0 … 1, and the linear mix of a and b.
double smooth(double t);
double lerp(double a, double b, double t);

}  // namespace assetgen
