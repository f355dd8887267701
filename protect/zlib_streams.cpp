#include "protect/zlib_streams.h"

#include <limits>

namespace protect {

namespace {

constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();

}  // namespace

DeflateStream::~DeflateStream() {
  if (ready_) deflateEnd(&z_);
}

bool DeflateStream::Init() {
  if (ready_) return true;
  z_ = z_stream{};
  ready_ = deflateInit(&z_, Z_DEFAULT_COMPRESSION) == Z_OK;
  return ready_;
}

std::optional<std::size_t> DeflateStream::CompressWhole(const std::uint8_t* in, std::size_t size,
                                                        std::uint8_t* out, std::size_t capacity) {
  if (!ready_ || size > kMaxChunk || capacity > kMaxChunk) return std::nullopt;
  z_.next_in = const_cast<Bytef*>(in);
  z_.avail_in = static_cast<uInt>(size);
  z_.next_out = out;
  z_.avail_out = static_cast<uInt>(capacity);
  const int status = deflate(&z_, Z_FINISH);
  const std::size_t produced = capacity - z_.avail_out;
  if (deflateReset(&z_) != Z_OK) {
    deflateEnd(&z_);
    ready_ = false;
    return std::nullopt;
  }
  if (status != Z_STREAM_END) return std::nullopt;
  return produced;
}

InflateStream::~InflateStream() {
  if (ready_) inflateEnd(&z_);
}

bool InflateStream::Init() {
  if (ready_) return true;
  z_ = z_stream{};
  ready_ = inflateInit(&z_) == Z_OK;
  return ready_;
}

bool InflateStream::DecompressWhole(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                                    std::size_t size) {
  if (!ready_ || inSize > kMaxChunk || size > kMaxChunk) return false;
  z_.next_in = const_cast<Bytef*>(in);
  z_.avail_in = static_cast<uInt>(inSize);
  z_.next_out = out;
  z_.avail_out = static_cast<uInt>(size);
  const int status = inflate(&z_, Z_FINISH);
  // A stream that ends early would leave the rest of the row undefined.
  const bool whole = status == Z_STREAM_END && z_.avail_out == 0;
  if (inflateReset(&z_) != Z_OK) {
    inflateEnd(&z_);
    ready_ = false;
    return false;
  }
  return whole;
}

}  // namespace protect
