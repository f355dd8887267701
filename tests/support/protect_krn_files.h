// Whole-file KRN writing and reading for tests, fixtures and benchmarks: the
// writer's and reader's steps in their order, stopping at the first failure
// and closing the file on every path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour_types.h"
#include "protect/krn_file_id.h"
#include "protect/krn_reader.h"
#include "protect/krn_writer.h"
#include "protect/password_key.h"

namespace krnfiles {

// Rows are packed with no padding, so row r starts at r * width * bytesPerPixel. When writing, the
// size of palette is the entry count passed on; after a read that got past the header it holds 256
// entries, and the real count is in ReadBack::paletteCount.
struct Image {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 3;
  std::vector<std::uint8_t> pixels;
  std::vector<RGBQUAD> palette;
};

inline PasswordKey KeyOf(std::string_view password) {
  PasswordKey key;
  key.SetFromText(password);
  return key;
}

// `threads` 0 writes row by row with WriteRow; any other count goes through
// WriteRows with that many threads.
inline ImageError Write(const std::string& path, const PasswordKey& key, const Image& image,
                        const KrnFileId& id = {}, std::string_view program = "Korrin",
                        std::string_view author = "", int threads = 0) {
  KrnWriter writer;
  writer.SetKey(key);
  writer.SetFileId(id);
  writer.SetProgram(program);
  writer.SetAuthor(author);
  // Done before Open, so an image refused here returns before the path is opened.
  ImageError e = writer.SetImageInfo(image.width, image.height, image.bytesPerPixel,
                                     static_cast<int>(image.palette.size()),
                                     image.palette.empty() ? nullptr : image.palette.data());
  if (e != kErrNone) return e;
  e = writer.Open(path);
  if (e != kErrNone) return e;
  // From here a failure is kept in e instead of returned, so that EndRows and Close below still
  // run.
  e = writer.WriteMagicAndId();
  if (e == kErrNone) e = writer.WriteHeader();
  if (e == kErrNone) e = writer.BeginRows();
  // An image 5 pixels wide at 3 bytes each has 15-byte rows, so row 2 is read from offset 30.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.bytesPerPixel;
  if (threads > 0) {
    writer.SetThreads(threads);
    if (e == kErrNone) e = writer.WriteRows(image.pixels.data(), rowBytes, nullptr);
  }
  for (int row = 0; threads == 0 && e == kErrNone && row < image.height; ++row) {
    e = writer.WriteRow(row, image.pixels.data() + row * rowBytes);
  }
  // Runs even after a failed row. The earliest error wins: a failure here or in Close is reported
  // only if nothing failed before it.
  const ImageError ended = writer.EndRows();
  if (e == kErrNone) e = ended;
  const ImageError closed = writer.Close();
  return e != kErrNone ? e : closed;
}

// Check error first: steps after the failing one are skipped, and their fields keep the defaults.
struct ReadBack {
  ImageError error = kErrNone;
  Image image;
  int paletteCount = 0;
  std::string program;
  std::string author;
  KrnFileId id;
  int day = 0, month = 0, year = 0;
};

// `threads` as KrnReader::SetThreads.
inline ReadBack Read(const std::string& path, const PasswordKey& key, int threads = 0) {
  ReadBack out;
  KrnReader reader;
  reader.SetKey(key);
  reader.SetThreads(threads);
  out.error = reader.Open(path);
  if (out.error != kErrNone) return out;
  out.error = reader.ReadMagicAndId();
  reader.GetFileId(out.id);
  if (out.error == kErrNone) out.error = reader.ReadHeader();
  if (out.error == kErrNone) {
    // Full size up front, because GetImageInfo gets a bare pointer and the count is not known
    // until it returns.
    out.image.palette.assign(256, RGBQUAD{0, 0, 0, 0});
    out.error = reader.GetImageInfo(out.image.width, out.image.height, out.image.bytesPerPixel,
                                    out.paletteCount, out.image.palette.data());
    out.program = reader.GetProgram();
    out.author = reader.GetAuthor();
    reader.GetDate(out.day, out.month, out.year);
  }
  if (out.error == kErrNone) {
    // The reader gives the buffer size, so this must follow a good header.
    out.image.pixels.assign(reader.PixelBytes(), 0);
    out.error = reader.ReadPixels(out.image.pixels.data(), out.image.pixels.size());
  }
  // The result is dropped, so error tells only how the reading steps went.
  static_cast<void>(reader.Close());
  return out;
}

}  // namespace krnfiles
