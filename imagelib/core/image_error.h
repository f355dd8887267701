// The outcome codes of the image library, the KRN layer and the image object,
// and their message texts.
#pragma once

#include <string>

// The values are part of the library's interface and of the error table, and
// stay as they are.
enum ImageError : int {
  kErrNone = 0,
  kErrNoMemory = 1,
  kErrOpenFile = 2,
  kErrReadFile = 3,
  kErrWriteFile = 4,
  kErrParameter = 5,
  kErrInvalidBmp = 6,
  kErrRleBmp = 7,
  kErrInvalidGif = 8,
  kErrInvalidJpeg = 9,
  kErrDeviceContext = 10,
  kErrGetDIBits = 11,
  kErrResourceNotFound = 13,
  kErrCancelled = 14,
  kErrInvalidPng = 15,
  kErrPngCreate = 16,
  kErrInternal = 17,
  kErrCreateFont = 18,
  kErrInvalidTiff = 20,
  kErrInvalidPcx = 22,
  kErrCompatibleBitmap = 23,
  kErrTooManyRows = 24,
  kErrDeviceBits = 25,
  kErrRasterCaps = 26,
  kErrMetafileSize = 27,
  kErrBlockTransfer = 29,
  kErrInvalidTga = 35,
  kErrKrnVersion = 50,
  kErrKrnMagic = 51,
  kErrKrnCompress = 52,
  kErrKrnDecompress = 53,
  // A save target that is a symbolic link we may not write through.
  kErrUnsafeLink = 60,
  // An image whose header declares more pixels than the reader may allocate.
  kErrTooManyPixels = 61,
  // A FIFO, device or folder where a file was expected.
  kErrNotRegularFile = 62,
  // A save whose finished file lost its name to another file before it took
  // the target's place: the other file is left alone, the target too.
  kErrFileReplaced = 63,
  // Files of the formats read through their own libraries that the library
  // refuses.
  kErrInvalidWebp = 70,
  kErrInvalidHeif = 71,
  kErrInvalidAvif = 72,
  kErrInvalidJxl = 73,
  // A well-formed file that uses a coding or feature the library cannot decode.
  kErrUnsupportedFeature = 74,
  // A file that no reader takes: its message names what the file holds.
  kErrUnreadableType = 75,
  // A picture wider or taller than a WebP file holds.
  kErrWebpTooLarge = 76,
};

using ImageErrorCode = ImageError;

// The message for a code: its own text, or the fallback naming the number.
std::string ImageErrorText(ImageError code);
