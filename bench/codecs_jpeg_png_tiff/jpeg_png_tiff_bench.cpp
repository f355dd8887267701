// Speed of the JPEG, PNG and TIFF wrappers on a 12-megapixel photo, each
// beside the same library driven directly with the least code that does the
// same job (the cost floor of the wrapper). ratio.py runs it with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// --benchmark_enable_random_interleaving=true and prints the ratios.
//
// The photo is a real one of the test corpus scaled up to 4000 x 3000 with a
// little noise, so that it compresses like a camera picture rather than like
// a smooth blow-up; without the corpus a synthetic picture stands in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "imagelib/codecs/jpeg/jpeg_reader.h"
#include "imagelib/codecs/jpeg/jpeg_writer.h"
#include "imagelib/codecs/png/png_reader.h"
#include "imagelib/codecs/png/png_writer.h"
#include "imagelib/codecs/tiff/tiff_reader.h"
#include "imagelib/codecs/tiff/tiff_writer.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/row_threads.h"
#include "platform/memory_block.h"

namespace {

namespace fs = std::filesystem;

// Six wrapper functions, a reader and a writer for each of JPEG, PNG and TIFF, are timed beside
// Direct functions that call the library themselves. All share the one photo held by TheFiles(),
// which makes the pixels on first use and stores them in the three formats with the Direct
// writers. The read benchmarks take those files, while the write benchmarks encode the pixels in
// memory over a single scratch file. The wrapper reads check the size they get back, and every
// benchmark reports megapixels per second through SetRate.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kQuality = 75;
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// The process id in the name keeps two runs at the same time from overwriting each other's files.
fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() /
         ("korrin-bench-jpt-" + std::to_string(::getpid()) + "-" + name);
}

// The counter is multiplied by the iterations and divided by the elapsed time, so the value given
// is that of one iteration: 12 megapixels, 10 times in 2 seconds, shows as 60.
void SetRate(benchmark::State& state) {
  state.counters["MP/s"] =
      benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

// --- the libraries driven directly -------------------------------------------

std::vector<std::uint8_t> DirectReadJpeg(const char* path, int* width, int* height) {
  std::FILE* in = std::fopen(path, "rb");
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  // The error manager has to be in place before jpeg_create_decompress, which already reports its
  // errors through it. The standard one ends the process on a fatal error, which is why the calls
  // below have no failure path.
  cinfo.err = jpeg_std_error(&errors);
  errors.output_message = [](j_common_ptr) {};  // the corpus photo has a damaged header
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, in);
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  *width = static_cast<int>(cinfo.output_width);
  *height = static_cast<int>(cinfo.output_height);
  // Three bytes a pixel holds only for a source that decodes to RGB, as a usual colour JPEG does
  // by default.
  const std::size_t rowBytes = static_cast<std::size_t>(*width) * 3;
  std::vector<std::uint8_t> rgb(rowBytes * static_cast<std::size_t>(*height));
  // libjpeg advances output_scanline itself, so it serves as both the loop counter and the index
  // of the row to fill.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + cinfo.output_scanline * rowBytes;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(in);
  return rgb;
}

// The size is not passed in: rgb must hold kWidth x kHeight pixels of three bytes, without row
// padding.
void DirectWriteJpeg(const char* path, const std::vector<std::uint8_t>& rgb, int quality) {
  std::FILE* out = std::fopen(path, "wb");
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults are derived from in_color_space, so that must be set first. They also set a
  // quality, so jpeg_set_quality has to follow or its value would be lost.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The cast is needed because libjpeg's row type is not const; the compressor only reads the
    // samples.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + cinfo.next_scanline * kWidth * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(out);
}

