// The image library's per-thread record: options, the metadata of the last file
// read, the progress callback and the outcome of the last call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagelib/core/image_error.h"
#include "platform/memory_block.h"

// A 24-bit image: width x height x 3 bytes, top row first, no row padding,
// bytes red, green, blue. Width and height travel beside it.
using ImageHandle = platform::BlockHandle;

// Returns nonzero to go on, 0 to stop the running operation (kErrCancelled).
using ImageProgressCallback = int (*)(unsigned current, int total);

struct PngText {
  std::string key;
  std::string text;
  int compression = 0;
};

struct PngColour16 {
  std::uint8_t index = 0;
  std::uint16_t red = 0;
  std::uint16_t green = 0;
  std::uint16_t blue = 0;
  std::uint16_t gray = 0;
};

class DecodedRows;

struct LibraryThreadState {
  ImageProgressCallback progressCallback = nullptr;
  // Where the outermost read tells of the rows it has decoded; none unless a
  // caller asked (ReportDecodedRows).
  DecodedRows* decodedRows = nullptr;
  std::int32_t nestingDepth = 0;

  std::uint32_t pngReadResX = 1, pngReadResY = 1;
  std::int32_t pngReadResUnit = 0;
  std::uint32_t pngWriteResX = 1, pngWriteResY = 1;
  std::int32_t pngWriteResUnit = 0;
  double pngScreenGamma = 2.9;
  // zlib's level for PNG image data, 0 to 9; -1 is libpng's default.
  std::int32_t pngWriteCompressionLevel = -1;
  PngColour16 pngBackground;
  std::vector<PngText> pngTextsRead;
  std::vector<PngText> pngTextsToWrite;

  std::int32_t tiffReadResUnit = 1;
  std::int32_t tiffReadResX = 1, tiffReadResY = 1;
  std::int32_t tiffWriteResUnit = 1, tiffWriteResX = 1, tiffWriteResY = 1;

  std::int32_t jpegDctMethod = 0;
  std::int32_t jpegReadDensityX = 1, jpegReadDensityY = 1;
  std::int32_t jpegReadDensityUnit = 0;
  std::int32_t jpegWriteDensityX = 1, jpegWriteDensityY = 1;
  std::int32_t jpegWriteDensityUnit = 0;
  std::vector<std::string> jpegCommentsRead;
  std::vector<std::string> jpegCommentsToWrite;
  std::uint8_t jpegShowMessages = 0;

  ImageError lastError = kErrNone;
  // The errno of the first failed open, read, write or rename of a file since
  // ClearSystemError; 0 when there was none.
  int systemError = 0;
  // The row (from 0, top first) at which the last read stopped on damaged
  // data; -1 when it did not.
  int damagedRow = -1;
  // The last read found the file's data ending early and gave the rest of the
  // picture a fill of the decoder's (a JPEG file cut short is grey below).
  bool endedEarly = false;
};

// The calling thread's record, created with the defaults on first use. It lives
// until the process ends; the registry frees every record at exit.
LibraryThreadState& ThreadState();

void SetImageProgressCallback(ImageProgressCallback callback);
ImageError GetLastImageError();

// The system's reason for a failed file operation, kept beside the error
// code so that a message can name it ("No space left on device"). The first
// reason since the last clear stays; a zero is ignored.
void NoteSystemError(int errnoValue);
void ClearSystemError();
[[nodiscard]] int GetSystemError();

// The row at which a read found its data damaged, kept with the system's
// reason and cleared with it.
void NoteDamagedRow(int row);
[[nodiscard]] int GetDamagedRow();

// A read that ended early but gave a whole picture, kept and cleared as the
// damaged row is.
void NoteSourceEndedEarly();
[[nodiscard]] bool SourceEndedEarly();

// Number of records the registry holds (one per thread that used the library).
std::size_t RegisteredThreadStateCountForTesting();
