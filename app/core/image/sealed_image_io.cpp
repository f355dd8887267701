#include "app/core/image/sealed_image_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "protect/secure_wipe.h"

namespace {

// Writes the opened bytes into the memory file.
class MemorySink final : public sealed::OpenedSink {
 public:
  explicit MemorySink(OpenedSealedFile& out) : out_(out) {}
  sealed::Status Begin(const sealed::Metadata& metadata, std::uint64_t) override {
    out_.metadata = metadata;
    return out_.memory.Create("korrin-sealed") ? sealed::Status::Ok : sealed::Status::NoMemory;
  }
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    return out_.memory.Append(data, size) ? sealed::Status::Ok : sealed::Status::NoMemory;
  }

 private:
  OpenedSealedFile& out_;
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

// A regular file open for reading, or -1 (a FIFO is not waited on).
int OpenRegular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool IsSealedFile(const std::string& path) {
  const Descriptor fd(OpenRegular(path));
  if (fd.get() < 0) return false;
  std::uint8_t head[sealed::kMagic.size()] = {};
  return ::pread(fd.get(), head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
         std::equal(sealed::kMagic.begin(), sealed::kMagic.end(), head);
}

namespace {

ImageTypeCode SealedContentType(const sealed::Metadata& metadata, const std::string& path) {
  for (const ImageTypeInfo& info : ImageTypes()) {
    if (info.readable && info.mimeType == metadata.type) return info.code;
  }
  const ImageTypeCode byContent = ImageTypeFromFileContent(path);
  if (IsReadableImageType(byContent)) return byContent;
  const std::size_t dot = metadata.name.rfind('.');
  return dot == std::string::npos || dot == 0 ? kImageTypeUnknown
                                              : ImageTypeFromExtension(metadata.name.substr(dot));
}

}  // namespace

ImageTypeCode ImageTypeOfSealedContent(const sealed::Metadata& metadata, const std::string& path) {
  const ImageTypeCode type = SealedContentType(metadata, path);
  // A sealed file sealed again is no picture by itself.
  return type == kImageTypeSealed ? kImageTypeUnknown : type;
}

sealed::Status OpenSealedFile(const std::string& path, const sealed::KeyRing* known,
                              sealed::KeyRing& session,
                              const std::function<bool(std::string&)>& askPassword,
                              OpenedSealedFile& out) {
  const Descriptor fd(OpenRegular(path));
  if (fd.get() < 0) return sealed::Status::ReadFailed;
  const sealed::FileSource source(fd.get());
  sealed::Header header;
  if (const sealed::Status s = sealed::ReadHeader(source, header); s != sealed::Status::Ok) {
    return s;
  }
  out.keyFromPassword = false;
  out.key = known != nullptr ? known->Find(header) : nullptr;
  if (out.key == nullptr) out.key = session.Find(header);
  // A wrong password is asked again, three times at most.
  for (int tries = 0; out.key == nullptr; ++tries) {
    if (tries == 3) return sealed::Status::WrongPassword;
    std::string password;
    if (!askPassword(password)) return sealed::Status::Cancelled;
    const sealed::Status s = session.KeyFor(header, password, out.key);
    protect::SecureWipe(password);
    if (s == sealed::Status::Ok) {
      out.keyFromPassword = true;
    } else if (s != sealed::Status::WrongPassword) {
      return s;
    }
  }
  MemorySink sink(out);
  const sealed::Status status = sealed::Open(header, *out.key, source, sink);
  if (status != sealed::Status::Ok) {
    out.memory = platform::MemoryFile();
    return status;
  }
  return out.memory.Finish() ? sealed::Status::Ok : sealed::Status::NoMemory;
}
