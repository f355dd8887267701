// GIF reading and writing speed beside giflib in the same run: ReadGIF against
// DGifSlurp on the same single-image corpus files (DGifSlurp would decode every
// frame of an animation, ReadGIF only the first; giflib stops at indices, ReadGIF
// also looks up the colours), and WriteGIF against giflib's encoder on
// a photograph reduced to 256 colours and on a flat-colour drawing, with the
// size of each output file.
//   bench_codecs_gif --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "imagelib/codecs/gif/gif_reader.h"
#include "imagelib/codecs/gif/gif_writer.h"
#include "imagelib/process/color_reduction.h"
#include "platform/memory_block.h"
#include "tests/codecs_gif/giflib_peer.h"
#include "tests/support/ppm.h"

namespace {

namespace fs = std::filesystem;

// Times GIF decoding and encoding against giflib on the same inputs. A static initialiser
// registers the cases before main runs, pairing each corpus file or source picture with one of
// ours and its giflib counterpart. Read cases reopen their file from the test data directory in
// each iteration; write cases take an indexed picture built once on first use and write it
// repeatedly to one scratch path, whose final size is reported beside the pixel rate. A case whose
// input is missing or whose codec call fails is skipped with an error.
fs::path TestData() {
  const char* env = std::getenv("KORRIN_TESTDATA");
  return fs::path(env != nullptr && *env != '\0' ? env : KORRIN_BENCH_TESTDATA);
}

fs::path Scratch(const char* name) {
  return fs::temp_directory_path() / (std::string("korrin-bench-") + name);
}

// kIsIterationInvariantRate multiplies the value by the iteration count and divides by the elapsed
// time, so callers pass the pixels of one iteration, not a running total. A 640x400 file counts as
// 0.256 per iteration.
void SetRates(benchmark::State& state, double pixels) {
  state.counters["MP/s"] =
      benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// --- reading ----------------------------------------------------------------

const char* const kReadFiles[] = {
    "gif/pillow-test.colors.gif",     // 807x606 photograph-like, 256 colours
    "gif/giflib-porsche.gif",         // 320x200
    "gif/giflib-solid2.gif",          // 640x400, flat areas
    "gif/giflib-wedge.gif",           // 640x350, colour wedge
    "gif/libtiff-palette-1c-8b.gif",  // 157x151
};

void BM_ReadGIF(benchmark::State& state, const char* file) {
  const std::string path = (TestData() / file).string();
  double pixels = 0;
  for (auto _ : state) {
    int width = 0, height = 0;
    ImageHandle image = ReadGIF(path.c_str(), &width, &height, nullptr);
    if (image == nullptr) {
      state.SkipWithError("ReadGIF failed");
      return;
    }
    pixels = static_cast<double>(width) * height;
    // The block belongs to the caller. Freeing it inside the loop keeps memory flat however many
    // iterations run, and puts the release into the measured time.
    platform::BlockFree(image);
  }
  SetRates(state, pixels);
}

void BM_GiflibSlurp(benchmark::State& state, const char* file) {
  const std::string path = (TestData() / file).string();
  double pixels = 0;
  for (auto _ : state) {
    int error = 0;
    giflibpeer::DecodeHandle gif(DGifOpenFileName(path.c_str(), &error));
    // The null test has to come first: DGifOpenFileName returns null on failure, and DGifSlurp
    // needs an open file.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) {
      state.SkipWithError("DGifSlurp failed");
      return;
    }
    pixels = static_cast<double>(gif->SavedImages[0].ImageDesc.Width) *
             gif->SavedImages[0].ImageDesc.Height;
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
  }
  SetRates(state, pixels);
}

// --- writing ----------------------------------------------------------------

struct Indexed {
  int width = 0;
  int height = 0;
  // One byte per pixel. Empty means that the source picture could not be read, which the write
  // benchmarks test before they call a codec.
  std::vector<std::uint8_t> indices;
  std::vector<RGBQUAD> palette = std::vector<RGBQUAD>(256, RGBQUAD{0, 0, 0, 0});
  std::vector<std::uint8_t> paletteRgb;  // giflib's order

