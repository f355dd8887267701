/*
 * Seals a payload into a clear header and authenticated chunks, and opens such a file again. Both
 * directions run through ForEachChunk, which ciphers chunks in a ring of buffers on several
 * threads and hands them on in index order; sources are therefore read by offset from more than
 * one thread. When opening, PayloadReader splits the metadata record from the plain bytes and
 * calls the sink's Begin before its Write. The sink gets data chunk by chunk, so a later chunk can
 * still fail after earlier ones were written, and the sink's content counts only once Open returns
 * Ok.
 */
#include "protect/sealed/sealed_stream.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "imagelib/core/row_threads.h"

namespace sealed {

bool MemorySource::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
  // Written as a subtraction because offset + size could wrap. Size 0 skips memcpy, which must not
  // get a null pointer.
  if (offset > size_ || size > size_ - offset) return false;
  if (size > 0) std::memcpy(data, data_ + offset, size);
  return true;
}

FileSource::FileSource(int fd) : fd_(fd) {
  struct stat st {};
  // Only a regular file reports a usable length; for a pipe or a failed fstat size_ keeps its
  // initial value.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<std::uint64_t>(st.st_size);
}

bool FileSource::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
  auto* out = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    // pread leaves the descriptor's position alone, so threads can read different chunks through
    // the same one.
    const ssize_t n = ::pread(fd_, out, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // 0 means the file ended early. The read fails as a whole, though part of the buffer may be
    // filled by then.
    if (n <= 0) return false;
    out += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

Status BufferSink::Begin(const Metadata& m, std::uint64_t originalBytes) {
  metadata = m;
  bytes.clear();
  // One reservation avoids repeated growth in Write. An impossible size throws length_error and a
  // lack of memory bad_alloc; both become a status here.
  try {
    bytes.reserve(static_cast<std::size_t>(originalBytes));
  } catch (const std::exception&) {
    return Status::NoMemory;
  }
  return Status::Ok;
}

Status BufferSink::Write(const std::uint8_t* data, std::size_t size) {
  try {
    bytes.insert(bytes.end(), data, data + size);
  } catch (const std::exception&) {
    return Status::NoMemory;
  }
  return Status::Ok;
}

namespace {

using HeaderBytes = std::array<std::uint8_t, kHeaderBytes>;

// The associated data of a chunk: the whole clear header, then 1 for the
// last chunk and 0 for the others.
using ChunkData = std::array<std::uint8_t, kHeaderBytes + 1>;
// The final byte binds a chunk to its place at the end: if chunks are cut off, the one that is now
// last was sealed with 0 and fails its tag.
ChunkData ChunkAssociatedData(const HeaderBytes& header, bool last) {
  ChunkData ad{};
  std::copy(header.begin(), header.end(), ad.begin());
  ad[kHeaderBytes] = last ? 1 : 0;
  return ad;
}

// BLAKE2b-128 of the fields that decide the key, keyed with the key derived
// from the password.
std::array<std::uint8_t, kTagBytes> KeyCheck(const Header& header, const MasterKey& key) {
  // Only the first 44 bytes are hashed, up to the key check field. The result is therefore the
  // same while sealing, when that field is still empty, and while checking, when it is filled.
  const HeaderBytes bytes = EncodeHeader(header);
  std::array<std::uint8_t, kTagBytes> tag{};
  crypto_generichash_blake2b_salt_personal(
      tag.data(), tag.size(), bytes.data(), kKeyCheckField, key.bytes(), kKeyBytes, nullptr,
      reinterpret_cast<const unsigned char*>(kKeyCheckPersonal));
  return tag;
}

// What a chunk's plain bytes are: where they start in the payload and how
// many there are.
struct ChunkSpan {
  std::uint64_t offset;
  std::size_t bytes;
  bool last;
};
// `index` must be below ChunkCount, or the subtraction wraps. With 262144-byte chunks and a
// payload of 600000 there are 3 chunks; index 2 starts at 524288 and holds 75712 bytes.
ChunkSpan SpanOf(const Header& header, std::uint64_t index) {
  const std::uint64_t chunk = header.ChunkBytes();
  const std::uint64_t offset = index * chunk;
  const bool last = index + 1 == header.ChunkCount();
  const std::uint64_t bytes = last ? header.payloadBytes - offset : chunk;
  return {offset, static_cast<std::size_t>(bytes), last};
}

// Chunks need no state of their own per thread, but EncodeInOrder takes a worker type.
struct NoWorker {};
// Carries the result of the cipher step to the step that hands the chunk on.
struct ChunkOutcome {
  Status status = Status::Ok;
  std::size_t bytes = 0;
};

// Runs `encode` over every chunk on the threads the file is worth, each
// chunk in a buffer of chunk + tag bytes, and hands them on in order.
Status ForEachChunk(const Header& header, const Options& options,
                    const std::function<Status(std::uint64_t index, std::uint8_t* buffer)>& encode,
                    const std::function<Status(std::uint64_t index, const std::uint8_t* buffer,
                                               std::size_t bytes)>& handOn) {
  const std::uint64_t count64 = header.ChunkCount();
  // Items are counted in int below. With 256 KiB chunks the limit is reached at about 512 TiB.
  if (count64 > static_cast<std::uint64_t>(INT_MAX)) return Status::NoMemory;
  const int count = static_cast<int>(count64);
  const std::size_t stored = header.ChunkBytes() + kTagBytes;
  const int limit = options.threads > 0 ? options.threads : rowthreads::RowThreads();
  const int threads = rowthreads::RowThreadsFor(limit, count, stored);
  const rowthreads::RowRing ring(threads, stored, count);
  if (!ring.Ready()) return Status::NoMemory;

  Status result = Status::Ok;
  NoWorker lead;
  rowthreads::EncodeInOrder<NoWorker, ChunkOutcome>(
      count, threads, ring.Count(), [] { return std::make_unique<NoWorker>(); }, lead,
      [&](NoWorker&, int item) {
        // May run on several threads at once, so `encode` should write only to its own buffer and
        // otherwise just read what is shared.
        ChunkOutcome outcome;
        outcome.status = encode(static_cast<std::uint64_t>(item), ring.Buffer(item));
        outcome.bytes = SpanOf(header, static_cast<std::uint64_t>(item)).bytes;
        return outcome;
      },
      [&](int item, ChunkOutcome& outcome) {
        // A chunk that failed to encode is not handed on; its status goes into `result`, and false
        // is returned in place of asking for the next.
        if (outcome.status == Status::Ok) {
          outcome.status =
              handOn(static_cast<std::uint64_t>(item), ring.Buffer(item), outcome.bytes);
        }
        if (outcome.status == Status::Ok && options.goOn) {
          // Progress counts payload bytes, the metadata record included, after the chunk was
          // handed on: 262144, 524288, 600000 for a payload of 600000.
          const ChunkSpan span = SpanOf(header, static_cast<std::uint64_t>(item));
          if (!options.goOn(span.offset + span.bytes, header.payloadBytes)) {
            outcome.status = Status::Cancelled;
          }
        }
        result = outcome.status;
        return result == Status::Ok;
      });
  return result;
}

// Takes the opened payload in order: the metadata record, then the original
// bytes for the sink.
class PayloadReader {
 public:
  // Keeps references only, so the header and the sink must outlive the reader.
  PayloadReader(const Header& header, OpenedSink& out) : header_(header), out_(out) {}

  // Works for any split of the data, as the record collects in record_ until it is whole. With a
  // 24-byte record in a chunk of 262144 bytes, the first pass takes 4 bytes, the second 20, then
  // Begin is called and the other 262120 bytes go to Write.
  Status Take(const std::uint8_t* data, std::size_t size) {
    while (size > 0 && !begun_) {
      const std::size_t wanted = RecordBytes() - record_.size();
      const std::size_t part = std::min(wanted, size);
      record_.append(reinterpret_cast<const char*>(data), part);
      data += part;
      size -= part;
      // True just once, since the first target is exactly these 4 bytes, unless more input is
      // needed to reach it.
      if (record_.size() == kMetadataLengthBytes) {
        const std::uint32_t length =
            MetadataRecordBytes(reinterpret_cast<const std::uint8_t*>(record_.data()));
        // Limits what record_ can grow to, and keeps the subtraction passed to Begin from
        // wrapping. A length of 0 passes here but fails in DecodeMetadata.
        if (length > kMaxMetadataBytes || kMetadataLengthBytes + length > header_.payloadBytes) {
          return Status::Damaged;
        }
        recordBytes_ = kMetadataLengthBytes + length;
      }
      if (recordBytes_ && record_.size() == *recordBytes_) {
        Metadata metadata;
        const Status status = DecodeMetadata(
            reinterpret_cast<const std::uint8_t*>(record_.data()) + kMetadataLengthBytes,
            record_.size() - kMetadataLengthBytes, metadata);
        if (status != Status::Ok) return status;
        begun_ = true;
        const Status begin = out_.Begin(metadata, header_.payloadBytes - *recordBytes_);
        if (begin != Status::Ok) return begin;
      }
    }
    // An empty original gets Begin but no Write.
    return size > 0 ? out_.Write(data, size) : Status::Ok;
  }

  // Every payload byte has been taken: the record is whole.
  [[nodiscard]] bool Done() const { return begun_; }

 private:
  [[nodiscard]] std::size_t RecordBytes() const {
    return recordBytes_ ? *recordBytes_ : kMetadataLengthBytes;
  }

  const Header& header_;
  OpenedSink& out_;
  std::string record_;
  std::optional<std::size_t> recordBytes_;
  bool begun_ = false;
};

}  // namespace

namespace {

// The payload of a sealed file: the metadata record, then the original bytes.
class PayloadSource final : public Source {
 public:
  // Both arguments are held by reference and must outlive this object.
  PayloadSource(const std::string& record, const Source& original)
      : record_(record), original_(original) {}
  [[nodiscard]] std::uint64_t Size() const override { return record_.size() + original_.Size(); }
  [[nodiscard]] bool ReadAt(std::uint64_t offset, void* data, std::size_t size) const override {
    auto* out = static_cast<std::uint8_t*>(data);
    // A read can straddle the record's end: with a 24-byte record, the first 262144 bytes are 24
    // from the record and 262120 from the start of the original.
    if (offset < record_.size()) {
      const std::size_t part = std::min<std::size_t>(size, record_.size() - offset);
      std::memcpy(out, record_.data() + offset, part);
      out += part;
      size -= part;
      offset += part;
    }
    // The size test must come first: after a read that ends inside the record, offset -
    // record_.size() would wrap.
    return size == 0 || original_.ReadAt(offset - record_.size(), out, size);
  }

 private:
  const std::string& record_;
  const Source& original_;
};

}  // namespace

Status Seal(const MasterKey& key, const Metadata& metadata, const Source& original, Sink& out,
            const Options& options) {
  const std::optional<std::string> record = EncodeMetadata(metadata);
  if (!record) return Status::BadMetadata;
  // The temporary source lives until SealPayload returns, and `record` outlives it, so the
  // references inside stay valid.
  return SealPayload(key, PayloadSource(*record, original), out, options);
}

// The payload is taken as it stands and must already begin with a metadata record, or Open will
// refuse the file.
Status SealPayload(const MasterKey& key, const Source& payload, Sink& out, const Options& options) {
  if (!SodiumReady()) return Status::NoMemory;
  if (!key.IsSet()) return Status::WrongPassword;
  // The same range DecodeHeader accepts; it also has to hold before ChunkBytes shifts by the
  // value.
  if (options.chunkShift < kMinChunkShift || options.chunkShift > kMaxChunkShift) {
    return Status::BadMetadata;
  }
  Header header;
  header.chunkShift = options.chunkShift;
  header.cost = key.cost();
  header.salt = key.salt();
  // A fresh id gives each file its own file key, even when many are sealed with one master key.
  randombytes_buf(&header.keyId, sizeof header.keyId);
  randombytes_buf(header.noncePrefix.data(), header.noncePrefix.size());
  header.payloadBytes = payload.Size();
  // Tested before the first Write, so a payload of impossible length leaves no output.
  if (!header.FileBytes()) return Status::ReadFailed;
  SecretBytes fileKey;
  if (const Status s = key.FileKey(header.keyId, fileKey); s != Status::Ok) return s;
  // The order matters: the check covers cost, salt and keyId, so it follows them, and EncodeHeader
  // follows it because the checksum covers the check.
  header.keyCheck = KeyCheck(header, key);
  const HeaderBytes headerBytes = EncodeHeader(header);
  if (const Status s = out.Write(headerBytes.data(), headerBytes.size()); s != Status::Ok) return s;

  return ForEachChunk(
      header, options,
      [&](std::uint64_t index, std::uint8_t* buffer) {
        const ChunkSpan span = SpanOf(header, index);
        if (!payload.ReadAt(span.offset, buffer, span.bytes)) return Status::ReadFailed;
        std::array<std::uint8_t, kNonceBytes> nonce{};
        PutChunkNonce(header, index, nonce.data());
        const ChunkData ad = ChunkAssociatedData(headerBytes, span.last);
        // Enciphers in place and puts the tag right behind the data, so a short last chunk is
        // stored without a gap.
        crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
            buffer, buffer + span.bytes, nullptr, buffer, span.bytes, ad.data(), ad.size(), nullptr,
            nonce.data(), fileKey.data());
        return Status::Ok;
      },
      [&](std::uint64_t, const std::uint8_t* buffer, std::size_t bytes) {
        return out.Write(buffer, bytes + kTagBytes);
      });
}

