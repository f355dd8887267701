// Decoding the pixel data of run-length encoded BMP files (4 and 8 bits per
// pixel, bottom row first) into a 24-bit image.
#pragma once

#include "imagelib/codecs/bmp/bmp_headers.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"

// The file of these headers (BI_RLE8 at 8 bits or BI_RLE4 at 4, a positive
// width): reads its colour table (at most 256 entries) and decodes its runs,
// escapes and absolute runs until the end-of-bitmap escape. Errors as for
// ReadBMP.
[[nodiscard]] ImageError DecodeRleBMP(LibraryCall& call, CodecFile& file,
                                      const BmpFileHeader& fileHeader, const BmpInfo& bmp,
                                      DecodedImage& decoded);
