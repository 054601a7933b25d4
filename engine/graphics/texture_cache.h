#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/base/result.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/texture2d.h"
#include "engine/graphics/texture_budget.h"

namespace engine {

class ImageLoader;

/// The textures loaded from files, by asset name ("ui/fightUI.pvr.ccz").
/// Pictures are ".png" files or ".pvr.ccz" texture archives (deciphered with
/// the key given to setArchiveKey). The cache holds one reference to each
/// texture; everything else that uses one (frames, sprites, tiles) holds its
/// own, so a purge only drops what nobody else holds.
///
/// Asynchronous loads are decoded on one loader thread, in the order they
/// were asked for; each request's completion then runs on the main thread
/// through the director's task queue, exactly once, at the start of a later
/// frame, also when the file is missing or broken (it receives null then,
/// and the reason has been written to stderr once). Everything but the
/// decoding happens on the main thread. Where there are no threads, loads
/// can instead be decoded on the main thread one per frame
/// (setLoadsOnePerFrame); completions come the same way.
///
/// The decoded pixels are held to a budget (TextureBudget, 256 MiB by
/// default): a picture that would take the cached textures and those decoded
/// for it past the budget is refused as a broken file is (null, one line on
/// stderr naming it and the budget), so that a tree of many large pictures
/// cannot take the machine's memory. A texture dropped from the cache gives
/// its share back.
///
/// A program that draws nothing most of the time (the headless runner) may
/// have the pixels decoded on first use (setPixelDecoding): a load then
/// reads the file and checks all but its compressed pixel data, and the
/// texture, of the header's size and with its share of the budget, decodes
/// its pixels when a renderer or a screenshot first asks for them. What is
/// refused at load, the budget's accounting and every size stay the same; a
/// file whose compressed pixels alone are broken is found at that first use
/// (its line on stderr then, and the texture draws nothing).
///
/// A singleton. reset() (run between tests by the engine's reset hook)
/// stops the loader thread, forgets every pending request (their
/// completions never run) and empties the cache.
class TextureCache {
 public:
  /// Completion of an asynchronous load: the texture, or null on failure.
  /// The texture stays alive at least until the completion returns.
  using Completion = std::function<void(Texture2D*)>;

  /// The process-wide cache.
  static TextureCache* getInstance();

  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture of `path`, loaded now if it is not cached yet. Null when
  /// the file is missing or cannot be decoded (one line on stderr naming it).
  RefPtr<Texture2D> addImage(const std::string& path);
  /// Loads `path` on the loader thread and runs `done` on the main thread
  /// when it is ready (see the class comment). A texture that is already
  /// cached is not loaded again: `done` receives it at the start of the next
  /// frame. A texture that finishes loading while an equal one was cached in
  /// the meantime is dropped in favour of the cached one.
  void addImageAsync(const std::string& path, Completion done);
  /// Runs `work` on the loader thread, after every load asked for before it,
  /// and the function it returns on the main thread, through the director's
  /// task queue at the start of a later frame (never after a reset). For the
  /// reading and parsing that goes with a picture: `work` and what it returns
  /// are made and dropped on the loader thread and may hold no engine object.
  /// waitForAsyncLoads() waits for it as for a load. Where the cache loads
  /// one picture per frame (no threads), `work` takes a frame of its own on
  /// the main thread, in order with the pictures.
  void runOnLoaderThread(std::function<std::function<void()>()> work);
  /// Whether some asynchronous request has not had its completion run yet.
  bool hasPendingAsyncLoads() const { return pendingCompletions_ > 0; }
  /// Blocks until every request made so far has been decoded and its
  /// completion handed to the main thread's queue (it runs with the next
  /// frame). The headless runner calls it before each frame, so that in
  /// virtual time no frame begins while a load is in flight.
  void waitForAsyncLoads();

  /// True: asynchronous loads are decoded on the main thread, one per frame
  /// (FrameImageLoader), for a program without threads; false (the
  /// default): on the loader thread. Set it before the first load; a
  /// change drops the requests in flight, as reset() does.
  void setLoadsOnePerFrame(bool onePerFrame);
  bool loadsOnePerFrame() const { return onePerFrame_; }

  /// When the pixels of the pictures loaded from now on are decoded: at
  /// load (the default) or on first use (see the class comment). A reset
  /// restores the default.
  void setPixelDecoding(PixelDecoding decoding) { decoding_ = decoding; }
  PixelDecoding pixelDecoding() const { return decoding_; }

  /// The cached texture of `path`, or null. Non-owning: valid while cached
  /// or held elsewhere.
  Texture2D* getTextureForKey(std::string_view path) const;
  /// Drops the textures that only the cache holds.
  void removeUnusedTextures();
  /// Drops the cache's reference to every texture (those held elsewhere live on).
  void removeAllTextures();
  /// Drops the cache's reference to `texture`, if it is cached.
  void removeTexture(Texture2D* texture);
  /// Drops the cache's reference to the texture of `path`, if any.
  void removeTextureForKey(std::string_view path);
  /// Number of textures cached.
  std::size_t getTextureCount() const { return textures_.size(); }

  /// The budget of decoded pixels; its limit may be changed at any time (a
  /// lower limit refuses the next pictures, it drops nothing). A reset
  /// restores the default limit.
  TextureBudget& budget() { return budget_; }

  /// Hands each asynchronous completion to the main thread. Default (and
  /// with an empty poster): Director::postToMainThread. Replays hand them on
  /// in the frames a recording saw them run. Called from the loader thread
  /// and the main thread; set it while no load is pending. A reset restores
  /// the default.
  using CompletionPoster = std::function<void(std::function<void()>)>;
  void setCompletionPoster(CompletionPoster poster);

  /// Back to the state of a fresh process: loader stopped, requests
  /// forgotten, cache empty, the default completion poster.
  void reset();

 private:
  TextureCache();
  ~TextureCache();

  // A picture read (and decoded, or to be decoded) with its share of the budget.
  struct Decoded {
    PictureFile picture;
    TextureBudget::Share share;
  };
  // The picture of `path`, read and within the budget; any thread.
  Result<Decoded> decode(std::string_view path, Result<PictureFile> picture);
  // Caches the texture of a decoded picture; null when it cannot be made.
  RefPtr<Texture2D> cache(const std::string& path, Decoded decoded);

  // Runs on the main thread: the request's texture (cached, or made from the
  // decoded image) goes to its completion.
  void complete(std::uint64_t generation, const std::string& path, Result<Decoded> decoded,
                const Completion& done);
  static void runCompletion(RefPtr<Texture2D> texture, const Completion& done);

  struct Entry {
    RefPtr<Texture2D> texture;
    TextureBudget::Share share;
  };
  TextureBudget budget_;
  std::map<std::string, Entry, std::less<>> textures_;
  // The loader thread, or the one-per-frame loader (setLoadsOnePerFrame).
  std::unique_ptr<ImageLoader> loader_;
  bool onePerFrame_ = false;
  PixelDecoding decoding_ = PixelDecoding::kAtLoad;
  // Completions posted to the main thread carry the generation they were
  // asked in; after a reset they find a newer one and do nothing.
  std::uint64_t generation_ = 1;
  int pendingCompletions_ = 0;
  // Read by the loader thread: changed only while no load is pending.
  std::shared_ptr<const CompletionPoster> poster_;
  void post(std::function<void()> task) const;
};

}  // namespace engine
