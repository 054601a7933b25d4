#include "engine/graphics/texture_cache.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "graphics_fixture.h"

namespace engine::graphics_test {
namespace {

class TextureCacheTest : public GraphicsTest {
 protected:
  TextureCache& cache = *TextureCache::getInstance();
};

// One completion as the cache delivered it.
struct Delivery {
  // Not retained here, so it is good for comparing with the cache's own pointer; null marks a
  // failed load.
  Texture2D* texture;
  std::thread::id thread;
  std::uint64_t frame;
};

TEST_F(TextureCacheTest, LoadsPngsAndArchivesOnceEach) {
  const ArchiveKey key{{1, 2, 3, 4}};
  setArchiveKey(1, 2, 3, 4);
  assets.writePng("a/plain.png", solidImage(3, 2, {255, 0, 0, 255}));
  assets.writeArchive("a/locked.pvr.ccz", solidImage(4, 5, {0, 255, 0, 255}), key);

  RefPtr<Texture2D> png = cache.addImage("a/plain.png");
  RefPtr<Texture2D> archive = cache.addImage("a/locked.pvr.ccz");
  ASSERT_TRUE(png);
  ASSERT_TRUE(archive);
  EXPECT_EQ(png->getPixelsWide(), 3);
  EXPECT_EQ(png->getPixelsHigh(), 2);
  EXPECT_EQ(archive->getContentSize(), Size(4, 5));
  // Pixels are bytes in red, green, blue, alpha order, so index 1 is the green of the first pixel:
  // 255 from {0, 255, 0, 255}, where index 0 would be 0.
  EXPECT_EQ(archive->getImage().pixels[1], 255) << "deciphered with the key that was set";
  EXPECT_EQ(cache.addImage("a/plain.png"), png) << "a second request gives the cached texture";
  EXPECT_EQ(cache.getTextureForKey("a/plain.png"), png.get());
  EXPECT_EQ(cache.getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, BadFilesGiveNullAndOneLine) {
  assets.writeText("broken.png", "not a png at all");
  // A fault is said once per process; a fresh name keeps repeated runs honest.
  static int run = 0;
  const std::string unknownFormat = "picture" + std::to_string(run++) + ".bmp";
  for (const std::string& path :
       {std::string("missing/nothing.png"), std::string("broken.png"), unknownFormat}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(cache.addImage(path)) << path;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // One newline means exactly one logged line: neither silence nor a second message from a
    // deeper layer passes.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
  }
  // Failures leave no entry behind, so three bad paths still count as zero textures.
  EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadsCompleteOnceOnTheMainThreadAlsoOnFailure) {
  assets.writePng("good.png", solidImage(2, 2, {1, 2, 3, 255}));
  std::vector<Delivery> good, missing;
  // Builds a separate callback per destination list. The callback keeps a reference to the list,
  // so both vectors must outlive the frames that deliver into them.
  const auto recorder = [this](std::vector<Delivery>& into) {
    return [this, &into](Texture2D* texture) {
      into.push_back({texture, std::this_thread::get_id(), harness.director().getTotalFrames()});
    };
  };
  cache.addImageAsync("good.png", recorder(good));
  ::testing::internal::CaptureStderr();
  // Requested after the capture starts, because the failure may be logged at any moment from here
  // until the frame has run.
  cache.addImageAsync("gone.png", recorder(missing));
  EXPECT_TRUE(cache.hasPendingAsyncLoads());
  EXPECT_TRUE(good.empty()) << "never from inside the request";

  cache.waitForAsyncLoads();
  EXPECT_TRUE(good.empty()) << "decoded, but the completion waits for a frame";
  harness.runFrames(1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Three spare frames give a wrongly repeated completion the chance to show up as a second entry
  // in the lists.
  harness.runFrames(3);

  ASSERT_EQ(good.size(), 1u);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(good[0].thread, std::this_thread::get_id());
  EXPECT_EQ(missing[0].thread, std::this_thread::get_id());
  EXPECT_EQ(good[0].frame, 1u) << "runs during the first frame after the decode";
  ASSERT_NE(good[0].texture, nullptr);
  EXPECT_EQ(good[0].texture, cache.getTextureForKey("good.png"));
  EXPECT_EQ(missing[0].texture, nullptr);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("gone.png"), std::string::npos);
  EXPECT_FALSE(cache.hasPendingAsyncLoads());
}

TEST_F(TextureCacheTest, AsyncRequestForACachedTextureCompletesNextFrameWithIt) {
  assets.writePng("ui/p.png", solidImage(1, 1, {9, 9, 9, 255}));
  RefPtr<Texture2D> cached = cache.addImage("ui/p.png");
  std::vector<Texture2D*> received;
  cache.addImageAsync("ui/p.png", [&](Texture2D* texture) { received.push_back(texture); });
  EXPECT_TRUE(received.empty());
  // Nothing needs decoding, yet the request counts as pending until its completion has run.
  EXPECT_TRUE(cache.hasPendingAsyncLoads());
  harness.runFrames(1);
  EXPECT_EQ(received, std::vector<Texture2D*>{cached.get()});
  EXPECT_FALSE(cache.hasPendingAsyncLoads());
}

TEST_F(TextureCacheTest, ACompletionMayStartTheNextLoad) {
  // The loading screen's pattern: each completion asks for the next atlas.
  for (int i = 0; i < 3; ++i) {
    assets.writePng("seq" + std::to_string(i) + ".png", solidImage(1, 1, {0, 0, 0, 255}));
  }
  std::vector<std::uint64_t> frames;
  // A std::function held by name lets the lambda call itself through the reference. It must stay
  // alive until the last completion has run.
  std::function<void(int)> load = [&](int i) {
    // The index is captured by value because load's parameter is gone by the time the completion
    // runs.
    cache.addImageAsync("seq" + std::to_string(i) + ".png", [&, i](Texture2D* texture) {
      ASSERT_NE(texture, nullptr);
      frames.push_back(harness.director().getTotalFrames());
      if (i < 2) load(i + 1);
    });
  };
  load(0);
  // Frame 1 completes seq0 and requests seq1, the next wait decodes it and frame 2 completes it,
  // and so on up to frame 3. The two extra frames would expose a repeat.
  for (int frame = 0; frame < 5; ++frame) {
    cache.waitForAsyncLoads();  // as the headless runner does before each frame
    harness.runFrames(1);
  }
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(cache.getTextureCount(), 3u);
}

TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesNobodyElseHolds) {
  assets.writePng("kept.png", solidImage(1, 1, {0, 0, 0, 255}));
  assets.writePng("dropped.png", solidImage(1, 1, {0, 0, 0, 255}));
  RefPtr<Texture2D> kept = cache.addImage("kept.png");
  // The returned reference dies with this statement, leaving the cache as the sole holder, unlike
  // "kept.png" above.
  cache.addImage("dropped.png");
  cache.removeUnusedTextures();
  EXPECT_EQ(cache.getTextureForKey("kept.png"), kept.get());
  EXPECT_EQ(cache.getTextureForKey("dropped.png"), nullptr);
  // Empties the cache even of textures still held outside, where the purge above spared them.
  cache.removeAllTextures();
  EXPECT_EQ(cache.getTextureCount(), 0u);
  EXPECT_EQ(kept->getPixelsWide(), 1) << "a texture held elsewhere lives on";
}

TEST_F(TextureCacheTest, ResetForgetsRequestsInFlight) {
  assets.writePng("late.png", solidImage(1, 1, {0, 0, 0, 255}));
  int calls = 0;
  cache.addImageAsync("late.png", [&](Texture2D*) { ++calls; });
  cache.waitForAsyncLoads();  // its completion now waits in the director's queue
  cache.reset();
  EXPECT_FALSE(cache.hasPendingAsyncLoads());
  harness.runFrames(2);
  EXPECT_EQ(calls, 0) << "a completion of before the reset never runs after it";
  EXPECT_EQ(cache.getTextureCount(), 0u);

  // The increment tells the outcomes apart: 1 for a texture, 100 for null, so a final 1 means a
  // single successful completion.
  cache.addImageAsync("late.png", [&](Texture2D* texture) { calls += texture ? 1 : 100; });
  cache.waitForAsyncLoads();
  harness.runFrames(1);
  EXPECT_EQ(calls, 1) << "the loader starts again after a reset";
}

// Decoded pixels are held to the budget: a picture past it is refused by
// name as a broken one is, a texture dropped gives its bytes back, and
// pictures decoded for the main thread count while they wait.
TEST_F(TextureCacheTest, PicturesPastTheBudgetAreRefusedByName) {
  EXPECT_EQ(cache.budget().limitBytes(), std::size_t{256} << 20);
  // 10 × 10 pixels: 400 bytes each; room for two and a half.
  cache.budget().setLimitBytes(1000);
  for (const char* name : {"one.png", "two.png", "three.png", "four.png"})
    assets.writePng(name, solidImage(10, 10, {0, 0, 0, 255}));
  RefPtr<Texture2D> one = cache.addImage("one.png");
  ASSERT_TRUE(one);
  ASSERT_TRUE(cache.addImage("two.png"));
  EXPECT_EQ(cache.budget().heldBytes(), 800u);

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(cache.addImage("three.png"));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "texture: \"three.png\" (10 x 10, 400 bytes decoded) is refused: the textures "
            "would take more than their budget of 1000 bytes (800 bytes held)\n");
  EXPECT_EQ(cache.getTextureCount(), 2u);

