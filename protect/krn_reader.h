// Reads a KRN file: the clear magic and id, the enciphered header and palette,
// then the pixel rows, each deciphered and inflated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"
#include "imagelib/core/row_threads.h"
#include "platform/colour_types.h"
#include "protect/blowfish.h"
#include "protect/krn_file_id.h"
#include "protect/krn_format.h"
#include "protect/password_key.h"

// Used in this order: SetKey, Open, ReadMagicAndId, ReadHeader, the queries,
// ReadPixels, Close. Every result is an ImageError (0 = success); after a
// failure the caller closes the file.
class KrnReader {
 public:
  KrnReader() = default;
  KrnReader(const KrnReader&) = delete;
  KrnReader& operator=(const KrnReader&) = delete;
  ~KrnReader();

  void SetKey(const PasswordKey& key);

  [[nodiscard]] ImageError Open(const std::string& path);
  [[nodiscard]] ImageError ReadMagicAndId();
  // Deciphers and checks the header (kErrKrnVersion for a key that does not
  // decipher it, kErrKrnMagic for values no KRN file can have) and reads the palette of an 8-bit
  // file.
  [[nodiscard]] ImageError ReadHeader();

  // Copies the header values; `palette` must hold 256 entries when bytes per
  // pixel is 1 (the file's paletteCount entries are copied, a null pointer gives
  // kErrParameter) and may be null otherwise. kErrParameter before the header
  // was read.
  [[nodiscard]] ImageError GetImageInfo(int& width, int& height, int& bytesPerPixel,
                                        int& paletteCount, RGBQUAD* palette) const;
  void GetFileId(KrnFileId& id) const { id = fileId_; }
  [[nodiscard]] std::string GetProgram() const;
  [[nodiscard]] std::string GetAuthor() const;
  // The date the file was written, as stored.
  void GetDate(int& day, int& month, int& year) const;
  // Bytes ReadPixels fills: width x height x bytes per pixel (0 before the header).
  [[nodiscard]] std::size_t PixelBytes() const;

  // Reads every row into `buffer` (rows top first, unpadded), which holds
  // `bufferSize` bytes, at least PixelBytes(). The rows are read in order and
  // deciphered and inflated on several threads (see SetThreads); the result
  // is that of reading them one by one: for a damaged file, the error of the
  // first row that cannot be read.
  [[nodiscard]] ImageError ReadPixels(void* buffer, std::size_t bufferSize);
  // Threads for ReadPixels: 0 (the default) for as many as the image is
  // worth, up to rowthreads::RowThreads().
  void SetThreads(int threads) { threads_ = threads; }

  [[nodiscard]] ImageError Close();

 private:
  // Reads the next row's block and stream into `work` (WorkBufferBytes of a
  // row) and sets the stream's compressed and padded sizes.
  [[nodiscard]] ImageError ReadRowRecord(std::uint8_t* work, std::uint32_t& compressed,
                                         std::uint32_t& padded);
  [[nodiscard]] ImageError ReadRows(std::uint8_t* pixels, std::uint8_t* work);
  [[nodiscard]] ImageError ReadRowsShared(std::uint8_t* pixels,
                                          const rowthreads::RowShare& threads);

  CodecFile file_;
  PasswordKey key_;
  BlowfishSchedule schedule_;
  KrnFileId fileId_;
  int threads_ = 0;
  bool headerRead_ = false;
  int headerSize_ = 0;
  int version_ = 0;
  int width_ = 0;
  int height_ = 0;
  int bytesPerPixel_ = 0;
  int paletteCount_ = 0;
  std::array<std::uint8_t, 4> date_{};
  std::array<RGBQUAD, krn::kMaxPaletteCount> palette_{};
  std::array<char, krn::kTextBytes> program_{};
  std::array<char, krn::kTextBytes> author_{};
};
