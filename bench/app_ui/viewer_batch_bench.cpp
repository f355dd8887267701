// Files per second of the viewer's batch conversions run as the File menu
// runs them (busy dialog, progress pump, the interface thread committing in
// order), with one job and with several worker threads, on the same files.
//   QT_QPA_PLATFORM=offscreen viewer_batch_bench [benchmark options]
// Each source is a 1280 x 960 JPEG photograph-like picture (smooth gradients
// with noise), 24 of them; the conversion into KRN reads them, the one out
// of KRN reads the KRN files back and writes PNG.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/core/batch/batch_from_krn.h"
#include "app/core/batch/batch_to_krn.h"
#include "app/core/image/image_object.h"
#include "app/ui/dialogs/cancel_request.h"
#include "app/ui/dialogs/widget_batch_ui.h"
#include "app/ui/shell/korrin_app.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 24;
constexpr int kWidth = 1280;
constexpr int kHeight = 960;

struct Corpus {
  fs::path root;
  std::vector<std::string> jpegs;
  std::vector<std::string> krns;
};

void WritePicture(const std::string& path, ImageTypeCode type, int seed) {
  CImageObject image;
  if (image.CreateBlank(kWidth, kHeight) != 0) std::abort();
  std::uint8_t* p = image.LockPixels();
  std::mt19937 noise(static_cast<unsigned>(seed));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int n = static_cast<int>(noise() % 16);
      *p++ = static_cast<std::uint8_t>((x / 5 + seed * 17 + n) & 0xFF);
      *p++ = static_cast<std::uint8_t>((y / 4 + n) & 0xFF);
      *p++ = static_cast<std::uint8_t>(((x + y) / 9 + n) & 0xFF);
    }
  }
  image.UnlockPixels();
  PasswordKey key;
  key.SetFromText("bench");
  KrnFileId id;
  if (!id.Generate(path, "bench") || image.SaveFile(path, type, key, id) != 0) std::abort();
}

Corpus& Files() {
  static Corpus corpus = [] {
    Corpus c;
    c.root =
        fs::temp_directory_path() / ("korrin-viewer-batch-bench-" + std::to_string(::getpid()));
    fs::create_directories(c.root / "in");
    for (int i = 0; i < kFiles; ++i) {
      const std::string stem = (c.root / "in" / ("photo" + std::to_string(i))).string();
      WritePicture(stem + ".jpg", kImageTypeJpeg, i);
      WritePicture(stem + ".krn", kImageTypeKrn, i);
      c.jpegs.push_back(stem + ".jpg");
      c.krns.push_back(stem + ".krn");
    }
    return c;
  }();
  return corpus;
}

fs::path FreshOutput() {
  const fs::path out = Files().root / "out";
  fs::remove_all(out);
  fs::create_directories(out);
  return out;
}

// Times `convert` (one batch into a fresh output folder) with the job count
// of the benchmark's argument.
template <typename Convert>
void TimeBatches(benchmark::State& state, Convert convert) {
  CKorrinApp& app = *KorrinApp();
  bool running = false;
  BatchOptions options;
  options.jobs = static_cast<int>(state.range(0));
  options.runningFlag = &running;
  options.ownerName = "bench";
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = FreshOutput();
    state.ResumeTiming();
    WidgetBatchUi ui(app, nullptr);
    const BatchOutcome outcome = convert(ui, out.string(), options);
    if (outcome.stop != BatchStop::None) state.SkipWithError("the batch stopped");
  }
  state.counters["files/s"] =
      benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ViewerToKrn(benchmark::State& state) {
  TimeBatches(state, [](BatchUi& ui, const std::string& out, const BatchOptions& options) {
    return ConvertToKrn(ui, nullptr, Files().jpegs, out, "bench", false, options);
  });
}
BENCHMARK(BM_ViewerToKrn)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ViewerFromKrnToPng(benchmark::State& state) {
  TimeBatches(state, [](BatchUi& ui, const std::string& out, const BatchOptions& options) {
    return ConvertFromKrn(ui, nullptr, Files().krns, out, "bench", false, true, kImageTypePng,
                          options);
  });
}
BENCHMARK(BM_ViewerFromKrnToPng)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const fs::path home =
      fs::temp_directory_path() / ("korrin-viewer-batch-home-" + std::to_string(::getpid()));
  fs::create_directories(home);
  ::setenv("KORRIN_HOME", home.c_str(), 1);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  CKorrinApp app(qtArgc, qtArgv);
  SetProgressPumpHook(&PumpWidgetEvents);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetProgressPumpHook(nullptr);
  fs::remove_all(Files().root);
  fs::remove_all(home);
  return 0;
}
