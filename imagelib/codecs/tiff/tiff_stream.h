// libtiff over the codecs' file stream: a TIFF handle whose reads, writes and
// seeks go through a CodecFile, so that every failed write, and a failing
// close, is seen by the caller, and whose messages go to the debug log
// instead of standard error.
#pragma once

#include <tiffio.h>

#include "imagelib/core/codec_file.h"

// Opens libtiff on an open stream with `mode` "r" or "w". The stream must
// outlive the handle; TIFFClose leaves the stream open for its owner to close.
// `name` only appears in libtiff's messages. Null when libtiff refuses (for
// reading: not a TIFF file, or a damaged first directory).
[[nodiscard]] TIFF* OpenTiffStream(CodecFile& file, const char* name, const char* mode);

// Closes a handle of OpenTiffStream; a null handle is ignored.
class TiffHandle {
 public:
  explicit TiffHandle(TIFF* tif) : tif_(tif) {}
  TiffHandle(const TiffHandle&) = delete;
  TiffHandle& operator=(const TiffHandle&) = delete;
  ~TiffHandle() { Close(); }
  [[nodiscard]] TIFF* get() const { return tif_; }
  explicit operator bool() const { return tif_ != nullptr; }
  void Close() {
    if (tif_ != nullptr) TIFFClose(tif_);
    tif_ = nullptr;
  }

 private:
  TIFF* tif_;
};
