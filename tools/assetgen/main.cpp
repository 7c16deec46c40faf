// assetgen --out ROOT --strings FILE [--fonts DIR] [--jobs N] [--timing]
// Writes the whole data tree ROOT/data: pictures, fonts, the string table, sound effects and
// music. Every file depends only on its own name, so the bytes are the same on every run and
// with any number of jobs.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/AssetList.h"
#include "tools/assetgen/Audio.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/StringSource.h"
#include "tools/assetgen/Text.h"

namespace {

// The synthesis and the wave file both get this rate; if the two differed, the effects would play
// at the wrong speed and pitch.
constexpr int kEffectRate = 22050;

// The eleven fonts: our DejaVu faces at sizes that keep the layout's line heights.
const std::vector<FontRecipe>& fontRecipes() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // last two entries also set the two trailing fields, which the others leave at their defaults.
  static const std::vector<FontRecipe> recipes = {
      {"Galahad42.fnt", Face::SerifBold, 34, GlyphStyle::Plain},
      {"Galahad42Highlight.fnt", Face::SerifBold, 34, GlyphStyle::Highlight},
      {"Galahad28.fnt", Face::SerifBold, 20, GlyphStyle::Plain},
      {"Galahad28Highlight.fnt", Face::SerifBold, 20, GlyphStyle::Highlight},
      {"Arnold18.fnt", Face::SansBold, 14, GlyphStyle::Plain},
      {"Galahad42Outline.fnt", Face::SerifBold, 34, GlyphStyle::Outline},
      {"Galahad42glow.fnt", Face::SerifBold, 34, GlyphStyle::Glow},
      {"Galahad28Outline.fnt", Face::SerifBold, 20, GlyphStyle::Outline},
      {"Arial12.fnt", Face::Sans, 11, GlyphStyle::Plain},
      {"Galahad28Space.fnt", Face::SerifBold, 20, GlyphStyle::Outline, 1, true},
      {"Galahad28SpaceGlow.fnt", Face::SerifBold, 20, GlyphStyle::Glow, 1, true},
  };
  return recipes;
}

// mkdir makes one level at a time, so the root comes first and "data" stands before its children
// in the list. A directory that already exists makes mkdir fail; the result is ignored, so a
// second run into the same tree goes on.
void makeDirs(const std::string& root) {
  ::mkdir(root.c_str(), 0755);
  for (const char* d : {"data", "data/UI", "data/gfx", "data/Fonts", "data/Text", "data/sfx", "data/music"})
    ::mkdir((root + "/" + d).c_str(), 0755);
}

int usage() {
  std::fprintf(stderr, "usage: assetgen --out ROOT --strings FILE [--fonts DIR] [--jobs N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, strings;
  // atoi gives 0 for text that is not a number, and the max lifts it to 1, so "--jobs 0" and
  // "--jobs x" both run one thread.
  int jobs = 4;
  bool timing = false;
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value but stands last fails its own test and every later one, and so
    // ends in usage().
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      root = argv[++i];
    else if (!std::strcmp(argv[i], "--strings") && i + 1 < argc)
      strings = argv[++i];
    else if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc)
      setFontDirectory(argv[++i]);
    else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc)
      jobs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--timing"))
      timing = true;
    else
      return usage();
  }
  if (root.empty() || strings.empty()) return usage();
  const auto started = std::chrono::steady_clock::now();
  makeDirs(root);

  // The string table first: its errors are the ones an editor most often makes.
  std::ifstream in(strings, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "assetgen: cannot read %s\n", strings.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  StringSource source = parseStringSource(text.str());
  checkStringSource(source);
  // The error list is looked at after both the parse and the check, so one run prints everything
  // they noted, and a faulty source leaves the old strings.tbl untouched.
  if (!source.errors.empty()) {
    for (const std::string& e : source.errors)
      std::fprintf(stderr, "assetgen: %s: %s\n", strings.c_str(), e.c_str());
    return 1;
  }
  {
    std::ofstream out(root + "/data/Text/strings.tbl", std::ios::binary | std::ios::trunc);
    out << renderStringTable(source);
    // This one test also covers a failed open, because writing to a stream that did not open
    // leaves it in the failed state.
    if (!out) {
      std::fprintf(stderr, "assetgen: cannot write the string table\n");
      return 1;
    }
  }

  // Every other file is one task; the tasks run on a few threads, each with its own painter.
  std::vector<std::pair<std::string, std::function<bool(TextPainter&)>>> tasks;
  for (const std::string& path : musicAssets()) {
    // The track is the single digit before a four-character extension: a name ending in "3.wav"
    // gives '3' - '0' = 3.
    int track = path[path.size() - 5] - '0';
    // The tasks run after these loops have ended, so each one captures its own copies of the root
    // and of its asset.
    tasks.push_back(
        {path, [root, path, track](TextPainter&) { return writeMusicTrack(root + "/" + path, track); }});
  }
  for (const FontRecipe& recipe : fontRecipes())
    tasks.push_back({recipe.fileName,
                     [root, recipe](TextPainter& t) { return bakeFont(t, recipe, root + "/data/Fonts"); }});
  for (const PictureAsset& asset : pictureAssets())
    tasks.push_back({asset.path, [root, asset](TextPainter& t) {
                       Canvas canvas(asset.width, asset.height);
                       // The && stops at a failed painting, so no picture file is written for it
                       // and the task counts as failed.
                       return paintPicture(asset, t, canvas) &&
                              canvas.writeDds(root + "/" + diskPath(asset.path));
                     }});
  for (const std::string& path : soundAssets())
    tasks.push_back({path, [root, path](TextPainter&) {
                       std::vector<int16_t> pcm = synthesizeEffect(path, kEffectRate);
                       // No samples at all counts as a failure, and no wave file is written.
                       return !pcm.empty() && writeWave(root + "/" + path, pcm, kEffectRate);
                     }});

  // Sized before the threads start: each worker writes just the element of the task it took, so
  // this needs no lock.
  std::vector<double> taskSeconds(tasks.size(), 0.0);
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  std::mutex logMutex;
  auto worker = [&]() {
    TextPainter painter;
    // next++ hands every index to exactly one thread. With 3 tasks and 2 threads the indices 0, 1
    // and 2 are shared out, and the threads then draw 3 and 4 and stop.
    for (size_t i = next++; i < tasks.size(); i = next++) {
      const auto t0 = std::chrono::steady_clock::now();
      const bool ok = tasks[i].second(painter);
      taskSeconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (ok) continue;
      ++failures;
      std::lock_guard<std::mutex> lock(logMutex);
      std::fprintf(stderr, "assetgen: could not make %s\n", tasks[i].first.c_str());
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  // All threads must have ended before taskSeconds and failures are read below.
  for (std::thread& th : threads) th.join();

  if (timing) {
    // The slowest files, for finding what to make faster.
    std::vector<size_t> order(tasks.size());
    // Indices are sorted instead of the times themselves, so that each time can still be matched
    // with its task's name.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return taskSeconds[a] > taskSeconds[b]; });
    for (size_t i = 0; i < order.size() && i < 15; ++i)
      std::printf("  %6.3f s  %s\n", taskSeconds[order[i]], tasks[order[i]].first.c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("assetgen: %zu files and the string table (%zu keys) in %.2f s\n", tasks.size(),
              source.entries.size(), seconds);
  return failures == 0 ? 0 : 1;
}
