/*
 * Compresses and decompresses whole rows, trying libdeflate first and zlib when that fails. Init
 * has to succeed before either call, which otherwise refuses. The zlib state is set up at the
 * first fallback and reset after each use, so it can serve later rows; since calls change this
 * state, an object serves one thread at a time.
 */
#include "protect/zlib_streams.h"

#include <libdeflate.h>

#include <limits>

namespace protect {

namespace {

// zlib counts bytes in uInt, so a larger size would be cut by the casts below.
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();
constexpr int kDefaultLevel = 6;  // Z_DEFAULT_COMPRESSION

}  // namespace

DeflateStream::~DeflateStream() {
  if (compressor_ != nullptr) libdeflate_free_compressor(compressor_);
  if (zlibReady_) deflateEnd(&z_);
}

bool DeflateStream::Init() {
  if (compressor_ == nullptr) compressor_ = libdeflate_alloc_compressor(kDefaultLevel);
  return compressor_ != nullptr;
}

std::optional<std::size_t> DeflateStream::CompressWhole(const std::uint8_t* in, std::size_t size,
                                                        std::uint8_t* out, std::size_t capacity) {
  if (compressor_ == nullptr || size > kMaxChunk || capacity > kMaxChunk) return std::nullopt;
  // 0 when the finished stream does not fit in `capacity`.
  if (const std::size_t produced = libdeflate_zlib_compress(compressor_, in, size, out, capacity);
      produced != 0) {
    return produced;
  }
  // zlib's fixed code fits a few incompressible bytes where libdeflate stores
  // them, which takes more room.
  if (!zlibReady_) {
    z_ = z_stream{};
    zlibReady_ = deflateInit(&z_, kDefaultLevel) == Z_OK;
    if (!zlibReady_) return std::nullopt;
  }
  // The cast only satisfies zlib's field type; deflate does not write to its input.
  z_.next_in = const_cast<Bytef*>(in);
  z_.avail_in = static_cast<uInt>(size);
  z_.next_out = out;
  z_.avail_out = static_cast<uInt>(capacity);
  const int status = deflate(&z_, Z_FINISH);
  // With a capacity of 20 and 6 bytes left over, 14 were produced.
  const std::size_t produced = capacity - z_.avail_out;
  // The reset comes before the status check so that a row that did not fit leaves nothing behind
  // for the next one. If it fails, clearing zlibReady_ makes the next fallback start afresh and
  // keeps the destructor from ending the stream twice.
  if (deflateReset(&z_) != Z_OK) {
    deflateEnd(&z_);
    zlibReady_ = false;
    return std::nullopt;
  }
  if (status != Z_STREAM_END) return std::nullopt;
  return produced;
}

InflateStream::~InflateStream() {
  if (decompressor_ != nullptr) libdeflate_free_decompressor(decompressor_);
  if (zlibReady_) inflateEnd(&z_);
}

bool InflateStream::Init() {
  if (decompressor_ == nullptr) decompressor_ = libdeflate_alloc_decompressor();
  return decompressor_ != nullptr;
}

bool InflateStream::DecompressWhole(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                                    std::size_t size) {
  if (decompressor_ == nullptr || inSize > kMaxChunk || size > kMaxChunk) return false;
  // With no size out, anything but exactly `size` bytes is a failure.
  if (libdeflate_zlib_decompress(decompressor_, in, inSize, out, size, nullptr) ==
      LIBDEFLATE_SUCCESS) {
    return true;
  }
  // zlib starts again from the first input byte and writes from the start of `out`, over anything
  // the first attempt left there.
  return DecompressWithZlib(in, inSize, out, size);
}

bool InflateStream::DecompressWithZlib(const std::uint8_t* in, std::size_t inSize,
                                       std::uint8_t* out, std::size_t size) {
  if (!zlibReady_) {
    z_ = z_stream{};
    zlibReady_ = inflateInit(&z_) == Z_OK;
    if (!zlibReady_) return false;
  }
  z_.next_in = const_cast<Bytef*>(in);
  z_.avail_in = static_cast<uInt>(inSize);
  z_.next_out = out;
  z_.avail_out = static_cast<uInt>(size);
  const int status = inflate(&z_, Z_FINISH);
  // A stream that ends early would leave the rest of the row undefined.
  const bool whole = status == Z_STREAM_END && z_.avail_out == 0;
  // Runs after good and bad streams alike, so a damaged row does not affect the next; `whole` was
  // settled beforehand.
  if (inflateReset(&z_) != Z_OK) {
    inflateEnd(&z_);
    zlibReady_ = false;
    return false;
  }
  return whole;
}

}  // namespace protect
