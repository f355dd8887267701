// BMP, PCX and TGA reading and writing speed on a 12-megapixel picture
// (4000 x 3000, a photograph of the corpus enlarged, with a little noise so
// that runs are as rare as in a real photograph), 24-bit and 8-bit indexed.
// The sample files are written once by our own writers into
// $KORRIN_BENCH_SAMPLES (default: a folder under the temporary directory);
// compare_peers.py times ImageMagick and Pillow on the same files in the same
// run.
//   bench_codecs_bmp_pcx_tga --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "imagelib/codecs/bmp/bmp_reader.h"
#include "imagelib/codecs/bmp/bmp_writer.h"
#include "imagelib/codecs/pcx/pcx_reader.h"
#include "imagelib/codecs/pcx/pcx_writer.h"
#include "imagelib/codecs/tga/tga_reader.h"
#include "imagelib/codecs/tga/tga_writer.h"
#include "platform/memory_block.h"
#include "tests/support/ppm.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// 12 million, kept as a double so that SetRate divides without rounding.
constexpr double kPixels = double{kWidth} * kHeight;

fs::path SampleDir() {
  const char* env = std::getenv("KORRIN_BENCH_SAMPLES");
  // A variable that is set but empty counts as unset, here and in TestData.
  return env != nullptr && *env != '\0' ? fs::path(env)
                                        : fs::temp_directory_path() / "korrin-bench-bmp-pcx-tga";
}

fs::path TestData() {
  const char* env = std::getenv("KORRIN_TESTDATA");
  return fs::path(env != nullptr && *env != '\0' ? env : KORRIN_BENCH_TESTDATA);
}

// One picture in two forms: the indices are computed from rgb, and the palette must undo the same
// bit packing, or the 8-bit files would show other colours than the 24-bit ones.
struct Sample {
  std::vector<std::uint8_t> rgb;      // kWidth x kHeight x 3
  std::vector<std::uint8_t> indices;  // kWidth x kHeight, a 3-3-2 palette
  RGBQUAD palette[256];
};

std::uint32_t Noise(std::uint32_t& state) {
  // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The top byte is returned
  // because the high bits are the best mixed.
  state = state * 1664525u + 1013904223u;
  return state >> 24;
}

// Bilinear enlargement of the corpus photograph; a smooth gradient when the
// corpus is absent.
Sample MakeSample() {
  Sample s;
  s.rgb.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
  const auto photo = ppm::Read(TestData() / "jpeg" / "pillow-flower.jpg.ref.ppm");
  // A fixed seed gives the same noise in every run, so timings of different runs are over the same
  // picture.
  std::uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* d = &s.rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      for (int c = 0; c < 3; ++c) {
        int v;
        if (photo) {
          // Maps pixel centres to pixel centres. With a photograph 500 wide, x = 0 gives -0.4375
          // and x = 3999 gives 499.4375; the clamps below then make both edges repeat the
          // outermost pixel instead of reading outside the photograph.
          const double fx = (x + 0.5) * photo->width / kWidth - 0.5;
          const double fy = (y + 0.5) * photo->height / kHeight - 0.5;
          const int x0 = std::clamp(static_cast<int>(fx), 0, photo->width - 1);
          const int y0 = std::clamp(static_cast<int>(fy), 0, photo->height - 1);
          const int x1 = std::min(x0 + 1, photo->width - 1);
          const int y1 = std::min(y0 + 1, photo->height - 1);
          const double ax = std::clamp(fx - x0, 0.0, 1.0), ay = std::clamp(fy - y0, 0.0, 1.0);
          auto at = [&](int px, int py) {
            return photo->rgb[(static_cast<std::size_t>(py) * photo->width + px) * 3 + c];
          };
          // Blends along x in the upper and the lower row first, then between the two rows by ay.
          // The weights add up to 1, so the result stays within 0 to 255.
          v = static_cast<int>((at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) +
                               (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay);
        } else {
          // The channels are shifted by 80 against each other so that the gradient is not grey.
          // For x = 2000, y = 1500, c = 1 it is (127 + 127 + 80) % 256 = 78.
          v = (x * 255 / kWidth + y * 255 / kHeight + c * 80) % 256;
        }
        // Adds -2 to 2. The clamp on the next line is needed at the ends of the range: 1 - 2
        // becomes 0 rather than wrapping to 255.
        v += static_cast<int>(Noise(seed) % 5) - 2;
        d[c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
      }
    }
  }
  s.indices.resize(static_cast<std::size_t>(kWidth) * kHeight);
  for (std::size_t i = 0; i < s.indices.size(); ++i) {
    const std::uint8_t* p = &s.rgb[i * 3];
    // Packs the top 3 bits of red, 3 of green and 2 of blue into one byte, red highest. The colour
    // (200, 100, 50) gives 192 | 12 | 0 = 204.
    s.indices[i] = static_cast<std::uint8_t>((p[0] & 0xE0) | ((p[1] >> 3) & 0x1C) | (p[2] >> 6));
  }
  for (int i = 0; i < 256; ++i) {
    // RGBQUAD starts with blue, then green and red, so the lowest bits of the index come first.
    // The steps of 85 and 36 spread the levels up to 255 and 252; index 204 gives back red 216,
    // green 108, blue 0.
    s.palette[i] = RGBQUAD{static_cast<std::uint8_t>((i & 3) * 85),
                           static_cast<std::uint8_t>(((i >> 2) & 7) * 36),
                           static_cast<std::uint8_t>(((i >> 5) & 7) * 36), 0};
  }
  return s;
}

