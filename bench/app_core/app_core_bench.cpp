// How fast the slide show finds its images, and how fast the settings file
// loads and saves.
//   app_core_bench [benchmark options]   in-process timings over a made-up tree
//   app_core_bench --make-tree DIR       makes that tree in DIR
//   app_core_bench --scan DIR            one recursive "*.jpg" scan of DIR
//                                        (for timing against find(1))
//   app_core_bench --list DIR            the slide show's recursive list of DIR:
//                                        every format, sorted by full path
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/core/files/folder_scan.h"
#include "app/core/files/slide_show.h"
#include "app/core/settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

// 3 levels of 6 folders (259 folders in all), 40 files in each, a quarter of
// them JPEG files with mixed-case extensions: about 10 000 files.
void MakeTree(const fs::path& root, int depth = 0) {
  fs::create_directories(root);
  for (int i = 0; i < 40; ++i) {
    const char* ext = i % 4 != 0 ? ".png" : (i % 8 == 0 ? ".JPG" : ".jpg");
    std::ofstream(root / ("image" + std::to_string(i) + ext)) << "x";
  }
  if (depth == 3) return;
  for (int i = 0; i < 6; ++i) MakeTree(root / ("folder" + std::to_string(i)), depth + 1);
}

const fs::path& Tree() {
  static const fs::path root = [] {
    fs::path p = fs::temp_directory_path() / ("korrin-bench-tree-" + std::to_string(::getpid()));
    MakeTree(p);
    return p;
  }();
  return root;
}

void BM_ScanForImagesRecursive(benchmark::State& state) {
  const std::string root = Tree().string();
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<std::string> list;
    if (!ScanForImages("*.jpg", root, list, true)) state.SkipWithError("out of memory");
    found = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["files"] = static_cast<double>(found);
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScanForImagesRecursive)->Unit(benchmark::kMillisecond);

// The whole list Begin builds: ten patterns, each a walk of the tree, then
// one sort of everything found.
void BM_ListSlideShowImages(benchmark::State& state) {
  const std::string root = Tree().string();
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<std::string> files;
    if (!ListSlideShowImages(root, FormatFlags{}, true, files))
      state.SkipWithError("out of memory");
    found = files.size();
    benchmark::DoNotOptimize(files.data());
  }
  state.counters["files"] = static_cast<double>(found);
}
BENCHMARK(BM_ListSlideShowImages)->Unit(benchmark::kMillisecond);

void BM_SettingsSaveAndLoad(benchmark::State& state) {
  CSettingsStore s;
  for (int i = 0; i < 100; ++i) s.SetString("Test\\Value" + std::to_string(i), "some text");
  for (auto _ : state) {
    auto bytes = s.SaveToMemory();
    CSettingsStore back;
    benchmark::DoNotOptimize(back.LoadFromMemory(*bytes, "bench"));
  }
}
BENCHMARK(BM_SettingsSaveAndLoad)->Unit(benchmark::kMicrosecond);

// Loading a settings file of N names that all have one length, and so share
// one bucket: the time per name stays the same as N grows when loading is
// linear.
void BM_SettingsLoadNamesOfOneLength(benchmark::State& state) {
  const auto names = static_cast<int>(state.range(0));
  CSettingsStore s;
  char name[32];
  for (int i = 0; i < names; ++i) {
    std::snprintf(name, sizeof name, "Test\\N%06d", i);
    s.SetLong(name, i);
  }
  const auto bytes = s.SaveToMemory();
  for (auto _ : state) {
    CSettingsStore back;
    benchmark::DoNotOptimize(back.LoadFromMemory(*bytes, "bench"));
  }
  state.counters["names/s"] =
      benchmark::Counter(static_cast<double>(names), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SettingsLoadNamesOfOneLength)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--make-tree") {
    MakeTree(argv[2]);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--scan") {
    std::vector<std::string> list;
    if (!ScanForImages("*.jpg", argv[2], list, true)) return 1;
    std::printf("%zu\n", list.size());
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--list") {
    std::vector<std::string> files;
    if (!ListSlideShowImages(argv[2], FormatFlags{}, true, files)) return 1;
    std::printf("%zu\n", files.size());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(fs::temp_directory_path() / ("korrin-bench-tree-" + std::to_string(::getpid())),
                 ignored);
  return 0;
}
