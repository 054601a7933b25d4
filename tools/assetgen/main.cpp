// The asset generator: draws, packs and writes the whole asset tree the game loads.
//
//   assetgen --source <assets folder> --out <asset tree> [--contact-sheet <png>]
//            [--stamp <file>] [--jobs <n>]
//
// It says what it makes, a line per atlas or group of files, and how long it took.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/resources/layout_reader.h"
#include "engine/resources/png_codec.h"
#include "game/shell/asset_manifest.h"
#include "tools/assetgen/atlas_plan.h"
#include "tools/assetgen/audio_files.h"
#include "tools/assetgen/char_maps.h"
#include "tools/assetgen/collision_data.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/field_map.h"
#include "tools/assetgen/figures.h"
#include "tools/assetgen/layout_preview.h"
#include "tools/assetgen/output_files.h"
#include "tools/assetgen/sheet_writer.h"
#include "tools/assetgen/sound_effects.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the steady clock, so a change of the system time during a run cannot distort the reported
// durations.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// `source` and `out` are required. An unset `contactSheet` or `stamp` skips that output, and
// `jobs` at 0 leaves the thread count to `defaultJobs`.
struct Options {
  std::string source;
  std::string out;
  std::string contactSheet;
  std::string stamp;
  unsigned jobs = 0;
};

// Without --jobs the generator uses as many threads as the build may run
// jobs (CMAKE_BUILD_PARALLEL_LEVEL, which `cmake --build` also follows), else
// every core: a build told to use 4 jobs on a shared machine keeps to 4.
unsigned defaultJobs() {
  if (const char* level = std::getenv("CMAKE_BUILD_PARALLEL_LEVEL")) {
    // `atoi` gives 0 for text that is not a number, so such a value, like zero or a negative one,
    // falls through to the core count.
    if (const int jobs = std::atoi(level); jobs > 0) return static_cast<unsigned>(jobs);
  }
  // `hardware_concurrency` may return 0 when the count is unknown. At least one thread is needed,
  // or `runJobs` would run nothing.
  return std::max(1u, std::thread::hardware_concurrency());
}

// Fills `o` from left to right, so a repeated option keeps its last value. Returns false after
// printing the reason, and the caller then exits with status 2.
bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument as the value and moves `i` past it. When there is none it
    // returns false, so the option fails every test below and ends at the error message.
    auto next = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string jobs;
    if (arg == "--source" && next(o.source)) continue;
    if (arg == "--out" && next(o.out)) continue;
    if (arg == "--contact-sheet" && next(o.contactSheet)) continue;
    if (arg == "--stamp" && next(o.stamp)) continue;
    if (arg == "--jobs" && next(jobs)) {
      // A given count is raised to at least 1, so `--jobs 0` means one thread and not the default.
      o.jobs = static_cast<unsigned>(std::max(1, std::atoi(jobs.c_str())));
      continue;
    }
    std::cerr << "assetgen: unknown or incomplete argument \"" << arg << "\"\n";
    return false;
  }
  if (o.source.empty() || o.out.empty()) {
    std::cerr << "usage: assetgen --source DIR --out DIR [--contact-sheet PNG] [--stamp FILE] "
                 "[--jobs N]\n";
    return false;
  }
  return true;
}

// Work shared by the jobs: their report lines and results.
class Run {
 public:
  // The lock keeps lines from different jobs from mixing, and the flush shows progress at once.
  void say(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::cout << line << "\n" << std::flush;
  }
  // Reports and remembers a failure without stopping other jobs. `generate` looks at the flag once
  // the pool has finished.
  void fail(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::cerr << "assetgen: " << line << "\n";
    failed_ = true;
  }
  bool failed() const { return failed_; }

