#include "imagelib/codecs/tiff/tiff_reader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "imagelib/codecs/orientation.h"
#include "imagelib/codecs/tiff/tiff_samples.h"
#include "imagelib/codecs/tiff/tiff_stream.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"
#include "imagelib/core/size_math.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// (int) of a resolution, which libtiff keeps as a float that may exceed int.
int TruncatedResolution(float value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  if (value >= static_cast<float>(kIntMax)) return kIntMax;
  return static_cast<int>(value);
}

void KeepResolution(TIFF* tif, LibraryThreadState& state) {
  // A tag the file lacks leaves its default, so no value of an earlier file
  // survives.
  state.tiffReadResUnit = 1;
  state.tiffReadResX = 1;
  state.tiffReadResY = 1;
  std::uint16_t unit = 0;
  float x = 0;
  float y = 0;
  if (TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit) == 1) state.tiffReadResUnit = unit;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) == 1) state.tiffReadResX = TruncatedResolution(x);
  if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) == 1) state.tiffReadResY = TruncatedResolution(y);
}

// libtiff's RGBA rendering of the picture in the order the file stores it
// (top row first), written as 3-byte pixels. libtiff hands each decoded strip
// or tile to a put routine that writes it into a 32-bit raster; here that
// routine renders into a buffer of one strip or tile and packs it into the
// picture, so the 32-bit raster is never written: its rows are only the
// addresses libtiff computes, and the picture lies at the start of the same
// block, three bytes a pixel.
class PackingRaster {
 public:
  // False with the file's orientation in `orientation` when libtiff cannot
  // render the file. libtiff would apply the mirroring of an orientation but
  // not its quarter turns; the reader does both itself.
  // A picture stored upright is reported row by row as its strips come in,
  // both to the progress callback (which may stop the read) and to a row
  // report; RowsDone says how far that went.
  bool Read(TIFF* tif, LibraryCall& call, ReaderImageBlock& block, std::uint32_t width,
            std::uint32_t height, int* orientation) {
    char reason[1024];
    if (TIFFRGBAImageBegin(&r_.img, tif, 0, reason) == 0) return false;
    *orientation = r_.img.orientation;
    r_.img.orientation = ORIENTATION_TOPLEFT;
    r_.img.req_orientation = ORIENTATION_TOPLEFT;
    r_.tif = tif;
    r_.raster = reinterpret_cast<std::uint32_t*>(block.pixels());
    r_.picture = block.pixels();
    r_.width = width;
    // A turned or mirrored picture goes straight to its upright place in the
    // same block, piece by piece: it needs no block of its own.
    std::optional<UprightRows> turn;
    if (IsOrientation(*orientation) && *orientation != kOrientationAsStored) {
      turn.emplace(block.pixels(), width, height, *orientation);
      r_.turn = &*turn;
    } else {
      r_.call = &call;
      r_.report = &block;
      block.ReportRowsFromTop(call, static_cast<int>(width), static_cast<int>(height));
    }
    bool ok = false;
    if (r_.img.isContig != 0 && r_.img.put.contig != nullptr) {
      r_.contig = r_.img.put.contig;
      r_.img.put.contig = PutContig;
      ok = TIFFRGBAImageGet(&r_.img, r_.raster, width, height) != 0;
    } else if (r_.img.isContig == 0 && r_.img.put.separate != nullptr) {
      r_.separate = r_.img.put.separate;
      r_.img.put.separate = PutSeparate;
      ok = TIFFRGBAImageGet(&r_.img, r_.raster, width, height) != 0;
    }
    TIFFRGBAImageEnd(&r_.img);
    r_.turn = nullptr;
    return ok && !r_.failed;
  }
  [[nodiscard]] int RowsDone() const { return static_cast<int>(r_.rowsDone); }

