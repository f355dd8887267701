// Opening libtiff the way the TIFF codec needs it: files read through
// libtiff's own file access, files written through the codecs' file stream so
// that every failed write, and a failing close, is seen by the caller; and in
// both directions libtiff's messages go to the debug log instead of standard
// error.
#pragma once

#include <tiffio.h>

#include "imagelib/core/codec_file.h"

// Opens the file for reading. Null when it cannot be opened or libtiff
// refuses it (not a TIFF file, or a damaged first directory); `opened` tells
// which (false: the file itself could not be opened).
[[nodiscard]] TIFF* OpenTiffFileForReading(const char* path, bool* opened);

// A handle of OpenTiffFileForReading lets go of the pages of its file that it
// has mapped and read so far (they are read again should libtiff return to
// them), so that a file read once does not stay in the process's memory.
void ReleaseMappedPages(TIFF* tif);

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