  // `order` sets the place on the contact sheet, so the layout doesn't depend on which job ends
  // first. Atlases use their plan index, the map and fonts 999 to 1003, and layout previews 2000
  // upwards.
  void addStrip(int order, engine::Image strip) {
    std::lock_guard lock(mutex_);
    strips_.emplace(order, std::move(strip));
  }
  // Moves the images out in key order and takes no lock. Call it once, after the worker threads
  // have joined and the last strip has been added.
  std::vector<engine::Image> strips() {
    std::vector<engine::Image> out;
    for (auto& [order, s] : strips_) out.push_back(std::move(s));
    return out;
  }
  void addPage(const std::string& atlas, std::int64_t pixels) {
    std::lock_guard lock(mutex_);
    pages_[atlas] = pixels;
  }
  // Cuts each frame out of the packed page and files it under its own name. A name that occurs
  // again replaces the earlier picture.
  void addPreviewFrames(const assetgen::PackedSheet& sheet) {
    std::lock_guard lock(mutex_);
    for (const auto& f : sheet.frames)
      pictures_.frames[f.name] = assetgen::cropFrame(sheet.page, f);
  }
  void addPreviewFile(const std::string& name, const engine::Image& image) {
    std::lock_guard lock(mutex_);
    pictures_.files[name] = image;
  }
  // Hands out a reference without locking, so it may be read only when no job can still add
  // pictures.
  const assetgen::PreviewPictures& pictures() const { return pictures_; }

  // Gives 0 for an atlas that no job recorded.
  std::int64_t pagePixels(const std::string& atlas) const {
    auto it = pages_.find(atlas);
    return it == pages_.end() ? 0 : it->second;
  }

 private:
  // Guards the containers below and both output streams while jobs run. The unlocked readers rely
  // on the pool having joined.
  std::mutex mutex_;
  // Atomic so that `failed()` can read it without the mutex.
  std::atomic<bool> failed_{false};
  std::multimap<int, engine::Image> strips_;
  std::map<std::string, std::int64_t> pages_;
  assetgen::PreviewPictures pictures_;
};

// The layouts drawn with the generated pictures, three to a row, for the contact sheet.
void addLayoutPreviews(Run& run, const std::string& out) {
  std::vector<std::string> titles;
  std::vector<engine::Image> pictures;
  int row = 0;
  for (const auto& req : assetManifest::layouts()) {
    std::string text;
    // Reads the layouts back from the output tree, so the job that copies them must have finished.
    // One that can't be read is left out of the sheet.
    if (!assetgen::readTextFile(out + "/" + std::string(req.file), text)) continue;
    auto layout = engine::readLayout(text, req.file);
    if (!layout) {
      run.fail(std::string(req.file) + ": " + layout.error());
      continue;
    }
    titles.emplace_back(req.file);
    const bool title = req.file == assetManifest::kTitleLayout;
    pictures.push_back(
        assetgen::previewLayout(*layout, run.pictures(), title ? "fengmian.png" : ""));
    // Seven layouts, for example, give two full rows with keys 2000 and 2001. The last picture is
    // left for the call after the loop, which uses key 2002.
    if (pictures.size() == 3) {
      run.addStrip(2000 + row++, assetgen::pictureRow(titles, pictures, 320));
      titles.clear();
      pictures.clear();
    }
  }
  if (!pictures.empty()) run.addStrip(2000 + row, assetgen::pictureRow(titles, pictures, 320));
}

// Runs each job once on `threads` workers and returns when all are done. `threads` must be at
// least 1, and `jobs` must not change meanwhile. A job must not let an exception escape, since
// that would end the process.
void runJobs(std::vector<std::function<void()>>& jobs, unsigned threads) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // The atomic increment gives each worker a different index. With two workers, jobs 0 and 1
      // start together, and whichever worker is free first takes job 2.
      for (std::size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
    });
  }
  // Joining also makes the jobs' results visible to the calling thread, which then reads `Run`
  // without locks.
  for (auto& t : pool) t.join();
}