 private:
  // The image record first, so that the put routines find the rest from it.
  struct Rendering {
    TIFFRGBAImage img{};
    tileContigRoutine contig = nullptr;
    tileSeparateRoutine separate = nullptr;
    std::uint32_t* raster = nullptr;
    std::uint8_t* picture = nullptr;
    std::vector<std::uint32_t> piece;
    bool failed = false;
    TIFF* tif = nullptr;
    std::size_t pixelsSinceRelease = 0;
    // Where the rows of an upright picture are reported, and how many from
    // the top are packed: a piece as wide as the picture that starts there
    // adds its rows (tiles never do).
    LibraryCall* call = nullptr;
    const ReaderImageBlock* report = nullptr;
    std::uint32_t width = 0;
    std::ptrdiff_t rowsDone = 0;
    // Where the pieces of a turned picture go, and one row of a piece packed.
    const UprightRows* turn = nullptr;
    std::vector<std::uint8_t> packedRow;

    // A piece of w x h pixels at `at` in the raster, each row `at` on by
    // w + toskew: rendered into `piece`, rows one after the other.
    std::uint32_t* Piece(std::uint32_t w, std::uint32_t h) {
      const std::size_t pixels = static_cast<std::size_t>(w) * h;
      if (piece.size() < pixels) {
        try {
          piece.resize(pixels);
        } catch (const std::bad_alloc&) {
          failed = true;
          return nullptr;
        }
      }
      return piece.data();
    }
    // The file's pages read so far are let go of now and then, so that the
    // file does not stay in memory beside the picture. Often: the window
    // may already show the top rows while they are read, so what is held
    // here adds to the most the viewer takes (a megabyte or so between two
    // releases; each costs a walk over the mapping's page tables).
    void Release(std::uint32_t w, std::uint32_t h) {
      constexpr std::size_t kPixelsBetweenReleases = std::size_t{1} << 18;
      pixelsSinceRelease += static_cast<std::size_t>(w) * h;
      if (pixelsSinceRelease < kPixelsBetweenReleases) return;
      pixelsSinceRelease = 0;
      ReleaseMappedPages(tif);
    }
    void Pack(const std::uint32_t* at, std::uint32_t w, std::uint32_t h, std::int32_t toskew) {
      std::ptrdiff_t first = at - raster;
      const std::uint32_t* in = piece.data();
      if (turn != nullptr) {
        if (packedRow.size() < static_cast<std::size_t>(w) * 3) {
          try {
            packedRow.resize(static_cast<std::size_t>(w) * 3);
          } catch (const std::bad_alloc&) {
            failed = true;
            return;
          }
        }
        for (std::uint32_t y = 0; y < h; ++y, first += static_cast<std::ptrdiff_t>(w) + toskew) {
          std::uint8_t* out = packedRow.data();
          for (std::uint32_t x = 0; x < w; ++x, ++in, out += 3) {
            out[0] = static_cast<std::uint8_t>(TIFFGetR(*in));
            out[1] = static_cast<std::uint8_t>(TIFFGetG(*in));
            out[2] = static_cast<std::uint8_t>(TIFFGetB(*in));
          }
          turn->RowPart(packedRow.data(), static_cast<std::size_t>(first) / width,
                        static_cast<std::size_t>(first) % width, w);
        }
        return;
      }
      for (std::uint32_t y = 0; y < h; ++y, first += static_cast<std::ptrdiff_t>(w) + toskew) {
        std::uint8_t* out = picture + first * 3;
        for (std::uint32_t x = 0; x < w; ++x, ++in, out += 3) {
          out[0] = static_cast<std::uint8_t>(TIFFGetR(*in));
          out[1] = static_cast<std::uint8_t>(TIFFGetG(*in));
          out[2] = static_cast<std::uint8_t>(TIFFGetB(*in));
        }
      }
      const std::ptrdiff_t firstRow = (at - raster) / static_cast<std::ptrdiff_t>(width);
      if (report == nullptr || w != width || toskew != 0 || firstRow != rowsDone) return;
      rowsDone += h;
      report->RowsFromTop(static_cast<int>(rowsDone));
      for (std::ptrdiff_t row = firstRow; row < rowsDone; ++row) {
        // Stopped: libtiff reads on, but nothing more is rendered.
        if (!call->Progress(static_cast<unsigned>(row), static_cast<int>(img.height))) {
          failed = true;
          return;
        }
      }
    }
  };
  static_assert(std::is_standard_layout_v<Rendering>);