// No transformations are asked of libpng, so the file must already be 8-bit RGB without
// interlacing, as DirectWritePng makes it. Any other layout would not match the three bytes a
// pixel reserved here.
std::vector<std::uint8_t> DirectReadPng(const char* path) {
  std::FILE* in = std::fopen(path, "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, in);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, &rgb[y * width * 3], nullptr);
  png_read_end(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  return rgb;
}

void DirectWritePng(const char* path, const std::vector<std::uint8_t>& rgb) {
  std::FILE* out = std::fopen(path, "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y)
    png_write_row(png, &rgb[static_cast<std::size_t>(y) * kWidth * 3]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

// libtiff's RGBA interface gives 32-bit pixels; the least that turns them
// into top-first red, green, blue rows is the oriented read and a packing pass.
std::unique_ptr<std::uint8_t[]> DirectReadTiff(const char* path) {
  TIFF* tif = TIFFOpen(path, "r");
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  const std::size_t pixels = std::size_t{width} * height;
  // The buffer is sized for the four-byte pixels libtiff delivers and is then packed in place,
  // which saves a second allocation. On return only the first three quarters hold the picture.
  std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[pixels * 4]);
  auto* raster = reinterpret_cast<std::uint32_t*>(image.get());
  TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 0);
  TIFFClose(tif);
  std::uint8_t* out = image.get();
  // Packing forwards is what makes working in place possible, since the output never gets ahead of
  // the input: pixel 1 is read from bytes 4 to 7 and written to bytes 3 to 5. The pixel is copied
  // to p first because its output can overlap its own source.
  for (std::size_t i = 0; i < pixels; ++i, out += 3) {
    const std::uint32_t p = raster[i];
    out[0] = static_cast<std::uint8_t>(TIFFGetR(p));
    out[1] = static_cast<std::uint8_t>(TIFFGetG(p));
    out[2] = static_cast<std::uint8_t>(TIFFGetB(p));
  }
  return image;
}

void DirectWriteTiff(const char* path, const std::vector<std::uint8_t>& rgb) {
  TIFF* tif = TIFFOpen(path, "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  // libtiff works out the strip height from the size of a row, so the width, sample and bit depth
  // tags must be set before this. No compression tag is set, so the rows are stored uncompressed.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  std::vector<std::uint8_t> row(kWidth * 3);
  for (int y = 0; y < kHeight; ++y) {
    // TIFFWriteScanline takes a non-const buffer and may alter it, so each row goes through a copy
    // and the shared photo stays as it was.
    std::copy_n(&rgb[static_cast<std::size_t>(y) * kWidth * 3], row.size(), row.begin());
    TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0);
  }
  TIFFClose(tif);
}

// --- the photo ---------------------------------------------------------------

// A corpus photo scaled up bilinearly, with noise of a few levels.
std::vector<std::uint8_t> MakePhoto() {
  const char* env = std::getenv("KORRIN_TESTDATA");
  // KORRIN_TESTDATA wins when it is set and not empty; otherwise the folder fixed at build time is
  // used.
  const fs::path source = fs::path(env != nullptr && *env != '\0' ? env : KORRIN_BENCH_TESTDATA) /
                          "jpeg" / "pillow-junk_jpeg_header.jpg";
  int sw = 0, sh = 0;
  std::vector<std::uint8_t> small;
  // If the file is missing, small stays empty, and that is what selects the synthetic picture in
  // the loop below.
  if (fs::exists(source)) small = DirectReadJpeg(source.c_str(), &sw, &sh);
  std::vector<std::uint8_t> photo(static_cast<std::size_t>(kWidth) * kHeight * 3);
  // The fixed seed gives the same noise on every run, so timings of different runs concern the
  // same pixels.
  std::mt19937 noise(7);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* out = &photo[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      for (int c = 0; c < 3; ++c) {
        double v = 0;
        if (small.empty()) {
          // The value stays between 28 and 228, so the noise added later cannot push it into the
          // clamp. The factors give each channel its own wave lengths.
          v = 128 + 100 * std::sin(x * 0.004 * (c + 1)) * std::cos(y * 0.003 * (3 - c));
        } else {
          // The scale maps the first and last pixels of both pictures onto each other. With a
          // source 401 wide, x = 2000 gives fx = 200.05, so column 200 weighs 95% and column 201
          // weighs 5%.
          const double fx = x * (sw - 1.0) / (kWidth - 1), fy = y * (sh - 1.0) / (kHeight - 1);
          const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
          // At the far edge x0 is already the last column, so x0 + 1 would leave the row; the
          // limit repeats that column instead. The same goes for the last row.
          const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
          const double ax = fx - x0, ay = fy - y0;
          auto at = [&](int px, int py) {
            return small[(static_cast<std::size_t>(py) * sw + px) * 3 + c];
          };
          v = (at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) +
              (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay;
        }
        // The remainder 0 to 6 becomes -3 to 3. It is made an int before the subtraction, since an
        // unsigned 0 - 3 would wrap to a huge number.
        v += static_cast<int>(noise() % 7) - 3;
        out[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
      }
    }
  }
  return photo;
}

// Members are initialised in the order declared, so the pixels and the paths are ready when the
// constructor body writes the three files. The stored JPEG has quality 90, apart from the kQuality
// used in the timed writes. The destructor may remove out even if no write benchmark ran, as
// fs::remove accepts a missing file.
struct Files {
  std::vector<std::uint8_t> photo = MakePhoto();
  fs::path jpeg = Scratch("photo.jpg");
  fs::path png = Scratch("photo.png");
  fs::path tiff = Scratch("photo.tif");
  fs::path out = Scratch("out");
  Files() {
    DirectWriteJpeg(jpeg.c_str(), photo, 90);
    DirectWritePng(png.c_str(), photo);
    DirectWriteTiff(tiff.c_str(), photo);
  }
  ~Files() {
    for (const fs::path& p : {jpeg, png, tiff, out}) fs::remove(p);
  }
};

// A function-local static is built on the first call and destroyed at normal program exit, which
// is when the scratch files are deleted.
Files& TheFiles() {
  static Files files;
  return files;
}

// --- benchmarks ----------------------------------------------------------------

void ReadWith(benchmark::State& state, ImageHandle (*reader)(const char*, int*, int*),
              const fs::path& path) {
  for (auto _ : state) {
    int w = 0, h = 0;
    ImageHandle image = reader(path.c_str(), &w, &h);
    // A picture of the wrong size counts as a failed read, so a reader that stops short cannot
    // pass for a fast one.
    if (image == nullptr || w != kWidth || h != kHeight) {
      state.SkipWithError("read failed");
      break;
    }
    // The caller owns the block the reader returns. Freeing it is part of the timed work, just as
    // the Direct readers' buffers are released within their loops.
    platform::BlockFree(image);
  }
  SetRate(state);
}

void BM_ReadJPEG(benchmark::State& state) { ReadWith(state, ReadJPEG, TheFiles().jpeg); }
void BM_ReadJPEG_libjpeg(benchmark::State& state) {
  for (auto _ : state) {
    int w = 0, h = 0;
    // DoNotOptimize makes the result count as used, so the compiler cannot drop the work that
    // produced it.
    benchmark::DoNotOptimize(DirectReadJpeg(TheFiles().jpeg.c_str(), &w, &h));
  }
  SetRate(state);
}

void BM_WriteJPEG(benchmark::State& state) {
  const Files& f = TheFiles();
  for (auto _ : state) {
    if (WriteJPEG(f.out.c_str(), f.photo.data(), kWidth, kHeight, kQuality, 1, 0) != 1) {
      state.SkipWithError("write failed");
      break;
    }
  }
  SetRate(state);
}
void BM_WriteJPEG_libjpeg(benchmark::State& state) {
  const Files& f = TheFiles();
  for (auto _ : state) DirectWriteJpeg(f.out.c_str(), f.photo, kQuality);
  SetRate(state);
}

void BM_ReadPNG(benchmark::State& state) { ReadWith(state, ReadPNG, TheFiles().png); }
// As a batch or a read ahead reads it: under a memory budget, which counts
// the image's blocks and every allocation of libpng.
void BM_ReadPNG_budgeted(benchmark::State& state) {
  ImageMemoryBudget budget(std::size_t{1} << 30);
  // The budget is a local object registered for this thread, so it must be unregistered before the
  // function returns. A failed read leaves the loop by break rather than return and so still
  // reaches that call.
  SetThreadImageMemoryBudget(&budget);
  for (auto _ : state) {
    int w = 0, h = 0;
    ImageHandle image = ReadPNG(TheFiles().png.c_str(), &w, &h);
    if (image == nullptr || w != kWidth || h != kHeight) {
      state.SkipWithError("read failed");
      break;
    }
    platform::BlockFree(image);
    // This runs after the image is freed and inside the timed loop, so its cost is part of the
    // budgeted figure.
    GiveBackThreadImageMemory();
  }
  SetThreadImageMemoryBudget(nullptr);
  SetRate(state);
}
void BM_ReadPNG_libpng(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DirectReadPng(TheFiles().png.c_str()));
  SetRate(state);
}

// Argument: the threads the rows may use (1: as in a batch worker).
void BM_WritePNG24(benchmark::State& state) {
  const Files& f = TheFiles();
  // The limit is a named object so that it lives until the function ends and covers every
  // iteration.
  const rowthreads::RowThreadLimit threads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (WritePNG24(f.out.c_str(), f.photo.data(), kWidth, kHeight, 0) != 1) {
      state.SkipWithError("write failed");
      break;
    }
  }
  SetRate(state);
}
void BM_WritePNG24_libpng(benchmark::State& state) {
  const Files& f = TheFiles();
  // DirectWritePng encodes on the calling thread alone, so its fair counterpart is BM_WritePNG24
  // with argument 1.
  for (auto _ : state) DirectWritePng(f.out.c_str(), f.photo);
  SetRate(state);
}

void BM_ReadTIFF(benchmark::State& state) { ReadWith(state, ReadTIFF, TheFiles().tiff); }
void BM_ReadTIFF_libtiff(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DirectReadTiff(TheFiles().tiff.c_str()));
  SetRate(state);
}

void BM_WriteTIFF24(benchmark::State& state) {
  const Files& f = TheFiles();
  for (auto _ : state) {
    if (WriteTIFF24(f.out.c_str(), f.photo.data(), kWidth, kHeight) != 1) {
      state.SkipWithError("write failed");
      break;
    }
  }
  SetRate(state);
}
void BM_WriteTIFF24_libtiff(benchmark::State& state) {
  const Files& f = TheFiles();
  for (auto _ : state) DirectWriteTiff(f.out.c_str(), f.photo);
  SetRate(state);
}

BENCHMARK(BM_ReadJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadJPEG_libjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteJPEG_libjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPNG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPNG_budgeted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPNG_libpng)->Unit(benchmark::kMillisecond)->UseRealTime();
// Registered with one thread and with the count RowThreads() gives, which is read at program
// start. Wall time is what shows the gain, as the calling thread's CPU time would leave out work
// done on other threads.
BENCHMARK(BM_WritePNG24)
    ->Arg(1)
    ->Arg(rowthreads::RowThreads())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WritePNG24_libpng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTIFF)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTIFF_libtiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteTIFF24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteTIFF24_libtiff)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The macro supplies a main that reads the --benchmark_ options, among them those ratio.py passes.
BENCHMARK_MAIN();