// Renders, packs and writes one atlas, then records its results in `run`. Any failed step reports
// and returns, so an atlas that was not written adds no page size, preview frames or strip.
void atlasJob(Run& run, const Options& o, const assetgen::AtlasPlan& plan,
              const std::vector<assetgen::FigureSpec>& figures, int order) {
  const auto start = Clock::now();
  std::vector<assetgen::TrimmedFrame> frames;
  std::string error;
  if (!assetgen::renderAtlasFrames(plan, figures, frames, error)) {
    run.fail(plan.name + ": " + error);
    return;
  }
  // Pictures stay upright: SDL's software renderer (screenshots, the offscreen
  // driver) draws an axis-aligned textured quad through its blit path, which
  // ignores a quarter-turned texture mapping, so a rotated frame would show
  // turned. Turning saved only a few percent of texture memory.
  auto sheet = assetgen::packFrames(frames, 4096, 2, /*allowRotation=*/false);
  if (!sheet) {
    run.fail(plan.name + ": the frames do not fit on one 4096 x 4096 page");
    return;
  }
  if (!assetgen::writeAtlas(o.out, plan.name, *sheet)) {
    run.fail(plan.name + ": cannot write the atlas");
    return;
  }
  // The cast comes before the multiplication, so the area is computed in 64 bits.
  run.addPage(plan.name, static_cast<std::int64_t>(sheet->page.width) * sheet->page.height);
  // `rfind` with position 0 can match only at the start, so these are prefix tests. Layout
  // previews get the `ui/` frames and those of `hero/` atlases whose name doesn't end in `b`.
  if (plan.name.rfind("ui/", 0) == 0 ||
      (plan.name.rfind("hero/", 0) == 0 && plan.name.back() != 'b')) {
    run.addPreviewFrames(*sheet);
  }
  run.addStrip(order, assetgen::contactStrip(plan.name, *sheet, !plan.actor.empty()));
  char line[256];
  std::snprintf(line, sizeof line,
                "atlas %-26s %4zu frames, %4d pictures, %4d x %-4d page (%2.0f%% used), %.2f s",
                plan.name.c_str(), frames.size(), sheet->uniqueRects, sheet->page.width,
                sheet->page.height,
                100.0 * static_cast<double>(sheet->usedPixels) /
                    (static_cast<double>(sheet->page.width) * sheet->page.height),
                secondsSince(start));
  run.say(line);
}

// Reports its own failure, so callers only need to stop.
bool writePng(Run& run, const std::string& root, const std::string& name,
              const engine::Image& image) {
  auto png = engine::encodePng(image);
  if (!png || !assetgen::writeAssetFile(root, name, *png)) {
    run.fail(name + ": cannot write");
    return false;
  }
  return true;
}

}  // namespace