  static void PutContig(TIFFRGBAImage* img, std::uint32_t* at, std::uint32_t x, std::uint32_t y,
                        std::uint32_t w, std::uint32_t h, std::int32_t fromskew,
                        std::int32_t toskew, unsigned char* pp) {
    auto* r = reinterpret_cast<Rendering*>(img);
    if (r->failed) return;
    std::uint32_t* piece = r->Piece(w, h);
    if (piece == nullptr) return;
    r->contig(img, piece, x, y, w, h, fromskew, 0, pp);
    r->Pack(at, w, h, toskew);
    r->Release(w, h);
  }
  static void PutSeparate(TIFFRGBAImage* img, std::uint32_t* at, std::uint32_t x, std::uint32_t y,
                          std::uint32_t w, std::uint32_t h, std::int32_t fromskew,
                          std::int32_t toskew, unsigned char* red, unsigned char* green,
                          unsigned char* blue, unsigned char* alpha) {
    auto* r = reinterpret_cast<Rendering*>(img);
    if (r->failed) return;
    std::uint32_t* piece = r->Piece(w, h);
    if (piece == nullptr) return;
    r->separate(img, piece, x, y, w, h, fromskew, 0, red, green, blue, alpha);
    r->Pack(at, w, h, toskew);
    r->Release(w, h);
  }

  Rendering r_;
};

// The stored picture of 3-byte pixels into its upright place in `upright`, a
// batch of rows at a time.
bool TurnRows(LibraryCall& call, const std::uint8_t* stored, int width, int height, int orientation,
              std::uint8_t* upright) {
  constexpr std::size_t kBatch = UprightRows::kBatchRows;
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  const UprightRows turn(upright, w, h, orientation);
  for (std::size_t first = 0; first < h; first += kBatch) {
    const std::size_t count = std::min(kBatch, h - first);
    turn.Rows(stored + first * w * 3, first, count);
    for (std::size_t r = first; r < first + count; ++r) {
      if (!call.Progress(static_cast<unsigned>(r), height)) return false;
    }
  }
  return true;
}

// Whether a strip or tile of the picture lies, wholly or in part, past the
// file's end: a file cut short, whose missing pieces libtiff renders as best
// it can, since the reader does not stop on their errors.
bool StrilesPastTheEnd(TIFF* tif) {
  const auto length = static_cast<std::uint64_t>(TIFFGetSizeProc(tif)(TIFFClientdata(tif)));
  const std::uint32_t count =
      TIFFIsTiled(tif) != 0 ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t offset = TIFFGetStrileOffset(tif, i);
    const std::uint64_t bytes = TIFFGetStrileByteCount(tif, i);
    if (offset > length || bytes > length - offset) return true;
  }
  return false;
}

bool ReportRows(LibraryCall& call, int first, int height) {
  for (int r = first; r < height; ++r) {
    if (!call.Progress(static_cast<unsigned>(r), height)) return false;
  }
  return true;
}

