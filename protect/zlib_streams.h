// RAII adapters for the zlib streams of KRN rows: each row is one complete
// stream, compressed or decompressed in a single call, and the stream object is
// reset and reused for the next row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <zlib.h>

namespace protect {

class DeflateStream {
 public:
  DeflateStream() = default;
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;
  ~DeflateStream();

  // Starts the stream at zlib's default level; false when zlib cannot.
  [[nodiscard]] bool Init();

  // Compresses all of `in` as one finished stream into at most `capacity`
  // bytes of `out`; the number of bytes produced, or nullopt when the stream
  // did not finish within `capacity`.
  [[nodiscard]] std::optional<std::size_t> CompressWhole(const std::uint8_t* in, std::size_t size,
                                                         std::uint8_t* out, std::size_t capacity);

 private:
  z_stream z_{};
  bool ready_ = false;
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
  z_stream z_{};
  bool ready_ = false;
};

}  // namespace protect