// Reads the inputs, runs the jobs on the pool, then does the totals, contact sheet and stamp on
// this thread alone. Returns 2 for bad arguments, 1 for any other handled failure and 0 on
// success.
int generate(int argc, char** argv) {
  Options o;
  if (!parseOptions(argc, argv, o)) return 2;
  const auto start = Clock::now();
  std::string figuresText, atlasesText, mapText;
  const std::string figuresFile = o.source + "/art/figures.json";
  const std::string atlasesFile = o.source + "/art/atlases.json";
  const std::string mapFile = o.source + "/map/map01_design.txt";
  if (!assetgen::readTextFile(figuresFile, figuresText) ||
      !assetgen::readTextFile(atlasesFile, atlasesText) ||
      !assetgen::readTextFile(mapFile, mapText)) {
    return 1;
  }
  std::vector<assetgen::FigureSpec> figures;
  std::vector<assetgen::AtlasPlan> plans;
  if (!assetgen::readFigures(figuresText, figuresFile, figures) ||
      !assetgen::readAtlasPlans(atlasesText, atlasesFile, plans)) {
    return 1;
  }

  // The jobs capture this, the options and the parsed inputs by reference. That holds because
  // `runJobs` joins its threads before any of them goes out of scope.
  Run run;
  std::vector<std::function<void()>> jobs;
  // The biggest atlases first, so that the pool stays busy to the end.
  std::vector<std::size_t> order(plans.size());
  // Sorting indices leaves `plans` untouched, so an index still names the same plan afterwards.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Estimates the work as a frame count, with each facing entry counted five times, once per
  // facing. Ten plain frames, a facing entry of 6 and an animation of 4 weigh 10 + 30 + 4 = 44.
  auto weight = [&](const assetgen::AtlasPlan& p) {
    int frames = static_cast<int>(p.frames.size());
    for (const auto& f : p.facing) frames += 5 * f.second;
    for (const auto& a : p.animations) frames += a.second;
    return frames;
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return weight(plans[a]) > weight(plans[b]);
  });
  for (std::size_t i : order) {
    // `i` is copied because the loop variable changes before the job runs. Passing it as the
    // strip's order keeps the contact sheet in plan order, not in order of size.
    jobs.emplace_back([&, i] { atlasJob(run, o, plans[i], figures, static_cast<int>(i)); });
  }
  jobs.emplace_back([&] {
    const auto t = Clock::now();
    std::vector<std::pair<std::string, assetgen::Sound>> effects = assetgen::makeSoundEffects();
    int count = 0;
    for (const auto& [name, sound] : effects) {
      // The length test comes first because `size() - 4` would wrap round on a shorter name. For
      // `hit.mp3`, 7 characters long, the comparison starts at 3 and matches.
      const bool mp3 = name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
      const auto bytes = mp3 ? assetgen::mp3File(sound, 96) : assetgen::wavFile(sound);
      if (bytes.empty() || !assetgen::writeAssetFile(o.out, name, bytes)) {
        run.fail(name + ": cannot encode or write");
        return;
      }
      ++count;
    }
    char line[128];
    std::snprintf(line, sizeof line, "sounds: %d effects (WAV and MP3), %.2f s", count,
                  secondsSince(t));
    run.say(line);
  });
  jobs.emplace_back([&] {
    const auto t = Clock::now();
    const auto music = assetgen::makeMusic();
    const auto bytes = assetgen::mp3File(music, 112);
    if (bytes.empty() ||
        !assetgen::writeAssetFile(o.out, std::string(assetManifest::kMusic), bytes)) {
      run.fail("music: cannot encode or write");
      return;
    }
    char line[128];
    // The length is samples divided by rate, so 88200 samples at 44100 give 2.0 s. The KiB figure
    // is rounded down.
    std::snprintf(line, sizeof line, "music: %s, %.1f s of tune, %zu KiB, %.2f s",
                  std::string(assetManifest::kMusic).c_str(),
                  static_cast<double>(music.samples.size()) / music.sampleRate, bytes.size() / 1024,
                  secondsSince(t));
    run.say(line);
  });
  jobs.emplace_back([&] {
    const auto t = Clock::now();
    engine::Image field, tiles;
    if (!assetgen::buildFieldMap(mapText, mapFile, o.out, &field, &tiles)) {
      run.fail("map: cannot build the field map");
      return;
    }
    // Keys from 999 put these strips after the atlases, as long as there are fewer than 999 plans.
    run.addStrip(999, assetgen::pictureStrip("map/map01.tmx (the whole field)", field, 560));
    run.addStrip(1000, assetgen::pictureStrip("map/field_tiles.png", tiles, 300));
    char line[128];
    std::snprintf(line, sizeof line, "map: %s with its tileset, %.2f s",
                  std::string(assetManifest::kTileMap).c_str(), secondsSince(t));
    run.say(line);
  });
  jobs.emplace_back([&] {
    const auto t = Clock::now();
    const auto numbers = assetgen::paintNumberFont(assetgen::kNumberFirstChar);
    const auto counters = assetgen::paintNumberFont(assetgen::kCounterFirstChar);
    const auto captions = assetgen::paintCaptionFont();
    // The first failed write ends the chain, and `writePng` has already reported it.
    if (!writePng(run, o.out, std::string(assetManifest::kNumberFont), numbers) ||
        !writePng(run, o.out, std::string(assetManifest::kCounterFont), counters) ||
        !writePng(run, o.out, std::string(assetManifest::kCaptionFont), captions)) {
      return;
    }
    // Stored under the asset names, by which the preview looks up image files.
    run.addPreviewFile(std::string(assetManifest::kNumberFont), numbers);
    run.addPreviewFile(std::string(assetManifest::kCounterFont), counters);
    run.addPreviewFile(std::string(assetManifest::kCaptionFont), captions);
    // The keys decide the order on the sheet, not these calls: numbers, then captions, then
    // counters.
    run.addStrip(1001,
                 assetgen::pictureStrip(std::string(assetManifest::kNumberFont), numbers, 33));
    run.addStrip(1003,
                 assetgen::pictureStrip(std::string(assetManifest::kCounterFont), counters, 33));
    run.addStrip(1002,
                 assetgen::pictureStrip(std::string(assetManifest::kCaptionFont), captions, 30));
    char line[128];
    std::snprintf(line, sizeof line, "fonts: %s, %s, %.2f s",
                  std::string(assetManifest::kNumberFont).c_str(),
                  std::string(assetManifest::kCaptionFont).c_str(), secondsSince(t));
    run.say(line);
  });
  jobs.emplace_back([&] {
    const std::string hero = assetgen::heroCollisionJson(figures);
    const std::string enemy = assetgen::enemyCollisionJson(figures);
    // Both texts are built and checked before either is written, so incomplete figures leave both
    // files untouched.
    if (hero.empty() || enemy.empty()) {
      run.fail("collision: the figures lack a hero kind 1-3 or an enemy kind 1-16");
      return;
    }
    if (!assetgen::writeAssetText(o.out, std::string(assetManifest::kHeroCollision), hero) ||
        !assetgen::writeAssetText(o.out, std::string(assetManifest::kEnemyCollision), enemy)) {
      run.fail("collision: cannot write");
      return;
    }
    run.say("collision: " + std::string(assetManifest::kHeroCollision) + ", " +
            std::string(assetManifest::kEnemyCollision));
  });
  jobs.emplace_back([&] {
    // The layouts are authored by hand; they go into the tree as they are.
    namespace fs = std::filesystem;
    int count = 0;
    std::error_code ec;
    // The `error_code` forms record a missing or unreadable folder in `ec` instead of throwing,
    // and the loop then ends.
    for (auto it = fs::recursive_directory_iterator(o.source + "/ui", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".ExportJson") continue;
      std::string text;
      // The path is kept relative to the source folder, so `<source>/ui/a/b.ExportJson` lands at
      // `ui/a/b.ExportJson` in the output tree.
      const std::string relative = fs::relative(it->path(), o.source).generic_string();
      if (!assetgen::readTextFile(it->path().string(), text) ||
          !assetgen::writeAssetText(o.out, relative, text)) {
        run.fail(relative + ": cannot copy");
        return;
      }
      ++count;
    }
    // Checked after the loop, since an error while listing ends it just as the last entry does.
    if (ec) run.fail("layouts: cannot list " + o.source + "/ui: " + ec.message());
    run.say("layouts: " + std::to_string(count) + " copied");
  });

  const unsigned threads = o.jobs ? o.jobs : defaultJobs();
  runJobs(jobs, threads);
  // Every job has had its turn by now, so one run reports the failures of all of them. Stopping
  // here leaves the contact sheet and stamp unwritten.
  if (run.failed()) return 1;

  for (int map = 1; map <= assetManifest::kMapCount; ++map) {
    std::int64_t pixels = 0;
    // Adds up the page areas recorded by the atlas jobs, so this must follow `runJobs`.
    for (auto atlas : assetManifest::mapAtlases(map)) pixels += run.pagePixels(std::string(atlas));
    char line[160];
    // RGBA8888 takes 4 bytes a pixel, so one 4096 x 4096 page counts as 16.78 M pixels and 64.0
    // MiB.
    std::snprintf(line, sizeof line,
                  "map %d: 12 atlases, %.2f M pixels, %.1f MiB of RGBA8888 texture", map,
                  pixels / 1e6, pixels * 4.0 / (1024.0 * 1024.0));
    run.say(line);
  }
  if (!o.contactSheet.empty()) {
    // Must come before `run.strips()`, which empties the stored strips.
    addLayoutPreviews(run, o.out);
    const auto sheet = assetgen::stackStrips(run.strips());
    auto png = engine::encodePng(sheet);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(o.contactSheet).parent_path(), ec);
    const auto parent = std::filesystem::path(o.contactSheet).parent_path().string();
    const auto file = std::filesystem::path(o.contactSheet).filename().string();
    // A bare file name such as `sheet.png` has an empty parent path, so the current folder stands
    // in for it.
    if (!png || !assetgen::writeAssetFile(parent.empty() ? "." : parent, file, *png)) {
      std::cerr << "assetgen: cannot write the contact sheet " << o.contactSheet << "\n";
      return 1;
    }
    run.say("contact sheet: " + o.contactSheet);
  }
  // Written after all other outputs, so a run that fails earlier doesn't refresh the stamp.
  if (!o.stamp.empty()) {
    const auto parent = std::filesystem::path(o.stamp).parent_path().string();
    if (!assetgen::writeAssetText(parent.empty() ? "." : parent,
                                  std::filesystem::path(o.stamp).filename().string(),
                                  "asset tree generated\n")) {
      return 1;
    }
  }
  char line[96];
  std::snprintf(line, sizeof line, "assetgen: done in %.2f s on %u threads", secondsSince(start),
                threads);
  run.say(line);
  return 0;
}

int main(int argc, char** argv) {
  // `generate` has to return first, so that its cairo objects are gone before the caches are torn
  // down.
  const int status = generate(argc, argv);
  // Hand back the font caches cairo and fontconfig keep for the whole process, so that
  // leak checkers see only what the generator itself might lose.
  cairo_debug_reset_static_data();
  // Comes after the cairo reset because cairo's font caches hold fontconfig objects.
  FcFini();
  return status;
}
