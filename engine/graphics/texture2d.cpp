#include "engine/graphics/texture2d.h"

namespace engine {

bool Texture2D::isUsable(const Image& image) {
  return imageSizeWithinLimits(image.width, image.height) &&
         image.pixels.size() ==
             static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

RefPtr<Texture2D> Texture2D::create(Image image) {
  if (!isUsable(image)) return nullptr;
  return RefPtr<Texture2D>(new Texture2D(std::move(image)));
}

bool Texture2D::updateImage(Image image) {
  if (!isUsable(image)) return false;
  image_ = std::move(image);
  ++version_;
  return true;
}

}  // namespace engine
