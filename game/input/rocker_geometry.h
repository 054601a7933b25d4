#pragma once

#include "engine/base/vec2.h"

// The joystick's geometry, apart from its sprites and touches.

/// Whether a touch at `location` may activate a joystick of `radius` at
/// `center`: strictly inside the circle.
bool rockerAccepts(engine::Vec2 center, float radius, engine::Vec2 location);

/// Where the knob goes for a finger at `location`: the location itself when
/// it lies on or inside the circle, else the point where the line from the
/// centre to the finger crosses the circle.
engine::Vec2 rockerKnobPoint(engine::Vec2 center, float radius, engine::Vec2 location);

/// Angle in degrees of a knob displacement `offset`: the game's conversion
/// (see angleDegrees) of the normalised offset; 0 for no displacement.
float rockerAngle(engine::Vec2 offset);
