/*
 * Makes small pictures in memory and compares colours for the rendering tests. Pictures are
 * tightly packed RGBA, four bytes to a pixel with the top row first, and the reader and both
 * painters use that same layout, so a change to it has to be made in all three. The constants are
 * the colours that tests paint with and then look for in what was drawn.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "engine/base/color.h"
#include "engine/graphics/texture2d.h"
#include "engine/resources/image.h"

namespace desktop_test {

// The colour of pixel (x, y) of `image`, rows from the top.
inline engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
  // The row is widened to size_t before multiplying so that large pictures do not overflow int. In
  // a picture 3 wide, pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20. Nothing checks the range,
  // so x and y must lie inside the picture.
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// A picture of `width` × `height` pixels whose left half is `left` and right half `right`.
inline engine::Image twoColourImage(int width, int height, engine::Color4B left,
                                    engine::Color4B right) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // With an odd width the middle column goes to the right: a width of 5 gives 2 columns of
      // `left` and 3 of `right`.
      const engine::Color4B c = x < width / 2 ? left : right;
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
      image.pixels[at] = c.r;
      image.pixels[at + 1] = c.g;
      image.pixels[at + 2] = c.b;
      image.pixels[at + 3] = c.a;
    }
  }
  return image;
}

// A picture of `width` × `height` pixels coloured by `colourAt(x, y)` (y from the top).
template <class ColourAt>
engine::Image paintedImage(int width, int height, ColourAt colourAt) {
  // Called for its allocation and size; the loop below then overwrites each pixel.
  engine::Image image = twoColourImage(width, height, {}, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const engine::Color4B c = colourAt(x, y);
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
      image.pixels[at] = c.r;
      image.pixels[at + 1] = c.g;
      image.pixels[at + 2] = c.b;
      image.pixels[at + 3] = c.a;
    }
  }
  return image;
}

inline engine::RefPtr<engine::Texture2D> solidTexture(int width, int height, engine::Color4B c) {
  return engine::Texture2D::create(twoColourImage(width, height, c, c));
}

inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};
inline constexpr engine::Color4B kBlack{0, 0, 0, 255};

// Each channel within `tolerance` of the expected one (blending rounds).
inline ::testing::AssertionResult colourNear(const engine::Color4B& actual,
                                             const engine::Color4B& expected, int tolerance = 2) {
  // Taking the channels as int lets the differences go negative, so both directions are tested:
  // 253 against 255 passes with a tolerance of 2, 252 does not.
  const auto near = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  // Alpha takes no part in the comparison.
  if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "colour (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
         << "), expected (" << int{expected.r} << ", " << int{expected.g} << ", " << int{expected.b}
         << ")";
}

}  // namespace desktop_test
