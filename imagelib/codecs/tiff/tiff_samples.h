// The TIFF layouts that libtiff's RGBA interface does not render: grey, RGB
// and CMYK pictures of integer samples of other depths than 1, 2, 4, 8 and 16
// bits (12, 24 and 32 among them), of floating-point samples (32 and 64
// bits), and CMYK of 16 bits. libtiff decodes their rows or tiles (the
// compression and the predictor included); here the samples become 8-bit red,
// green and blue. What neither reads is named by its layout.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <string>

#include "imagelib/core/library_call.h"

// True when libtiff's RGBA interface does not render the layout of the
// file's current directory and ReadTiffSamples does.
[[nodiscard]] bool ReadsTiffSamples(TIFF* tif);

// The picture as stored (rows top first, no orientation applied) into
// `rgb`, width x height pixels of 3 bytes; alpha as the RGBA interface
// leaves it, the picture as if over black. Progress (row, height) as rows
// are done. kErrNone, kErrInvalidTiff for data libtiff cannot decode,
// kErrNoMemory, or the error of a progress callback that stopped it.
[[nodiscard]] ImageError ReadTiffSamples(TIFF* tif, LibraryCall& call, std::uint32_t width,
                                         std::uint32_t height, std::uint8_t* rgb);

// "32-bit floating-point Lab samples" for the layout of the file's first
// directory when neither libtiff's RGBA interface nor ReadTiffSamples reads
// it; empty when one of them does, or the file is no TIFF libtiff opens.
[[nodiscard]] std::string UnreadableTiffLayout(const char* path);
