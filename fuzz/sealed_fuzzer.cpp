// Arbitrary bytes read as a sealed file under a fixed key. An input that
// starts with "krs" is taken as a payload in the clear (after one byte that
// picks the chunk size and a cut) and sealed first, so that mutations reach
// the chunk reader and the metadata record instead of dying at the checksum
// or the key check.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "protect/sealed/sealed_stream.h"

namespace {

const sealed::MasterKey& FuzzKey() {
  static const sealed::MasterKey key = [] {
    sealed::MasterKey k;
    if (sealed::MasterKey::Derive("fixture", sealed::Salt{}, sealed::kMinCost, k) !=
        sealed::Status::Ok) {
      std::abort();
    }
    return k;
  }();
  return key;
}

class CollectingSink final : public sealed::Sink {
 public:
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    bytes.insert(bytes.end(), data, data + size);
    return sealed::Status::Ok;
  }
  std::vector<std::uint8_t> bytes;
};

// Checks what an opened file hands on: the texts within their limits, and
// the size it announced.
class CheckingSink final : public sealed::OpenedSink {
 public:
  sealed::Status Begin(const sealed::Metadata& metadata, std::uint64_t originalBytes) override {
    if (begun_ || !sealed::IsStorableName(metadata.name) ||
        metadata.type.size() > sealed::kMaxTypeBytes ||
        metadata.author.size() > sealed::kMaxAuthorBytes) {
      std::abort();
    }
    begun_ = true;
    expected_ = originalBytes;
    return sealed::Status::Ok;
  }
  sealed::Status Write(const std::uint8_t*, std::size_t size) override {
    if (!begun_) std::abort();
    received_ += size;
    return sealed::Status::Ok;
  }
  void CheckWhole() const {
    if (!begun_ || received_ != expected_) std::abort();
  }

 private:
  bool begun_ = false;
  std::uint64_t expected_ = 0;
  std::uint64_t received_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool capped = [] {
    platform::SetBlockSizeLimitForTesting(fuzzsupport::kBlockLimit);
    return true;
  }();
  (void)capped;
  std::vector<std::uint8_t> file(data, data + size);
  if (size >= 4 && std::memcmp(data, "krs", 3) == 0) {
    const std::uint8_t pick = data[3];
    const sealed::MemorySource payload(data + 4, size - 4);
    CollectingSink out;
    sealed::Options options;
    options.chunkShift = sealed::kMinChunkShift + (pick & 3);
    options.threads = 1 + (pick >> 2 & 1);
    if (sealed::SealPayload(FuzzKey(), payload, out, options) != sealed::Status::Ok) std::abort();
    file = std::move(out.bytes);
    // The high bits cut that many bytes from the end.
    file.resize(file.size() - std::min<std::size_t>(file.size(), pick >> 3));
  }
  const sealed::MemorySource source(file.data(), file.size());
  sealed::Header header;
  sealed::Status status = sealed::ReadHeader(source, header);
  if (status == sealed::Status::Ok) {
    CheckingSink out;
    sealed::Options options;
    options.threads = 2;
    status = sealed::Open(header, FuzzKey(), source, out, options);
    if (status == sealed::Status::Ok) out.CheckWhole();
  }
  switch (status) {
    case sealed::Status::Ok:
    case sealed::Status::NotSealed:
    case sealed::Status::NewerVersion:
    case sealed::Status::Damaged:
    case sealed::Status::CostTooHigh:
    case sealed::Status::WrongPassword:
    case sealed::Status::NoMemory: return 0;
    default: std::abort();
  }
}
