/*
 * Finds the version block embedded in an executable and decodes it. ReadVersionBlock scans the
 * file in overlapping chunks for the marker and hands the bytes at each hit to ParseVersionBlock,
 * which accepts them only if size, checksum, format and contents all agree. The first block
 * accepted ends the search. Failure at any stage gives an empty optional, with no reason attached.
 */
#include "platform/desktop/version_block_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/byte_order.h"
#include "platform/desktop/version_block_format.h"

namespace platform {
namespace {

namespace vb = version_block;

// A bounds-checked cursor over little-endian fields. It keeps at_ no greater than the size of the
// span, so the remaining length, size minus at_, cannot wrap below zero. The span is borrowed and
// must outlive the reader.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool U16(std::uint16_t& v) {
    if (bytes_.size() - at_ < 2) return false;
    v = byteorder::GetLE16(bytes_.data() + at_);
    at_ += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = byteorder::GetLE32(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  bool Text(std::string& s) {
    std::uint16_t length = 0;
    // When the length is read but the text does not fit, the cursor stays past the length; callers
    // give up on the whole block then.
    if (!U16(length) || bytes_.size() - at_ < length) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return true;
  }
  bool Skip(std::size_t n) {
    if (bytes_.size() - at_ < n) return false;
    at_ += n;
    return true;
  }
  [[nodiscard]] std::size_t position() const { return at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::uint32_t Translation(std::uint16_t language, std::uint16_t codePage) {
  // Language in the high half, code page in the low: 0x0409 and 0x04B0 give 0x040904B0. The cast
  // comes first so that the shift is done in unsigned 32 bits.
  return (static_cast<std::uint32_t>(language) << 16) | codePage;
}

// Closes the descriptor on every return path of the search; copying is deleted because two owners
// would close it twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

// Reads up to `size` bytes at `offset`; the count read, short only at the end.
std::size_t ReadAt(int fd, std::uint8_t* out, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    // pread takes its own offset, so reading a candidate block does not disturb the chunk scan.
    ssize_t n = ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

// Names match exactly, case included. The pointer leads into this block's tables and is good only
// while they live unchanged. Null when nothing matches; if a name occurs twice, the first one
// wins.
const std::string* VersionBlock::FindString(std::uint32_t translation,
                                            std::string_view name) const {
  for (const VersionStringTable& table : tables) {
    if (table.translation != translation) continue;
    for (const auto& [key, value] : table.strings) {
      if (key == name) return &value;
    }
  }
  return nullptr;
}

std::optional<VersionBlock> ParseVersionBlock(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < vb::kMarkerSize + 4) return std::nullopt;
  if (!std::equal(vb::kMarker.begin(), vb::kMarker.end(), bytes.begin())) return std::nullopt;
  ByteReader header(bytes.subspan(vb::kMarkerSize));
  std::uint32_t size = 0;
  if (!header.U32(size)) return std::nullopt;
  // The size field is still unverified here, so it is bounded by the format's limit and by the
  // bytes at hand before it is used to cut the span.
  if (size > vb::kMaxBlockSize || size > bytes.size()) return std::nullopt;
  // At least 16 + 4 + 4 = 24 bytes, which keeps the subtraction for the body from wrapping.
  if (size < vb::kMarkerSize + 4 + vb::kChecksumSize) return std::nullopt;

  std::span<const std::uint8_t> block = bytes.first(size);
  std::span<const std::uint8_t> body = block.first(size - vb::kChecksumSize);
  ByteReader tail(block.subspan(body.size()));
  std::uint32_t checksum = 0;
  // The checksum covers the marker and size field too, and is compared before any other field is
  // decoded.
  if (!tail.U32(checksum) || checksum != vb::Checksum(body)) return std::nullopt;

  ByteReader in(body);
  // Cannot fail: the size check above leaves at least 20 bytes in the body.
  in.Skip(vb::kMarkerSize + 4);
  std::uint16_t format = 0;
  std::uint16_t flags = 0;
  if (!in.U16(format) || format != vb::kFormatVersion) return std::nullopt;
  if (!in.U16(flags)) return std::nullopt;

  VersionBlock result;
  // The eight version numbers take up their bytes whether or not the flag is set, so they are read
  // either way.
  result.hasFixedPart = (flags & vb::kFlagFixedPart) != 0;
  for (std::uint16_t& v : result.fileVersion) {
    if (!in.U16(v)) return std::nullopt;
  }
  for (std::uint16_t& v : result.productVersion) {
    if (!in.U16(v)) return std::nullopt;
  }
  std::uint16_t translationCount = 0;
  if (!in.U16(translationCount)) return std::nullopt;
  // A count larger than the data allows ends at the first read that runs out of bytes, so nothing
  // is reserved from it in advance.
  for (std::uint16_t i = 0; i < translationCount; ++i) {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    if (!in.U16(language) || !in.U16(codePage)) return std::nullopt;
    result.translations.push_back(Translation(language, codePage));
  }
  std::uint16_t tableCount = 0;
  if (!in.U16(tableCount)) return std::nullopt;
  for (std::uint16_t t = 0; t < tableCount; ++t) {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    std::uint16_t stringCount = 0;
    if (!in.U16(language) || !in.U16(codePage) || !in.U16(stringCount)) return std::nullopt;
    VersionStringTable table;
    table.translation = Translation(language, codePage);
    for (std::uint16_t s = 0; s < stringCount; ++s) {
      std::string name;
      std::string value;
      if (!in.Text(name) || !in.Text(value)) return std::nullopt;
      table.strings.emplace_back(std::move(name), std::move(value));
    }
    result.tables.push_back(std::move(table));
  }
  // The counts must use up the body exactly; leftover bytes mean that the block is not laid out as
  // expected.
  if (in.position() != body.size()) return std::nullopt;
  return result;
}

std::optional<VersionBlock> ReadVersionBlock(const std::string& path) {
  // Non-blocking so that naming a FIFO cannot hang the caller; only regular
  // files are read.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

  constexpr std::size_t kChunk = std::size_t{1} << 20;
  // One marker length more than kChunk, so a full read is 1,048,592 bytes.
  std::vector<std::uint8_t> chunk(kChunk + vb::kMarkerSize);
  std::vector<std::uint8_t> candidate(vb::kMaxBlockSize);
  off_t offset = 0;
  for (;;) {
    std::size_t got = ReadAt(file.get(), chunk.data(), chunk.size(), offset);
    if (got < vb::kMarkerSize) return std::nullopt;
    auto begin = chunk.begin();
    auto end = chunk.begin() + static_cast<std::ptrdiff_t>(got);
    // A rejected hit moves the search on by one byte only, since a real marker may follow anywhere
    // after a stray one.
    for (auto hit = std::search(begin, end, vb::kMarker.begin(), vb::kMarker.end()); hit != end;
         hit = std::search(hit + 1, end, vb::kMarker.begin(), vb::kMarker.end())) {
      off_t at = offset + (hit - begin);
      // Read afresh from the file because the block may run past the end of this chunk. Near the
      // end of the file n is short, and the parser checks the size field against it.
      std::size_t n = ReadAt(file.get(), candidate.data(), candidate.size(), at);
      if (auto block = ParseVersionBlock(std::span(candidate.data(), n))) return block;
    }
    // A short chunk was the last one. After a full one the offset grows by 1,048,577, so
    // neighbours share 15 bytes, one fewer than a marker, and no marker is met whole twice.
    if (got < chunk.size()) return std::nullopt;
    // Step so that a marker across the chunk boundary is seen whole in the next.
    offset += static_cast<off_t>(got - (vb::kMarkerSize - 1));
  }
}

}  // namespace platform
