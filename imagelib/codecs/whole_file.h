// The whole of a file in memory, for the codecs whose libraries decode from a
// buffer (WebP, HEIF, AVIF, JPEG XL). Those formats are compressed, so the
// file is small beside the picture it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_call.h"

// Reads the file named `fileName` into `bytes`: kErrNone, or kErrOpenFile
// when it cannot be opened, kErrReadFile read, kErrNoMemory held.
[[nodiscard]] inline ImageError ReadWholeFile(const char* fileName,
                                              std::vector<std::uint8_t>& bytes) {
  CodecFile file;
  if (fileName == nullptr || !file.Open(fileName, "rb")) return kErrOpenFile;
  const long long length = file.Length();
  if (length < 0) return kErrReadFile;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  if (!file.ReadExact(bytes.data(), bytes.size())) return kErrReadFile;
  return kErrNone;
}

// The same inside a library call, the error recorded: false when it failed.
[[nodiscard]] inline bool ReadWholeFile(LibraryCall& call, const char* fileName,
                                        std::vector<std::uint8_t>& bytes) {
  const ImageError error = ReadWholeFile(fileName, bytes);
  call.Fail(error);
  return error == kErrNone;
}
