// Writes a KRN file: the clear magic and id, the enciphered header and palette,
// then one deflated and enciphered record per pixel row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"
#include "platform/colour_types.h"
#include "platform/memory_block.h"
#include "protect/blowfish.h"
#include "protect/krn_file_id.h"
#include "protect/krn_format.h"
#include "protect/password_key.h"

namespace protect {
class DeflateStream;
}

// Used in this order: SetKey, SetFileId, SetProgram, SetAuthor, SetImageInfo,
// Open, WriteMagicAndId, WriteHeader, BeginRows, then WriteRows, or WriteRow
// for each row from the top, EndRows, Close. Every result is an ImageError
// (0 = success); after a failure the caller still closes the file.
class KrnWriter {
 public:
  // The header's date is today's local date, taken here.
  KrnWriter();
  KrnWriter(const KrnWriter&) = delete;
  KrnWriter& operator=(const KrnWriter&) = delete;
  ~KrnWriter();

  void SetKey(const PasswordKey& key);
  void SetFileId(const KrnFileId& id) { fileId_ = id; }
  // Texts longer than 31 bytes are cut to 31 (at a character boundary of UTF-8).
  void SetProgram(std::string_view text);
  void SetAuthor(std::string_view text);

  // Width and height 1..65535; bytes per pixel 3 (red, green, blue) or 1 (an
  // index into `palette`, of which `paletteCount` entries are stored, at most
  // 256, an odd count raised by one with a black entry). kErrParameter for anything
  // else.
  [[nodiscard]] ImageError SetImageInfo(int width, int height, int bytesPerPixel, int paletteCount,
                                        const RGBQUAD* palette);

  [[nodiscard]] ImageError Open(const std::string& path);
  [[nodiscard]] ImageError WriteMagicAndId();
  [[nodiscard]] ImageError WriteHeader();
  [[nodiscard]] ImageError BeginRows();
  // `row` holds width x bytes per pixel bytes.
  [[nodiscard]] ImageError WriteRow(int index, const void* row);
  // Writes every row, row r taken from `pixels` + r x `stride`. The rows are
  // compressed and enciphered on several threads (see SetThreads) and written
  // in order, the file holding the same bytes as after WriteRow for each
  // row. After each row is written, `goOn` (when given) is asked with its
  // index on the calling thread; false stops the write with
  // kErrCancelled.
  [[nodiscard]] ImageError WriteRows(const std::uint8_t* pixels, std::size_t stride,
                                     const std::function<bool(int row)>& goOn);
  // Threads for WriteRows: 0 (the default) for as many as the image is worth,
  // up to rowthreads::RowThreads().
  void SetThreads(int threads) { threads_ = threads; }
  [[nodiscard]] ImageError EndRows();
  // kErrWriteFile when any byte of the file did not reach the disk,
  // kErrOpenFile with no open file.
  [[nodiscard]] ImageError Close();

 private:
  [[nodiscard]] ImageError EnsureSchedule();
  [[nodiscard]] std::size_t RowBytes() const;

  CodecFile file_;
  PasswordKey key_;
  BlowfishSchedule schedule_;
  KrnFileId fileId_;
  int width_ = 0;
  int height_ = 0;
  int bytesPerPixel_ = 3;
  int paletteCount_ = 0;
  std::array<std::uint8_t, 4> date_{};
  std::array<RGBQUAD, krn::kMaxPaletteCount> palette_{};
  std::array<char, krn::kTextBytes> program_{};
  std::array<char, krn::kTextBytes> author_{};
  int threads_ = 0;
  platform::UniqueBlock work_;
  std::unique_ptr<protect::DeflateStream> deflate_;
};
