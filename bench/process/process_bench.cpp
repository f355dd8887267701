// Throughput of colour reduction, resampling and the packed-DIB conversion on
// one large photo: the PPM named by KORRIN_BENCH_IMAGE (compare_peers.py makes
// a 12-megapixel one from a real photo), or a generated photo-like picture.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "imagelib/core/library_state.h"
#include "imagelib/process/color_reduction.h"
#include "imagelib/process/packed_dib.h"
#include "imagelib/process/resample.h"
#include "platform/memory_block.h"
#include "tests/support/ppm.h"

namespace {

// Measures colour reduction, palette computation, resampling and DIB conversion on one shared RGB
// picture. Photo loads or generates that picture on its first call and keeps it, and the
// benchmarks only read it, so they can run in any order. Buffers that a benchmark supplies itself
// are allocated before its timed loop, and every rate is derived from the picture's size in
// megapixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Smooth shading, a few hard edges and sensor-like grain: enough distinct
// colours to keep the colour tree and the cache as busy as a photo does.
Picture Generate(int width, int height) {
  Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  // The fixed seed makes the grain the same on each run with the same standard library.
  std::mt19937 gen(42);
  std::normal_distribution<double> grain(0, 4);
  // Clips before the cast, since converting a double outside the byte range is undefined. Grain
  // can push a value there: 258.3 becomes 255.
  auto clamp = [](double v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double fx = static_cast<double>(x) / width, fy = static_cast<double>(y) / height;
      // Measured in relative coordinates, so the disc scales with the picture: at 4000 x 3000 it
      // is an ellipse reaching 800 pixels sideways and 600 up and down.
      const bool disc = std::hypot(fx - 0.6, fy - 0.45) < 0.2;
      const double r = disc ? 200 - 80 * fy : 60 + 120 * fx * fy;
      const double g = disc ? 90 + 60 * std::sin(fx * 9) : 100 + 90 * fy;
      const double b = disc ? 40 : 190 - 120 * fy + 30 * std::cos(fx * 5);
      std::uint8_t* px = p.rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
      px[0] = clamp(r + grain(gen));
      px[1] = clamp(g + grain(gen));
      px[2] = clamp(b + grain(gen));
    }
  }
  return p;
}

const Picture& Photo() {
  static const Picture picture = [] {
    // An empty variable counts as unset. A file that cannot be read gives a message and then falls
    // through to the generated picture, so Photo always returns something to measure.
    if (const char* path = std::getenv("KORRIN_BENCH_IMAGE"); path != nullptr && *path != '\0') {
      if (auto img = ppm::Read(path)) return Picture{img->width, img->height, std::move(img->rgb)};
      std::fprintf(stderr, "cannot read %s; using a generated picture\n", path);
    }
    return Generate(4000, 3000);
  }();
  return picture;
}

double Megapixels(int w, int h) { return static_cast<double>(w) * h / 1e6; }

void BM_ReduceColors256(benchmark::State& state) {
  const Picture& p = Photo();
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(p.width) * p.height);
  std::vector<RGBQUAD> palette(256);
  for (auto _ : state) {
    if (ReduceColors(p.rgb.data(), indices.data(), p.width, p.height, 256, palette.data()) != 1) {
      state.SkipWithError("ReduceColors failed");
      return;
    }
    benchmark::DoNotOptimize(indices.data());
  }
  // Outside the timed loop: the indices from the last iteration are mapped back through the
  // palette and compared with the source, so that a gain in speed can be weighed against its cost
  // in quality.
  double squared = 0;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const RGBQUAD& q = palette[indices[i]];
    // The bytes are promoted to int before subtracting, so a difference may be negative: 7 - 10
    // gives -3.
    const double dr = q.rgbRed - p.rgb[3 * i], dg = q.rgbGreen - p.rgb[3 * i + 1],
                 db = q.rgbBlue - p.rgb[3 * i + 2];
    squared += dr * dr + dg * dg + db * db;
  }
  state.counters["MP/s"] = benchmark::Counter(Megapixels(p.width, p.height),
                                              benchmark::Counter::kIsIterationInvariantRate);
  // Averaged over channel samples, hence the factor 3. A single pixel off by 3 in one channel
  // gives 9 / 3 = 3.
  state.counters["mse"] = squared / (static_cast<double>(indices.size()) * 3);
}

void BM_ComputePalette256(benchmark::State& state) {
  const Picture& p = Photo();
  std::vector<RGBQUAD> palette(256);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputePalette(p.rgb.data(), p.width, p.height, 256, palette.data()));
  }
  state.counters["MP/s"] = benchmark::Counter(Megapixels(p.width, p.height),
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// Destination size from the benchmark argument: 0 fits the picture into a
// 200 x 200 box as the open dialog's preview does, 1 doubles it.
void BM_ResampleInto(benchmark::State& state) {
  const Picture& p = Photo();
  int dw = p.width * 2, dh = p.height * 2;
  if (state.range(0) == 0) {
    // The longer side sets the scale, so both sides fit the box: 4000 x 3000 gives 0.05 and 200 x
    // 150. For 5000 x 10 the height would truncate from 0.4 to 0, which max raises to one pixel.
    const double scale = 200.0 / (p.width > p.height ? p.width : p.height);
    dw = std::max(1, static_cast<int>(p.width * scale));
    dh = std::max(1, static_cast<int>(p.height * scale));
  }
  std::vector<std::uint8_t> dst(static_cast<std::size_t>(dw) * dh * 3);
  for (auto _ : state) {
    if (ResampleInto(p.rgb.data(), p.width, p.height, dst.data(), dw, dh) != 1) {
      state.SkipWithError("ResampleInto failed");
      return;
    }
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetLabel(std::to_string(dw) + "x" + std::to_string(dh));
  // Both rates are given because the two sizes lie far apart: doubling writes four times as many
  // pixels as it reads, while the preview case reads far more than it writes.
  state.counters["src MP/s"] = benchmark::Counter(Megapixels(p.width, p.height),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["dst MP/s"] =
      benchmark::Counter(Megapixels(dw, dh), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImageToDIB(benchmark::State& state) {
  const Picture& p = Photo();
  for (auto _ : state) {
    // The block is owned by the loop body, so each iteration times both the allocation and the
    // release of a DIB.
    platform::UniqueBlock dib(ImageToDIB(p.rgb.data(), p.width, p.height));
    if (!dib) {
      state.SkipWithError("ImageToDIB failed");
      return;
    }
  }
  state.counters["MP/s"] = benchmark::Counter(Megapixels(p.width, p.height),
                                              benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ReduceColors256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComputePalette256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleInto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageToDIB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
