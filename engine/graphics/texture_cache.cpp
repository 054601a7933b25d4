#include "engine/graphics/texture_cache.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/printable_text.h"
#include "engine/core/director.h"
#include "engine/graphics/frame_image_loader.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/image_load_thread.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
  static TextureCache instance;
  return &instance;
}

TextureCache::TextureCache() : loader_(std::make_unique<ImageLoadThread>()) {
  Director::getInstance()->addResetHook([this] { reset(); });
}

TextureCache::~TextureCache() = default;

namespace {

// The first word of this file's lines on stderr.
constexpr LogSource kLog{"texture"};

// A size for a message: "64.0 MiB", or "400 bytes" below a mebibyte.
std::string mebibytes(std::size_t bytes) {
  if (bytes < (std::size_t{1} << 20)) return std::to_string(bytes) + " bytes";
  const std::size_t tenths = (bytes * 10 + (std::size_t{1} << 19)) >> 20;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

}  // namespace

Result<TextureCache::Decoded> TextureCache::decode(std::string_view path,
                                                   Result<PictureFile> picture) {
  if (!picture) return Error{picture.error()};  // the fault has been reported
  // Counted in full also while the pixels wait to be decoded: what is
  // refused does not depend on when they are.
  const std::size_t bytes = picture->pixelBytes();
  std::optional<TextureBudget::Share> share = budget_.take(bytes);
  if (!share) {
    const std::string message =
        quotedName(path) + " (" + std::to_string(picture->width) + " x " +
        std::to_string(picture->height) + ", " + mebibytes(bytes) +
        " decoded) is refused: the textures would take more than their budget of " +
        mebibytes(budget_.limitBytes()) + " (" + mebibytes(budget_.heldBytes()) + " held)";
    logErrorOnce(kLog, "texture-budget:" + std::string(path), message);
    return Error{"texture " + message};
  }
  return Decoded{std::move(picture).value(), std::move(*share)};
}

RefPtr<Texture2D> TextureCache::cache(const std::string& path, Decoded decoded) {
  PictureFile& picture = decoded.picture;
  RefPtr<Texture2D> texture =
      picture.decodePixels ? Texture2D::createDecodedOnFirstUse(picture.width, picture.height,
                                                                std::move(picture.decodePixels))
                           : Texture2D::create(std::move(picture.image));
  if (!texture) return nullptr;  // its share goes back with `decoded`
  texture->setPath(path);
  textures_.emplace(path, Entry{texture, std::move(decoded.share)});
  return texture;
}

RefPtr<Texture2D> TextureCache::addImage(const std::string& path) {
  if (auto found = textures_.find(path); found != textures_.end()) return found->second.texture;
  auto decoded = decode(path, readPictureFile(path, decoding_));
  if (!decoded) return nullptr;  // the fault has been reported
  return cache(path, std::move(decoded).value());
}

void TextureCache::addImageAsync(const std::string& path, Completion done) {
  ++pendingCompletions_;
  const std::uint64_t generation = generation_;
  if (auto found = textures_.find(path); found != textures_.end()) {
    // Even a cached texture is handed over on the main thread's next frame,
    // never from inside this call, so callers see one behaviour.
    post([generation, texture = found->second.texture, done = std::move(done)] {
      TextureCache* cache = getInstance();
      if (generation != cache->generation_) return;
      --cache->pendingCompletions_;
      cache->runCompletion(texture, done);
    });
    return;
  }
  auto deliver = [this, generation, path,
                  done = std::move(done)](Result<PictureFile> picture) mutable {
    // The budget is asked here, on the loader's side: pictures waiting for
    // the main thread count, so a burst of requests cannot outrun it.
    // (Shared: a task is a std::function, which copies, and a share moves only.)
    auto decoded = std::make_shared<Result<Decoded>>(decode(path, std::move(picture)));
    // Moved, not copied, into the task: the completion may hold game objects
    // (the loading layer holds itself), and the last reference to them must
    // not be dropped on this thread when the loader lets go of its job.
    post([generation, path, decoded = std::move(decoded), done = std::move(done)]() mutable {
      getInstance()->complete(generation, path, std::move(*decoded), done);
    });
  };
  loader_->enqueue(path, decoding_, std::move(deliver));
}

void TextureCache::setLoadsOnePerFrame(bool onePerFrame) {
  if (onePerFrame == loadsOnePerFrame()) return;
  reset();
  if (onePerFrame) {
    loader_ = std::make_unique<FrameImageLoader>();
  } else {
    loader_ = std::make_unique<ImageLoadThread>();
  }
  onePerFrame_ = onePerFrame;
}

void TextureCache::runOnLoaderThread(std::function<std::function<void()>()> work) {
  auto task = [generation = generation_, work = std::move(work)] {
    std::function<void()> result = work();
    // Each is called once, so what it holds is moved on, not copied.
    return std::function<void()>([generation, result = std::move(result)]() mutable {
      if (!result) return;
      Director::getInstance()->postToMainThread([generation, result = std::move(result)] {
        if (generation == getInstance()->generation_) result();
      });
    });
  };
  // Without threads the work takes a frame of its own, in order with the
  // pictures; its result still reaches the main thread's queue.
  loader_->enqueueTask(std::move(task));
}

void TextureCache::complete(std::uint64_t generation, const std::string& path,
                            Result<Decoded> decoded, const Completion& done) {
  if (generation != generation_) return;
  --pendingCompletions_;
  RefPtr<Texture2D> texture;
  if (auto found = textures_.find(path); found != textures_.end()) {
    texture = found->second.texture;  // the new picture and its share are dropped
  } else if (decoded) {
    texture = cache(path, std::move(decoded).value());
  }
  runCompletion(std::move(texture), done);
}

void TextureCache::runCompletion(RefPtr<Texture2D> texture, const Completion& done) {
  // `texture` keeps the texture alive through the call, even if the
  // completion purges the cache.
  if (done) done(texture.get());
}

void TextureCache::setCompletionPoster(CompletionPoster poster) {
  poster_ = poster ? std::make_shared<const CompletionPoster>(std::move(poster)) : nullptr;
}

void TextureCache::post(std::function<void()> task) const {
  if (const auto poster = poster_) {
    (*poster)(std::move(task));
  } else {
    Director::getInstance()->postToMainThread(std::move(task));
  }
}

void TextureCache::waitForAsyncLoads() {
  loader_->waitUntilIdle();
}

Texture2D* TextureCache::getTextureForKey(std::string_view path) const {
  auto found = textures_.find(path);
  return found == textures_.end() ? nullptr : found->second.texture.get();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture->referenceCount() == 1) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  textures_.clear();
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.texture.get() == texture) {
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(std::string_view path) {
  if (auto found = textures_.find(path); found != textures_.end()) textures_.erase(found);
}

void TextureCache::reset() {
  loader_->stop();
  ++generation_;
  pendingCompletions_ = 0;
  textures_.clear();
  poster_.reset();
  budget_.setLimitBytes(TextureBudget::kDefaultLimitBytes);
  decoding_ = PixelDecoding::kAtLoad;
}

}  // namespace engine
