// The image data of a PNG file: the rows filtered and deflated into one zlib
// stream. The rows are cut into runs of a few hundred kilobytes that are
// filtered and deflated on their own, on as many threads as the rows are
// worth, each run primed with the last 32 KiB before it, so that the joined
// runs are the one stream a single thread would write. The bytes are the
// same on any number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "imagelib/core/image_error.h"
#include "imagelib/core/row_threads.h"

struct PngRows {
  const std::uint8_t* pixels;  // rows top first, `rowBytes` apart
  std::size_t rowBytes;
  int height;
  int bytesPerPixel;  // the distance the filters look back
  bool adaptive;      // each row takes the filter that suits it best, else none
  int level;          // zlib's compression level; -1: its default
};

// Receives the stream, in order, on the calling thread: `size` bytes, and
// the rows that are in the stream once they are written. Returns kErrNone to
// go on, or the error that ends the writing.
using PngDataSink =
    std::function<ImageError(const std::uint8_t* data, std::size_t size, int rowsDone)>;

// The threads the rows of `rows` are worth on this thread (rowthreads::RowShareFor).
[[nodiscard]] rowthreads::RowShare PngDataThreads(const PngRows& rows);

// Filters and deflates every row on `threads` threads and hands the stream to
// `sink`; the stream is the same on any number of them. Returns kErrNone, the
// sink's error, or kErrNoMemory.
ImageError DeflatePngRows(const PngRows& rows, rowthreads::RowShare threads,
                          const PngDataSink& sink);
