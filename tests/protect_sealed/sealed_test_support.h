// Seals and opens byte strings in memory at a cost low enough for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protect/sealed/sealed_stream.h"

namespace sealedtest {

using Bytes = std::vector<std::uint8_t>;

// The lowest cost a reader accepts: a derivation takes microseconds.
inline constexpr sealed::Cost kTestCost{1, 8};

class VectorSink final : public sealed::Sink {
 public:
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    bytes.insert(bytes.end(), data, data + size);
    return sealed::Status::Ok;
  }
  Bytes bytes;
};

inline sealed::MasterKey Key(const std::string& password) {
  sealed::MasterKey key;
  if (sealed::MasterKey::DeriveNew(password, kTestCost, key) != sealed::Status::Ok) std::abort();
  return key;
}

inline Bytes Seal(const sealed::MasterKey& key, const Bytes& original,
                  const sealed::Metadata& metadata, int chunkShift = sealed::kMinChunkShift,
                  int threads = 1) {
  VectorSink out;
  const sealed::MemorySource source(original.data(), original.size());
  sealed::Options options;
  options.chunkShift = chunkShift;
  options.threads = threads;
  if (sealed::Seal(key, metadata, source, out, options) != sealed::Status::Ok) std::abort();
  return out.bytes;
}

// Opens `file` with `key` as a reader that already has the key would.
inline sealed::Status Open(const sealed::MasterKey& key, const Bytes& file, sealed::BufferSink& out,
                           int threads = 1) {
  const sealed::MemorySource source(file.data(), file.size());
  sealed::Header header;
  if (const sealed::Status s = sealed::ReadHeader(source, header); s != sealed::Status::Ok) {
    return s;
  }
  sealed::Options options;
  options.threads = threads;
  return sealed::Open(header, key, source, out, options);
}

inline Bytes Pattern(std::size_t size, std::uint32_t seed = 1) {
  Bytes bytes(size);
  for (auto& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

}  // namespace sealedtest
