#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/figures.h"
#include "tools/assetgen/frame_packer.h"

namespace assetgen {

/// The picture every frame of one actor is drawn on: the actor's position (the
/// sprite's centre) is the canvas centre, the feet stand half the figure below it.
struct ActorCanvas {
  int width = 0;
  int height = 0;
  double footX = 0.0;
  double footY = 0.0;
  double scale = 0.0;  ///< pixels per figure height along x
};
ActorCanvas actorCanvas(const FigureSpec& figure);

/// The facing an animation variant shows: 1 up, 2 up-right, 3 right, 4 down-right,
/// 5 down; as a yaw of the rig (0 towards the viewer, 180 away).
double variantYaw(int variant);
/// Direction of a variant on the ground, as an angle counter-clockwise from +x.
double variantAngle(int variant);

/// Draws animation `action` of `figure` ("zhan", "pao", "shang", "die", "gonga" …
/// "gonge" with a facing variant 1 to 5; "ji1", "ji2" with variant 0) as `frameCount`
/// trimmed frames named by the game's rule ("hero1_zhan1_1.png" …). Empty for an action
/// the figure does not have (the caller reports it).
std::vector<TrimmedFrame> renderActorAnimation(const FigureSpec& figure, const std::string& action,
                                               int variant, int frameCount);

/// The hero's portrait for the HUD ("hero1_touxiang.png"), `size` pixels square.
TrimmedFrame renderPortrait(const FigureSpec& figure, int size);

}  // namespace assetgen