  // "two.png" is held by the cache alone: dropping it makes room.
  cache.removeUnusedTextures();
  EXPECT_EQ(cache.budget().heldBytes(), 400u) << "the texture held elsewhere keeps its share";
  EXPECT_TRUE(cache.addImage("three.png"));

  // Two asynchronous loads decoded before either completes: the second is
  // refused on the loader's side, and its completion receives null.
  cache.removeTextureForKey("three.png");
  std::vector<Texture2D*> received;
  ::testing::internal::CaptureStderr();
  for (const char* name : {"two.png", "four.png"})
    cache.addImageAsync(name, [&](Texture2D* texture) { received.push_back(texture); });
  cache.waitForAsyncLoads();
  EXPECT_EQ(cache.budget().heldBytes(), 800u) << "a decoded picture counts while it waits";
  harness.runFrames(1);
  said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], cache.getTextureForKey("two.png"));
  EXPECT_EQ(received[1], nullptr);
  EXPECT_NE(said.find("texture: \"four.png\""), std::string::npos) << said;

  // A reset empties the cache, which gives every share back, and restores the limit.
  cache.reset();
  EXPECT_EQ(cache.budget().limitBytes(), TextureBudget::kDefaultLimitBytes);
  EXPECT_EQ(cache.budget().heldBytes(), 0u);
}

