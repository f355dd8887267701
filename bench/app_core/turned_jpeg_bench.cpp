// Turning a 24-megapixel photograph a quarter turn without loss: the
// viewer's save of a turned JPEG (its blocks moved, the orientation set
// upright, written through a temporary file) against jpegtran doing the same
// from the command line, as a user would run it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "app/core/image/turned_jpeg.h"

namespace {

namespace fs = std::filesystem;

// Two benchmarks turn the same generated JPEG, one by calling SaveTurnedJpeg inside this process
// and one by starting a shell command. Both get their input from Photo(), which makes the picture
// on its first call and keeps it in the folder that Folder() creates. Each writes its result there
// under its own name, so neither overwrites the other's output. main deletes the folder once the
// benchmarks have run.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("korrin-bench-turn-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

// A photograph-like picture of 24 megapixels, written once.
const std::string& Photo() {
  // The lambda runs once and its result is kept, even the empty string that stands for a failure,
  // so a failed picture is not tried again.
  static const std::string path = [] {
    const std::string p = (Folder() / "photo.jpg").string();
    CImageObject image;
    if (image.CreateBlank(kWidth, kHeight) != kErrNone) return std::string();
    std::uint8_t* px = image.LockPixels();
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The seed is fixed and unsigned arithmetic wraps, so the noise is the same on every run.
        // Bits 16 to 19 are taken, giving 0 to 15, because the lowest bits of such a generator
        // repeat quickly.
        noise = noise * 1103515245u + 12345u;
        const int n = static_cast<int>((noise >> 16) & 15);
        *px++ = static_cast<std::uint8_t>((x / 16 + n) & 255);
        *px++ = static_cast<std::uint8_t>((y / 12 + n) & 255);
        *px++ = static_cast<std::uint8_t>(((x + y) / 32 + n) & 255);
      }
    }
    image.UnlockPixels();
    return image.SaveFile(p, kImageTypeJpeg, {}, {}) == kErrNone ? p : std::string();
  }();
  return path;
}

void BM_ViewerSavesTurnedJpeg(benchmark::State& state) {
  const std::string target = (Folder() / "viewer.jpg").string();
  for (auto _ : state) {
    std::string why;
    if (SaveTurnedJpeg(Photo(), SourceStamp::Of(Photo()), {false, 1}, target, why) != kErrNone) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  // The rate is megapixels done over elapsed time: 10 iterations of 24 megapixels in 2 seconds
  // give 120.
  state.counters["MP/s"] =
      benchmark::Counter(kWidth * kHeight / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ViewerSavesTurnedJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegtranRotates(benchmark::State& state) {
  // With -perfect jpegtran fails rather than leave edge blocks unturned. Both sides are multiples
  // of 16 (375 x 16 and 250 x 16), so no partial blocks arise.
  const std::string command = "jpegtran -rotate 90 -perfect -copy all -outfile '" +
                              (Folder() / "jpegtran.jpg").string() + "' '" + Photo() + "'";
  if (std::system("command -v jpegtran > /dev/null") != 0) {
    state.SkipWithError("jpegtran (libjpeg-turbo-progs) is not installed");
    return;
  }
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("jpegtran failed");
      break;
    }
  }
  state.counters["MP/s"] =
      benchmark::Counter(kWidth * kHeight / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}
// Wall time matters here, since the work is done in a child process whose CPU time is not this
// one's.
BENCHMARK(BM_JpegtranRotates)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload does not throw when a file cannot be deleted, so the exit status stays
  // 0.
  fs::remove_all(Folder(), ec);
  return 0;
}
