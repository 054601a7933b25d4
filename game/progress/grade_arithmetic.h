#pragma once

#include <cstdint>

/// The arithmetic of hero grades where a stored grade may be anything the
/// store holds: the upgrade held at the top of the 32-bit range, and the hero
/// panel's figures worked in 64 bits. Pure functions.

/// Whether `grade` is the top of its range, where no upgrade goes further.
bool isTopGrade(std::int32_t grade);

/// The grade an upgrade from `grade` leads to: one more, or `grade` itself
/// at the top of the range (never wrapping round to the bottom).
std::int32_t upgradedGrade(std::int32_t grade);

/// A figure the hero panel shows for `value` × `numerator` / `denominator`
/// (hero 2's damage × 3/2, hero 3's skill × 3/1): worked in 64 bits,
/// truncated toward zero, and held within the 32-bit range. `denominator`
/// is 1 or more.
std::int32_t panelFigure(std::int32_t value, std::int32_t numerator, std::int32_t denominator);