// The bytes of `image` as a texture archive whose compressed pixels are
// broken past their first bytes: the header and the sizes are all right.
std::vector<std::uint8_t> archiveWithBrokenPixels(const Image& image) {
  std::vector<std::uint8_t> bytes = encodeTextureArchive(image, std::nullopt);
  const std::size_t payload = bytes.size() - kTextureArchiveHeaderBytes;
  for (std::size_t i = kTextureArchiveHeaderBytes + payload / 2; i < bytes.size(); ++i)
    bytes[i] ^= 0x5a;
  return bytes;
}

// Pixels decoded on first use: the texture is there at load with the
// header's size and its whole share of the budget, its pixels come on the
// first getImage(), and every fault of a file is refused at load with the
// same line as a load that decodes, but for broken compressed pixels, which
// are said when they are first decoded.
TEST_F(TextureCacheTest, PixelsDecodedOnFirstUseAreTheFilesWithTheSameRefusals) {
  const ArchiveKey key{{5, 6, 7, 8}};
  setArchiveKey(5, 6, 7, 8);
  const Image red = solidImage(3, 2, {255, 0, 0, 255});
  const Image green = solidImage(4, 5, {0, 255, 0, 128});
  assets.writePng("good.png", red);
  assets.writeArchive("good.pvr.ccz", green, key);
  cache.setPixelDecoding(PixelDecoding::kOnFirstUse);
  struct Good {
    const char* path;
    const Image& image;
  };
  for (const Good& good : {Good{"good.png", red}, Good{"good.pvr.ccz", green}}) {
    SCOPED_TRACE(good.path);
    const std::size_t heldBefore = cache.budget().heldBytes();
    RefPtr<Texture2D> texture = cache.addImage(good.path);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), good.image.width);
    EXPECT_EQ(texture->getPixelsHigh(), good.image.height);
    EXPECT_FALSE(texture->holdsPixels()) << "nothing decoded yet";
    EXPECT_EQ(cache.budget().heldBytes() - heldBefore,
              static_cast<std::size_t>(good.image.width * good.image.height * 4));
    EXPECT_EQ(texture->getImage().pixels, good.image.pixels);
    EXPECT_TRUE(texture->holdsPixels());
  }

  // Each broken file once with the pixels decoded at load, once on first use.
  std::vector<std::uint8_t> unknownFlags = encodeTextureArchive(green, key);
  unknownFlags[6] |= 2;
  std::vector<std::uint8_t> shortPayload = encodeTextureArchive(solidImage(600, 600, {}), key);
  shortPayload.resize(100);
  shortPayload[24] = 100 - 28;  // the payload's size, so that only its length is wrong
  shortPayload[25] = 0;
  shortPayload[26] = 0;
  shortPayload[27] = 0;
  struct Broken {
    const char* path;
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Broken> refusedAtLoad = {
      {"header.png", {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H'}},
      {"bad-magic.pvr.ccz", {'P', 'B', 'T', 'Y', 1, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                             0,   0,   1,   0,   0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
      {"flags.pvr.ccz", unknownFlags},
      {"wrong-key.pvr.ccz", encodeTextureArchive(green, ArchiveKey{{9, 9, 9, 9}})},
      {"short-payload.pvr.ccz", shortPayload},
  };
  const auto load = [&](const Broken& file, PixelDecoding decoding) {
    cache.setPixelDecoding(decoding);
    ::testing::internal::CaptureStderr();
    const bool loaded = cache.addImage(file.path) != nullptr;
    cache.removeTextureForKey(file.path);
    return std::pair(loaded, ::testing::internal::GetCapturedStderr());
  };
  for (const Broken& file : refusedAtLoad) {
    SCOPED_TRACE(file.path);
    assets.writeBytes(file.path, file.bytes);
    const auto [loadedDecoding, saidDecoding] = load(file, PixelDecoding::kAtLoad);
    const auto [loadedLater, saidLater] = load(file, PixelDecoding::kOnFirstUse);
    EXPECT_FALSE(loadedDecoding);
    EXPECT_FALSE(loadedLater);
    EXPECT_NE(saidDecoding.find(file.path), std::string::npos) << saidDecoding;
    EXPECT_EQ(saidLater, saidDecoding);
  }

  // Broken compressed pixels: refused at load when decoded then; otherwise a
  // texture of the header's size that draws nothing once the same line is said.
  assets.writeBytes("pixels.pvr.ccz", archiveWithBrokenPixels(green));
  const Broken pixels{"pixels.pvr.ccz", {}};
  const auto [loadedDecoding, saidDecoding] = load(pixels, PixelDecoding::kAtLoad);
  EXPECT_FALSE(loadedDecoding);
  EXPECT_NE(saidDecoding.find("pixels.pvr.ccz"), std::string::npos) << saidDecoding;
  cache.setPixelDecoding(PixelDecoding::kOnFirstUse);
  ::testing::internal::CaptureStderr();
  RefPtr<Texture2D> texture = cache.addImage("pixels.pvr.ccz");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing is wrong with the header";
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->getContentSize(), Size(4, 5));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(texture->getImage().pixels.empty());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), saidDecoding);
  EXPECT_TRUE(texture->getImage().pixels.empty()) << "and said once";

  cache.reset();
  EXPECT_EQ(cache.pixelDecoding(), PixelDecoding::kAtLoad) << "a reset restores the default";
}

// Without threads the cache decodes one picture a frame on the main thread:
// a frame never holds more than one decode, and every request still
// completes once, in order, the frame after its decode.
class OnePerFrameTest : public TextureCacheTest {
 protected:
  OnePerFrameTest() { cache.setLoadsOnePerFrame(true); }
  // The cache outlives the test, so the mode has to be switched back or later tests would run in
  // it.
  ~OnePerFrameTest() override { cache.setLoadsOnePerFrame(false); }
};

TEST_F(OnePerFrameTest, DecodesOneRequestEachFrameAndCompletesItTheFrameAfter) {
  for (const char* name : {"a.png", "b.png"})
    assets.writePng(name, solidImage(1, 1, {0, 0, 0, 255}));
  std::vector<Delivery> received;
  const auto record = [&](Texture2D* texture) {
    received.push_back({texture, std::this_thread::get_id(), harness.director().getTotalFrames()});
  };
  ::testing::internal::CaptureStderr();
  // The missing file sits in the middle to show that a failure takes its turn and does not hold up
  // the request behind it.
  for (const char* name : {"a.png", "gone.png", "b.png"}) cache.addImageAsync(name, record);
  std::vector<std::size_t> cachedAfterFrame;
  for (int frame = 1; frame <= 5; ++frame) {
    harness.runFrames(1);
    cachedAfterFrame.push_back(cache.getTextureCount());
  }
  ::testing::internal::GetCapturedStderr();

  ASSERT_EQ(received.size(), 3u);
  // Frame 1 decodes a.png. Frame 2 completes it and tries gone.png, frame 3 reports that failure
  // and decodes b.png, and frame 4 completes b.png.
  EXPECT_EQ(received[0].frame, 2u);
  EXPECT_EQ(received[1].frame, 3u);
  EXPECT_EQ(received[2].frame, 4u);
  EXPECT_EQ(received[0].texture, cache.getTextureForKey("a.png"));
  EXPECT_EQ(received[1].texture, nullptr) << "a missing file completes too, with null";
  EXPECT_EQ(received[2].texture, cache.getTextureForKey("b.png"));
  for (const Delivery& d : received) EXPECT_EQ(d.thread, std::this_thread::get_id());
  // The count rises with the completion, not the decode: a.png is decoded in frame 1 but counted
  // after frame 2, and b.png after frame 4.
  EXPECT_EQ(cachedAfterFrame, (std::vector<std::size_t>{0, 1, 1, 2, 2}));
  EXPECT_FALSE(cache.hasPendingAsyncLoads());
}

TEST_F(OnePerFrameTest, WaitingDecodesNowAndResetForgetsWhatIsQueued) {
  assets.writePng("late.png", solidImage(1, 1, {0, 0, 0, 255}));
  int calls = 0;
  cache.addImageAsync("late.png", [&](Texture2D*) { calls += 100; });
  // Reset comes straight after the request, with no wait or frame between, so the picture is still
  // undecoded in the queue.
  cache.reset();
  harness.runFrames(3);
  EXPECT_EQ(calls, 0) << "a request of before the reset never completes";

  cache.addImageAsync("late.png", [&](Texture2D* texture) { calls += texture ? 1 : 10; });
  cache.waitForAsyncLoads();  // as the headless runner does before each frame
  // One frame is enough because the wait has done the decode; without it, frame 1 would decode and
  // frame 2 complete.
  harness.runFrames(1);
  EXPECT_EQ(calls, 1) << "decoded by the wait, completed by the next frame";
}

// The work that goes with a picture (a frame list's parse) takes a frame of
// its own on the main thread, in order with the pictures; with no thread at
// all in the program, nothing may start one.
TEST_F(OnePerFrameTest, LoaderWorkTakesItsOwnFrameInOrderOnTheMainThread) {
  assets.writePng("a.png", solidImage(1, 1, {0, 0, 0, 255}));
  std::vector<std::string> order;
  // A default id stands for no thread, so the comparison below also fails if the work never ran.
  std::thread::id workThread;
  std::uint64_t workFrame = 0;
  cache.addImageAsync("a.png", [&](Texture2D*) { order.push_back("picture"); });
  // The work runs on the loader's turn and returns a second function, which the cache runs
  // afterwards as the completion.
  cache.runOnLoaderThread([&]() -> std::function<void()> {
    workThread = std::this_thread::get_id();
    workFrame = harness.director().getTotalFrames();
    return [&] { order.push_back("work's result"); };
  });
  harness.runFrames(4);
  EXPECT_EQ(workThread, std::this_thread::get_id());
  EXPECT_EQ(workFrame, 2u) << "the frame after the picture's decode";
  EXPECT_EQ(order, (std::vector<std::string>{"picture", "work's result"}));
  EXPECT_FALSE(cache.hasPendingAsyncLoads());
}

}  // namespace
}  // namespace engine::graphics_test
