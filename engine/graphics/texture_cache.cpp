#include "engine/graphics/texture_cache.h"

#include <utility>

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

RefPtr<Texture2D> TextureCache::addImage(const std::string& path) {
  if (auto found = textures_.find(path); found != textures_.end()) return found->second;
  auto image = loadImageFile(path);
  if (!image) return nullptr;  // the fault has been reported
  RefPtr<Texture2D> texture = Texture2D::create(std::move(image).value());
  if (!texture) return nullptr;
  texture->setPath(path);
  textures_.emplace(path, texture);
  return texture;
}

void TextureCache::addImageAsync(const std::string& path, Completion done) {
  ++pendingCompletions_;
  const std::uint64_t generation = generation_;
  if (auto found = textures_.find(path); found != textures_.end()) {
    // Even a cached texture is handed over on the main thread's next frame,
    // never from inside this call, so callers see one behaviour.
    post([generation, texture = found->second, done = std::move(done)] {
      TextureCache* cache = getInstance();
      if (generation != cache->generation_) return;
      --cache->pendingCompletions_;
      cache->runCompletion(texture, done);
    });
    return;
  }
  auto deliver = [this, generation, path, done = std::move(done)](Result<Image> image) mutable {
    // Moved, not copied, into the task: the completion may hold game objects
    // (the loading layer holds itself), and the last reference to them must
    // not be dropped on this thread when the loader lets go of its job.
    post([generation, path, image = std::move(image), done = std::move(done)]() mutable {
      getInstance()->complete(generation, path, std::move(image), done);
    });
  };
  loader_->enqueue(path, std::move(deliver));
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

void TextureCache::complete(std::uint64_t generation, const std::string& path, Result<Image> image,
                            const Completion& done) {
  if (generation != generation_) return;
  --pendingCompletions_;
  RefPtr<Texture2D> texture;
  if (auto found = textures_.find(path); found != textures_.end()) {
    texture = found->second;
  } else if (image) {
    texture = Texture2D::create(std::move(image).value());
    if (texture) {
      texture->setPath(path);
      textures_.emplace(path, texture);
    }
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
  return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->referenceCount() == 1) {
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
    if (it->second.get() == texture) {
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
}

}  // namespace engine
