// Throughput of metafile rendering (ReadWMF on real files of the corpus) and
// of the device round trip of a photo-sized image (ImageToDDB, DDBToImage).
// compare_peers.sh times the independent renderer on the same files.
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "imagelib/render/device_rendering.h"
#include "imagelib/render/wmf_reader.h"

namespace {

// Without KORRIN_TESTDATA the path is relative, so the corpus is then found from a suitable
// working directory alone.
std::filesystem::path Corpus() {
  const char* env = std::getenv("KORRIN_TESTDATA");
  return std::filesystem::path(env != nullptr ? env : "../shared/testdata") / "wmf";
}

void ReadMetafile(benchmark::State& state, const std::string& name) {
  const std::string path = (Corpus() / name).string();
  int width = 0, height = 0;
  for (auto _ : state) {
    ImageHandle image = ReadWMF(path.c_str(), &width, &height, 415, 342, 0xFFFFFF);
    if (image == nullptr) {
      // The benchmark library allows a loop over the state to be left early only after
      // SkipWithError. Returning here also leaves the rate unset for a file that did not load.
      state.SkipWithError("ReadWMF failed");
      return;
    }
    platform::BlockFree(image);
  }
  // The cast comes first so that the product is computed in double. The library multiplies the
  // value by the iterations and divides by the time: 6 megapixels over 10 iterations in 0.5 s show
  // as 120.
  state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(width) * height / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void DeviceRoundTrip(benchmark::State& state) {
  const int w = 3000, h = 2000;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  // The cast keeps the low byte: i = 37 gives 259 and stores 3. As 7 is odd, the pattern repeats
  // after 256 bytes.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
  for (auto _ : state) {
    auto ddb = ImageToDDB(rgb.data(), w, h, nullptr);
    int bw = 0, bh = 0;
    ImageHandle back = DDBToImage(ddb.get(), &bw, &bh, nullptr);
    platform::BlockFree(back);
  }
  state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(w) * h / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform the user has already set. Qt picks its platform while the
  // application object is constructed, so this must come first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  for (const char* name :
       {"libwmf-cell.wmf", "libwmf-fulltest.wmf", "libwmf-2doorvan.wmf", "libwmf-formula3.wmf"}) {
    benchmark::RegisterBenchmark((std::string("ReadWMF/") + name).c_str(), ReadMetafile,
                                 std::string(name))
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("ImageToDDB+DDBToImage/3000x2000", DeviceRoundTrip)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