// The file opened by libtiff: kErrOpenFile when it does not open.
ImageError Decode(LibraryCall& call, const char* fileName, DecodedImage& decoded) {
  bool opened = false;
  TiffHandle tif(OpenTiffFileForReading(fileName, &opened));
  if (!opened) return kErrOpenFile;
  if (!tif) return kErrInvalidTiff;
  // The layouts the RGBA interface does not render are read sample by
  // sample; a layout neither reads is named in the message.
  const bool bySamples = ReadsTiffSamples(tif.get());
  char reason[1024];
  if (!bySamples && TIFFRGBAImageOK(tif.get(), reason) == 0) {
    return UnreadableTiffLayout(fileName).empty() ? kErrInvalidTiff : kErrUnreadableType;
  }
  std::uint32_t fileWidth = 0;
  std::uint32_t fileHeight = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &fileWidth);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &fileHeight);
  KeepResolution(tif.get(), call.state());
  if (fileWidth == 0 || fileHeight == 0 || fileWidth > kIntMax || fileHeight > kIntMax) {
    return kErrInvalidTiff;
  }
  const int imageWidth = static_cast<int>(fileWidth);
  const int imageHeight = static_cast<int>(fileHeight);
  const auto bytes = sizemath::ImageBytes(imageWidth, imageHeight, 4);
  if (!bytes || imageWidth > kIntMax / 4) return kErrNoMemory;
  // Every block this reader returns has the size of the 32-bit raster and
  // holds the 3-byte picture at its start; the pages past it are never
  // written, so they take no memory.
  ReaderImageBlock image(call, imageWidth, imageHeight, 4);
  if (!image) return image.error();
  {
    int orientation = kOrientationAsStored;
    PackingRaster raster;
    if (bySamples) {
      std::uint16_t stored = ORIENTATION_TOPLEFT;
      TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &stored);
      orientation = stored;
      const ImageError error =
          ReadTiffSamples(tif.get(), call, fileWidth, fileHeight, image.pixels());
      if (error != kErrNone) return error;
    } else if (!raster.Read(tif.get(), call, image, fileWidth, fileHeight, &orientation)) {
      // Stopped by the progress callback, or not rendered.
      return call.ok() ? kErrInvalidTiff : call.error();
    }
    if (StrilesPastTheEnd(tif.get())) NoteSourceEndedEarly();
    tif.Close();
    const bool turned = IsOrientation(orientation) && orientation != kOrientationAsStored;
    if (turned && !bySamples) {
      // Already upright (PackingRaster): its rows are reported now.
      if (!ReportRows(call, 0, imageHeight)) return kErrCancelled;
      const bool swap = SwapsAxes(orientation);
      if (swap) {
        LibraryThreadState& state = call.state();
        std::swap(state.tiffReadResX, state.tiffReadResY);
      }
      decoded = {image.Release(), swap ? imageHeight : imageWidth, swap ? imageWidth : imageHeight};
      return kErrNone;
    }
    if (turned) {
      // The samples' picture is turned into a block of its own: a quarter
      // turn moves every pixel to another row.
      ReaderImageBlock upright(call, *bytes);
      if (!upright) return upright.error();
      if (!TurnRows(call, image.pixels(), imageWidth, imageHeight, orientation, upright.pixels())) {
        return kErrCancelled;
      }
      const bool swap = SwapsAxes(orientation);
      if (swap) {
        LibraryThreadState& state = call.state();
        std::swap(state.tiffReadResX, state.tiffReadResY);
      }
      decoded = {upright.Release(), swap ? imageHeight : imageWidth,
                 swap ? imageWidth : imageHeight};
      return kErrNone;
    }
    if (!bySamples && !ReportRows(call, raster.RowsDone(), imageHeight)) return kErrCancelled;
  }
  decoded = {image.Release(), imageWidth, imageHeight};
  return kErrNone;
}

}  // namespace

ImageHandle ReadTIFF(const char* fileName, int* width, int* height) {
  ReaderEntry entry(fileName, width, height);
  if (!entry) return nullptr;
  DecodedImage decoded;
  const ImageError error = Decode(entry.call(), fileName, decoded);
  return entry.Finish(error, decoded);
}

int GetTIFFResolution(int* x, int* y, int* unit) {
  LibraryCall call;
  if (x == nullptr || y == nullptr || unit == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  const LibraryThreadState& state = call.state();
  *x = state.tiffReadResX;
  *y = state.tiffReadResY;
  *unit = state.tiffReadResUnit;
  return 1;
}