  // Has to run once the palette is final, since paletteRgb is a copy. RGBQUAD stores blue first,
  // so the channels are picked by name; 256 entries give 768 bytes.
  void FillRgbPalette() {
    paletteRgb.clear();
    for (const RGBQUAD& c : palette)
      paletteRgb.insert(paletteRgb.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
  }
};

const Indexed& Photo() {
  static const Indexed photo = [] {
    Indexed p;
    const auto image = ppm::Read(TestData() / "jpeg/pillow-flower.jpg.ref.ppm");
    if (!image) return p;
    p.width = image->width;
    p.height = image->height;
    p.indices.resize(static_cast<std::size_t>(p.width) * p.height);
    // Writes through raw pointers into both buffers, so the indices are sized beforehand and the
    // palette already holds its 256 entries.
    ReduceColors(image->rgb.data(), p.indices.data(), p.width, p.height, 256, p.palette.data());
    p.FillRgbPalette();
    return p;
  }();
  return photo;
}

// A 1600x1200 drawing: flat background, bands, rectangles and discs in a
// dozen colours, with hard edges.
const Indexed& Drawing() {
  static const Indexed drawing = [] {
    Indexed d;
    d.width = 1600;
    d.height = 1200;
    d.indices.assign(static_cast<std::size_t>(d.width) * d.height, 0);
    auto at = [&d](int x, int y) -> std::uint8_t& {
      return d.indices[static_cast<std::size_t>(y) * d.width + x];
    };
    for (int y = 0; y < d.height; ++y) {
      for (int x = 0; x < d.width; ++x) {
        if (y < 120) at(x, y) = 1;
        // Tiles are 200 x 150 pixels, and a tile is filled when column plus row is a multiple of
        // five. At x = 450, y = 500 that is 2 + 3 = 5, so the index is 2 + 2 = 4.
        if ((x / 200 + y / 150) % 5 == 0 && y > 200)
          at(x, y) = static_cast<std::uint8_t>(2 + (x / 200) % 4);
        // Offset from the middle of a 400 x 300 cell. The disc of radius 90 is tested last, so it
        // covers any band or tile beneath it.
        const int cx = (x % 400) - 200, cy = (y % 300) - 150;
        if (cx * cx + cy * cy < 90 * 90)
          at(x, y) = static_cast<std::uint8_t>(6 + (x / 400 + y / 300) % 6);
      }
    }
    // Covers every index the drawing uses: 0 background, 1 band, 2 to 5 tiles, 6 to 11 discs. Only
    // the last product can pass 255, hence its modulo: 11 * 37 = 407 becomes 151.
    for (int i = 0; i < 12; ++i) {
      d.palette[i] =
          RGBQUAD{static_cast<std::uint8_t>(i * 20), static_cast<std::uint8_t>(255 - i * 15),
                  static_cast<std::uint8_t>(i * 37 % 256), 0};
    }
    d.FillRgbPalette();
    return d;
  }();
  return drawing;
}

// Takes a function instead of a picture, so registration stays cheap and the picture is built when
// the benchmark first runs, ahead of the timed loop.
void BM_WriteGIF(benchmark::State& state, const Indexed& (*source)()) {
  const Indexed& img = source();
  if (img.indices.empty()) {
    state.SkipWithError("no input image");
    return;
  }
  const std::string path = Scratch("ours.gif").string();
  for (auto _ : state) {
    if (WriteGIF(path.c_str(), img.indices.data(), img.width, img.height, 0, -1,
                 img.palette.data()) != 1) {
      state.SkipWithError("WriteGIF failed");
      return;
    }
  }
  SetRates(state, static_cast<double>(img.width) * img.height);
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_GiflibEncode(benchmark::State& state, const Indexed& (*source)()) {
  const Indexed& img = source();
  if (img.indices.empty()) {
    state.SkipWithError("no input image");
    return;
  }
  const std::string path = Scratch("giflib.gif").string();
  for (auto _ : state) {
    if (!giflibpeer::Encode(path, img.indices.data(), img.width, img.height,
                            img.paletteRgb.data())) {
      state.SkipWithError("giflib failed");
      return;
    }
  }
  SetRates(state, static_cast<double>(img.width) * img.height);
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

// Initialising this constant is what performs the registration, before BENCHMARK_MAIN looks for
// benchmarks to run; its value carries nothing.
const int kRegistered = [] {
  for (const char* file : kReadFiles) {
    const std::string name = fs::path(file).filename().string();
    benchmark::RegisterBenchmark(("ReadGIF/" + name).c_str(), BM_ReadGIF, file);
    benchmark::RegisterBenchmark(("GiflibSlurp/" + name).c_str(), BM_GiflibSlurp, file);
  }
  benchmark::RegisterBenchmark("WriteGIF/photo256", BM_WriteGIF, &Photo);
  benchmark::RegisterBenchmark("GiflibEncode/photo256", BM_GiflibEncode, &Photo);
  benchmark::RegisterBenchmark("WriteGIF/drawing", BM_WriteGIF, &Drawing);
  benchmark::RegisterBenchmark("GiflibEncode/drawing", BM_GiflibEncode, &Drawing);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
