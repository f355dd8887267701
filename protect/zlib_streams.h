// The zlib streams of KRN rows: each row is one complete zlib stream (RFC
// 1950), compressed or decompressed in a single call by an object kept for
// every row of a file. Rows are compressed with libdeflate at level 6, zlib's
// default, and read with libdeflate. zlib stays for what libdeflate cannot
// do: a row of a few bytes that libdeflate cannot fit in its buffer is
// compressed by zlib, and a stream libdeflate refuses is read again with
// zlib, so that whatever zlib reads still reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <zlib.h>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace protect {

class DeflateStream {
 public:
  DeflateStream() = default;
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;
  ~DeflateStream();

  // Sets up the compressor at zlib's default level; false when memory for
  // it cannot be had.
  [[nodiscard]] bool Init();

  // Compresses all of `in` as one finished stream into at most `capacity`
  // bytes of `out`; the number of bytes produced, or nullopt when the stream
  // did not finish within `capacity`.
  [[nodiscard]] std::optional<std::size_t> CompressWhole(const std::uint8_t* in, std::size_t size,
                                                         std::uint8_t* out, std::size_t capacity);

 private:
  libdeflate_compressor* compressor_ = nullptr;
  z_stream z_{};
  bool zlibReady_ = false;
};

class InflateStream {
 public:
  InflateStream() = default;
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  ~InflateStream();

  [[nodiscard]] bool Init();

  // True when `in` holds one stream that finishes having produced exactly
  // `size` bytes into `out`.
  [[nodiscard]] bool DecompressWhole(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                                     std::size_t size);

 private:
  [[nodiscard]] bool DecompressWithZlib(const std::uint8_t* in, std::size_t inSize,
                                        std::uint8_t* out, std::size_t size);

  libdeflate_decompressor* decompressor_ = nullptr;
  z_stream z_{};
  bool zlibReady_ = false;
};

}  // namespace protect