const Sample& TheSample() {
  // Built on the first call, which WriteSamples makes before any benchmark runs, so the cost of
  // making the picture is in no timing.
  static const Sample sample = MakeSample();
  return sample;
}

std::string SamplePath(const char* name) { return (SampleDir() / name).string(); }

// Writes the sample files once, with our writers, so every decoder of the run
// reads the same bytes.
void WriteSamples() {
  const Sample& s = TheSample();
  fs::create_directories(SampleDir());
  // The chain stops at the first writer that fails. Files left by an earlier run are written
  // again, not reused.
  const bool ok =
      WriteBMP24(SamplePath("sample24.bmp").c_str(), s.rgb.data(), kWidth, kHeight) == 1 &&
      WritePCX24(SamplePath("sample24.pcx").c_str(), s.rgb.data(), kWidth, kHeight) == 1 &&
      WriteTGA24(SamplePath("sample24.tga").c_str(), s.rgb.data(), kWidth, kHeight) == 1 &&
      WriteBMP8(SamplePath("sample8.bmp").c_str(), s.indices.data(), kWidth, kHeight, 8, 256,
                s.palette) == 1 &&
      WritePCX8(SamplePath("sample8.pcx").c_str(), s.indices.data(), kWidth, kHeight, s.palette) ==
          1 &&
      WriteTGA8(SamplePath("sample8.tga").c_str(), s.indices.data(), kWidth, kHeight, 256,
                s.palette) == 1 &&
      ppm::Write(SampleDir() / "sample24.ppm", kWidth, kHeight, s.rgb.data());
  if (!ok) {
    std::fprintf(stderr, "cannot write the sample files into %s\n", SampleDir().c_str());
    // Ends the program here, since BM_Read would have nothing valid to read.
    std::exit(1);
  }
}

void SetRate(benchmark::State& state) {
  // The library multiplies this by the iterations and divides by the elapsed time: 12 megapixels
  // in 20 ms show as 600 MP/s.
  state.counters["MP/s"] =
      benchmark::Counter(kPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

using Reader = ImageHandle (*)(const char*, int*, int*);

void BM_Read(benchmark::State& state, Reader reader, const char* file) {
  const std::string path = SamplePath(file);
  for (auto _ : state) {
    int width = 0, height = 0;
    ImageHandle image = reader(path.c_str(), &width, &height);
    // The size is checked too, so a reader that returns some other picture does not get a rate.
    if (image == nullptr || width != kWidth || height != kHeight) {
      state.SkipWithError("read failed");
      // SkipWithError only marks the run as failed; the return is what leaves the loop, and it
      // also skips SetRate.
      return;
    }
    // The caller owns the block a reader returns. Freeing it in the loop keeps pictures from
    // piling up over the iterations, and the time it takes is part of the measurement.
    platform::BlockFree(image);
  }
  SetRate(state);
}

enum class Format { Bmp, Pcx, Tga };

void BM_Write24(benchmark::State& state, Format format) {
  const Sample& s = TheSample();
  // The three formats write to this one name in turn, each replacing what is there. It is none of
  // the sample names, so the files BM_Read needs stay intact.
  const std::string path = SamplePath("written24.out");
  for (auto _ : state) {
    int ok = 0;
    switch (format) {
      case Format::Bmp: ok = WriteBMP24(path.c_str(), s.rgb.data(), kWidth, kHeight); break;
      case Format::Pcx: ok = WritePCX24(path.c_str(), s.rgb.data(), kWidth, kHeight); break;
      case Format::Tga: ok = WriteTGA24(path.c_str(), s.rgb.data(), kWidth, kHeight); break;
    }
    if (ok != 1) {
      state.SkipWithError("write failed");
      return;
    }
  }
  SetRate(state);
}

// The 8-bit counterpart of BM_Write24: the writers get the ready indices and palette, so no colour
// reduction is timed. The rate still counts pixels, not bytes, and so compares directly with the
// 24-bit one.
void BM_Write8(benchmark::State& state, Format format) {
  const Sample& s = TheSample();
  const std::string path = SamplePath("written8.out");
  for (auto _ : state) {
    int ok = 0;
    switch (format) {
      case Format::Bmp:
        ok = WriteBMP8(path.c_str(), s.indices.data(), kWidth, kHeight, 8, 256, s.palette);
        break;
      case Format::Pcx:
        ok = WritePCX8(path.c_str(), s.indices.data(), kWidth, kHeight, s.palette);
        break;
      case Format::Tga:
        ok = WriteTGA8(path.c_str(), s.indices.data(), kWidth, kHeight, 256, s.palette);
        break;
    }
    if (ok != 1) {
      state.SkipWithError("write failed");
      return;
    }
  }
  SetRate(state);
}

}  // namespace

// UseRealTime bases the rates on wall-clock time, so waiting for the disk counts and not just
// processor time. The same reader is registered again below for the 8-bit file.
BENCHMARK_CAPTURE(BM_Read, bmp24, ReadBMP, "sample24.bmp")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, pcx24, ReadPCX, "sample24.pcx")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, tga24, ReadTGA, "sample24.tga")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, bmp8, ReadBMP, "sample8.bmp")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, pcx8, ReadPCX, "sample8.pcx")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, tga8, ReadTGA, "sample8.tga")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Write24, bmp24, Format::Bmp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write24, pcx24, Format::Pcx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write24, tga24, Format::Tga)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write8, bmp8, Format::Bmp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write8, pcx8, Format::Pcx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Write8, tga8, Format::Tga)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  // Has to come before the benchmarks run, as BM_Read opens these files. The folder is not removed
  // at the end, so other programs can read the same samples afterwards.
  WriteSamples();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