Status ReadHeader(const Source& source, Header& header) {
  HeaderBytes bytes{};
  // A source shorter than the header is read as far as it goes, which lets DecodeHeader tell
  // NotSealed from Damaged.
  const std::size_t size =
      static_cast<std::size_t>(std::min<std::uint64_t>(source.Size(), kHeaderBytes));
  if (!source.ReadAt(0, bytes.data(), size)) return Status::ReadFailed;
  return DecodeHeader(bytes.data(), size, header);
}

Status CheckKey(const Header& header, const MasterKey& key) {
  // Spares the hash for a key that cannot match, and ensures the key is set before KeyCheck uses
  // its bytes.
  if (!key.Fits(header)) return Status::WrongPassword;
  const std::array<std::uint8_t, kTagBytes> tag = KeyCheck(header, key);
  return sodium_memcmp(tag.data(), header.keyCheck.data(), kTagBytes) == 0 ? Status::Ok
                                                                           : Status::WrongPassword;
}

// `header` must be the one ReadHeader gave for this source. The key and the file length are
// checked before the sink is touched.
Status Open(const Header& header, const MasterKey& key, const Source& source, OpenedSink& out,
            const Options& options) {
  if (!SodiumReady()) return Status::NoMemory;
  if (const Status s = CheckKey(header, key); s != Status::Ok) return s;
  // An empty FileBytes never equals a number, so it ends here too. A payload of 600000 in 3 chunks
  // needs 104 + 600000 + 48 = 600152 bytes.
  if (header.FileBytes() != source.Size()) return Status::Damaged;
  SecretBytes fileKey;
  if (const Status s = key.FileKey(header.keyId, fileKey); s != Status::Ok) return s;
  // Gives back the file's own header bytes, because DecodeHeader accepts just one value for each
  // byte the struct does not hold.
  const HeaderBytes headerBytes = EncodeHeader(header);
  PayloadReader payload(header, out);
  const Status status = ForEachChunk(
      header, options,
      [&](std::uint64_t index, std::uint8_t* buffer) {
        const ChunkSpan span = SpanOf(header, index);
        // Every chunk before this one is full and carries a tag, so with 256 KiB chunks chunk 2
        // starts at 104 + 2 x 262160 = 524424.
        const std::uint64_t at = kHeaderBytes + index * (header.ChunkBytes() + kTagBytes);
        if (!source.ReadAt(at, buffer, span.bytes + kTagBytes)) return Status::ReadFailed;
        std::array<std::uint8_t, kNonceBytes> nonce{};
        PutChunkNonce(header, index, nonce.data());
        const ChunkData ad = ChunkAssociatedData(headerBytes, span.last);
        // Deciphers in place. On a tag mismatch the chunk is reported as Damaged and its bytes do
        // not reach PayloadReader.
        if (crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
                buffer, nullptr, buffer, span.bytes, buffer + span.bytes, ad.data(), ad.size(),
                nonce.data(), fileKey.data()) != 0) {
          return Status::Damaged;
        }
        return Status::Ok;
      },
      [&](std::uint64_t, const std::uint8_t* buffer, std::size_t bytes) {
        return payload.Take(buffer, bytes);
      });
  if (status != Status::Ok) return status;
  return payload.Done() ? Status::Ok : Status::Damaged;
}

// Pays for a full derivation on every call; for many files KeyRing and Open share one. ReadHeader
// comes first because it supplies the salt and refuses an excessive cost.
Status OpenWithPassword(std::string_view password, const Source& source, OpenedSink& out,
                        const Options& options) {
  Header header;
  if (const Status s = ReadHeader(source, header); s != Status::Ok) return s;
  MasterKey key;
  if (const Status s = MasterKey::Derive(password, header.salt, header.cost, key);
      s != Status::Ok) {
    return s;
  }
  return Open(header, key, source, out, options);
}

}  // namespace sealed
