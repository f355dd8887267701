// Seals a file's bytes with its name, type and author, and opens them again.
// The chunks are enciphered and deciphered on several threads and written in
// order; a reader hands on only bytes whose chunk was authenticated, and stops
// at the first that is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protect/sealed/sealed_format.h"
#include "protect/sealed/sealed_key.h"

namespace sealed {

// Bytes read at any offset, from several threads at once.
class Source {
 public:
  virtual ~Source() = default;
  [[nodiscard]] virtual std::uint64_t Size() const = 0;
  // True only when all `size` bytes were read.
  [[nodiscard]] virtual bool ReadAt(std::uint64_t offset, void* data, std::size_t size) const = 0;
};

class MemorySource final : public Source {
 public:
  MemorySource(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
  [[nodiscard]] std::uint64_t Size() const override { return size_; }
  [[nodiscard]] bool ReadAt(std::uint64_t offset, void* data, std::size_t size) const override;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// An open regular file (pread); its size is taken once, here.
class FileSource final : public Source {
 public:
  explicit FileSource(int fd);
  [[nodiscard]] std::uint64_t Size() const override { return size_; }
  [[nodiscard]] bool ReadAt(std::uint64_t offset, void* data, std::size_t size) const override;

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

class Sink {
 public:
  virtual ~Sink() = default;
  [[nodiscard]] virtual Status Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Where an opened file goes: told the texts and the size first.
class OpenedSink : public Sink {
 public:
  [[nodiscard]] virtual Status Begin(const Metadata& metadata, std::uint64_t originalBytes) = 0;
};

// Collects the bytes in memory.
class BufferSink final : public OpenedSink {
 public:
  [[nodiscard]] Status Begin(const Metadata& metadata, std::uint64_t originalBytes) override;
  [[nodiscard]] Status Write(const std::uint8_t* data, std::size_t size) override;
  Metadata metadata;
  std::vector<std::uint8_t> bytes;
};

struct Options {
  // 0: as many as the file is worth, up to rowthreads::RowThreads().
  int threads = 0;
  // Chunks of 2^chunkShift bytes (sealing only; the header tells a reader).
  int chunkShift = kChunkShift;
  // Asked with the payload bytes done after each chunk; false cancels.
  std::function<bool(std::uint64_t done, std::uint64_t total)> goOn;
};

// Writes the sealed file of `original` to `out`: the header, then the chunks.
[[nodiscard]] Status Seal(const MasterKey& key, const Metadata& metadata, const Source& original,
                          Sink& out, const Options& options = {});

// Seals `payload` as it stands, metadata record and all (Seal's second half;
// the fuzz target seals payloads no writer would make with it).
[[nodiscard]] Status SealPayload(const MasterKey& key, const Source& payload, Sink& out,
                                 const Options& options = {});

// Reads and checks the clear header of `source`.
[[nodiscard]] Status ReadHeader(const Source& source, Header& header);
// Ok when `key` (which must fit the header's salt and cost) opens the header's
// key check, WrongPassword otherwise.
[[nodiscard]] Status CheckKey(const Header& header, const MasterKey& key);
// Opens the payload of `source` (whose header is `header`) into `out`:
// Damaged when the file's length or any chunk is not what was sealed.
[[nodiscard]] Status Open(const Header& header, const MasterKey& key, const Source& source,
                          OpenedSink& out, const Options& options = {});
// ReadHeader, the derivation, CheckKey and Open in one.
[[nodiscard]] Status OpenWithPassword(std::string_view password, const Source& source,
                                      OpenedSink& out, const Options& options = {});

}  // namespace sealed
