// What saving through a temporary file costs: the image object's SaveFile
// (temporary file beside the target, flushed to disk, renamed over it)
// against the library writer writing the target itself, for the same image
// and the same existing target. The difference is the price of never losing
// the old file.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/core/image/image_object.h"
#include "imagelib/codecs/bmp/bmp_writer.h"
#include "imagelib/codecs/png/png_writer.h"

namespace {

namespace fs = std::filesystem;

// Painting, the direct writers and the byte count share these sizes, so they must change together.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A photograph-like picture: smooth shading with some texture, so that the
// compressing writers do real work.
void Paint(CImageObject& image) {
  if (image.CreateBlank(kWidth, kHeight) != kErrNone) return;
  // The pointer runs on from row to row, three bytes a pixel, with no padding between rows.
  std::uint8_t* p = image.LockPixels();
  // A fixed seed paints the same bytes in each run, so the compressing writers get equal work.
  std::uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245u + 12345u;
      // Takes four bits from the middle, 0 to 15, since the low bits of such a generator repeat
      // after few steps.
      const int n = static_cast<int>((noise >> 16) & 15);
      *p++ = static_cast<std::uint8_t>((x / 4 + n) & 255);
      *p++ = static_cast<std::uint8_t>((y / 3 + n) & 255);
      *p++ = static_cast<std::uint8_t>(((x + y) / 8 + n) & 255);
    }
  }
  image.UnlockPixels();
}

// Made on the first call; the process id keeps runs at the same time out of each other's files.
const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("korrin-bench-save-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

CImageObject& Image() {
  // Painted once and shared by the benchmarks. It is never deleted, so no destructor runs at exit.
  static CImageObject* image = [] {
    auto* made = new CImageObject;
    Paint(*made);
    return made;
  }();
  return *image;
}

// Counts uncompressed pixels, 1024 x 768 x 3 = 2359296 bytes an iteration, so the rates compare
// across formats whatever the file sizes.
void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 3);
}

// The image, path and key are prepared before the loop and stay out of the timing.
void BM_SaveFile(benchmark::State& state, ImageTypeCode type, const char* name) {
  CImageObject& image = Image();
  const std::string target = (Folder() / name).string();
  PasswordKey key;
  key.SetFromText("benchmark");
  KrnFileId id;
  for (auto _ : state) {
    if (image.SaveFile(target, type, key, id) != kErrNone) state.SkipWithError("save failed");
  }
  SetBytes(state);
}

void BM_WriteInPlace(benchmark::State& state, ImageTypeCode type, const char* name) {
  CImageObject& image = Image();
  const std::string target = (Folder() / name).string();
  PasswordKey key;
  key.SetFromText("benchmark");
  KrnFileId id;
  for (auto _ : state) {
    int ok = 1;
    if (type == kImageTypeKrn) {
      // WriteKRN returns an error code while the library writers return nonzero for success; `ok`
      // brings both to one meaning.
      ok = image.WriteKRN(target, key, id) == kErrNone;
    } else {
      // Locking and unlocking happen inside the loop, so their cost is part of the measured time.
      const std::uint8_t* pixels = image.LockPixels();
      ok = type == kImageTypeBmp ? WriteBMP24(target.c_str(), pixels, kWidth, kHeight)
                                 : WritePNG24(target.c_str(), pixels, kWidth, kHeight, 0.0);
      image.UnlockPixels();
    }
    if (ok == 0) state.SkipWithError("write failed");
  }
  SetBytes(state);
}

// Each format is registered as a pair, in place and then through SaveFile, so the two results
// stand together. The file names differ so that neither overwrites the other's target.
BENCHMARK_CAPTURE(BM_WriteInPlace, bmp, kImageTypeBmp, "in_place.bmp")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, bmp, kImageTypeBmp, "saved.bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteInPlace, png, kImageTypePng, "in_place.png")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, png, kImageTypePng, "saved.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteInPlace, krn, kImageTypeKrn, "in_place.krn")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, krn, kImageTypeKrn, "saved.krn")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // If a filter left every benchmark out, this call creates the folder and then removes it. The
  // error code keeps a failed clean-up from throwing.
  fs::remove_all(Folder(), ec);
  return 0;
}
