/*
 * Moves pictures into and out of sealed files. Opening reads the header, takes a key from the
 * rings or from a password, and streams the contents through MemorySink into a memory file.
 * Sealing streams a descriptor's bytes into a temporary file, which takes the target's place at
 * Commit. SealPicture chooses those bytes: the original ones while the image's generation and the
 * source still match its PictureOrigin, else a PNG of the pixels. OriginOfFile records the size
 * and time for that comparison, so it belongs right after the read.
 */
#include "app/core/image/sealed_image_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/core/image/image_object.h"
#include "app/core/image/temporary_save_file.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_state.h"
#include "protect/secure_wipe.h"

namespace {

// Writes the opened bytes into the memory file.
class MemorySink final : public sealed::OpenedSink {
 public:
  explicit MemorySink(OpenedSealedFile& out) : out_(out) {}
  // Creates the memory file that Write appends to; OpenSealedFile finishes it once the whole
  // content has arrived.
  sealed::Status Begin(const sealed::Metadata& metadata, std::uint64_t) override {
    out_.metadata = metadata;
    return out_.memory.Create("korrin-sealed") ? sealed::Status::Ok : sealed::Status::NoMemory;
  }
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    return out_.memory.Append(data, size) ? sealed::Status::Ok : sealed::Status::NoMemory;
  }

 private:
  // Borrowed: the caller's result must outlive the sink.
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

// Writes sealed bytes into an open descriptor, keeping the system's error.
class DescriptorSink final : public sealed::Sink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    // A write may take fewer bytes than it was given, so the loop goes on with the rest, and one
    // interrupted by a signal is tried again.
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of 0 bytes sets no errno. ENOSPC stands in for it, because SealFileTo reads an
        // error of 0 as no write error.
        error = n < 0 ? errno : ENOSPC;
        return sealed::Status::WriteFailed;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return sealed::Status::Ok;
  }
  int error = 0;

 private:
  int fd_;
};

std::string Lower(std::string text) {
  // Changes ASCII letters alone, whatever the locale, so the bytes of UTF-8 names stay as they
  // are.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// A regular file open for reading, or -1 (a FIFO is not waited on).
int OpenRegular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  // Asks the open descriptor, not the path, so the file checked is the one that will be read.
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
  // A file shorter than the magic gives a short read and so is not sealed.
  return ::pread(fd.get(), head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
         std::equal(sealed::kMagic.begin(), sealed::kMagic.end(), head);
}

namespace {

ImageTypeCode SealedContentType(const sealed::Metadata& metadata, const std::string& path) {
  for (const ImageTypeInfo& info : ImageTypes()) {
    // A media type that is unknown or not readable does not end the search: the content is tried
    // next, then the name.
    if (info.readable && info.mimeType == metadata.type) return info.code;
  }
  const ImageTypeCode byContent = ImageTypeFromFileContent(path);
  if (IsReadableImageType(byContent)) return byContent;
  const std::size_t dot = metadata.name.rfind('.');
  // A dot at the start does not begin an extension, so a file named ".png" has none.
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
  // `out` does not own its key: the pointer refers to one held by `known` or `session`, so that
  // ring must outlive its use.
  out.key = known != nullptr ? known->Find(header) : nullptr;
  if (out.key == nullptr) out.key = session.Find(header);
  // A wrong password is asked again, three times at most.
  for (int tries = 0; out.key == nullptr; ++tries) {
    // Tries 0, 1 and 2 ask for a password; the fourth pass gives up before asking again.
    if (tries == 3) return sealed::Status::WrongPassword;
    std::string password;
    if (!askPassword(password)) return sealed::Status::Cancelled;
    const sealed::Status s = session.KeyFor(header, password, out.key);
    // Wiped before the status is looked at, so the return below cannot skip it.
    protect::SecureWipe(password);
    if (s == sealed::Status::Ok) {
      out.keyFromPassword = true;
    } else if (s != sealed::Status::WrongPassword) {
      // Any failure other than a wrong password ends the loop, as another password would not mend
      // it.
      return s;
    }
  }
  MemorySink sink(out);
  const sealed::Status status = sealed::Open(header, *out.key, source, sink);
  if (status != sealed::Status::Ok) {
    // Part of the content may already be in memory when opening fails; the new, empty file drops
    // it.
    out.memory = platform::MemoryFile();
    return status;
  }
  return out.memory.Finish() ? sealed::Status::Ok : sealed::Status::NoMemory;
}

ImageError ImageErrorOfSealedStatus(sealed::Status status) {
  switch (status) {
    case sealed::Status::Ok: return kErrNone;
    case sealed::Status::WrongPassword: return kErrKrnVersion;
    case sealed::Status::NoMemory: return kErrNoMemory;
    case sealed::Status::ReadFailed: return kErrReadFile;
    case sealed::Status::WriteFailed: return kErrWriteFile;
    case sealed::Status::Cancelled: return kErrCancelled;
    case sealed::Status::BadMetadata: return kErrParameter;
    // These share the code after the switch. They are listed without a default, so a compiler that
    // checks enum switches can point out a status added later.
    case sealed::Status::NotSealed:
    case sealed::Status::NewerVersion:
    case sealed::Status::Damaged:
    case sealed::Status::CostTooHigh: break;
  }
  return kErrKrnMagic;
}

std::shared_ptr<const PictureOrigin> OriginOfFile(const std::string& path, ImageTypeCode type,
                                                  std::uint64_t generation) {
  if (IsProtectedImageType(type)) return nullptr;
  struct stat info {};
  // stat follows links, so the size and time are those of the file the path leads to.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  auto origin = std::make_shared<PictureOrigin>();
  origin->path = path;
  const std::size_t slash = path.rfind('/');
  origin->metadata.name = slash == std::string::npos ? path : path.substr(slash + 1);
  const ImageTypeInfo* row = FindImageType(type);
  origin->metadata.type = row != nullptr ? std::string(row->mimeType) : "application/octet-stream";
  origin->generation = generation;
  origin->size = info.st_size;
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. SealPicture must
  // compute it the same way, or an unchanged file would seem changed.
  origin->modifiedNs = std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  return origin;
}

ImageError WritePngToMemory(CImageObject& image, platform::MemoryFile& png) {
  if (!png.Create("korrin-png")) {
    NoteSystemError(errno);
    return kErrNoMemory;
  }
  ImageError written = kErrNone;
  {
    // The binding keeps the name's characters, so the name must outlive it.
    const std::string path = png.path();
    // Bound to the descriptor already open for the memory file. The inner scope ends the binding
    // before Finish is called.
    const CodecWriteDescriptor bound(path.c_str(), png.fd());
    written = image.WriteFile(path, kImageTypePng, PasswordKey(), KrnFileId());
  }
  if (written != kErrNone) return written;
  if (!png.Finish()) {
    NoteSystemError(errno);
    return kErrWriteFile;
  }
  return kErrNone;
}

ImageError SealFileTo(const std::string& target, const sealed::MasterKey& key,
                      const sealed::Metadata& metadata, int fd, const sealed::Options& options) {
  TemporarySaveFile temporary(target, true);
  if (temporary.status() != kErrNone) return temporary.status();
  DescriptorSink sink(temporary.fd());
  const sealed::FileSource bytes(fd);
  const sealed::Status status = sealed::Seal(key, metadata, bytes, sink, options);
  if (status != sealed::Status::Ok) {
    // Stays 0 when the failure was no write, such as a cancel; noting it then would record an
    // error that did not happen.
    if (sink.error != 0) NoteSystemError(sink.error);
    return ImageErrorOfSealedStatus(status);
  }
  // Reached after a complete seal alone; the returns above leave without committing.
  return temporary.Commit();
}

std::string SealedPngName(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // For "photo.jpg.KRS" this cuts ".KRS" in either case of letters, the next step cuts ".jpg", and
  // the result is "photo.png". An ending that is no image type stays in the name.
  if (dot != std::string::npos && dot > 0 && Lower(name.substr(dot)) == ".krs") name.resize(dot);
  const std::size_t inner = name.rfind('.');
  if (inner != std::string::npos && inner > 0 &&
      ImageTypeFromExtension(name.substr(inner)) != kImageTypeUnknown) {
    name.resize(inner);
  }
  // A target that ends in a slash leaves no name.
  if (name.empty()) name = "picture";
  return name + ".png";
}

ImageError SealPicture(const std::string& target, const sealed::MasterKey& key, CImageObject& image,
                       const PictureOrigin* origin, const std::string& author) {
  if (!image.HasImage()) return kErrParameter;
  // An equal generation means the pixels are still those that were read; after an edit the
  // original bytes would no longer show the same picture.
  if (origin != nullptr && origin->generation == image.PixelsGeneration()) {
    // Duplicated because Descriptor closes what it holds, while the memory file keeps its own
    // descriptor.
    const Descriptor fd(origin->memory != nullptr ? ::dup(origin->memory->fd())
                                                  : OpenRegular(origin->path));
    struct stat info {};
    // A file on disk must still have its recorded size and time; bytes in memory need no such
    // test. The same descriptor is then sealed from, so replacing the path in between does not
    // change the source.
    const bool unchanged =
        fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 &&
        (origin->memory != nullptr ||
         (info.st_size == origin->size &&
          std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec ==
              origin->modifiedNs));
    if (unchanged) {
      sealed::Metadata metadata = origin->metadata;
      metadata.author = author;
      return SealFileTo(target, key, metadata, fd.get());
    }
  }
  // No original bytes (or none that still are what is shown): the pixels.
  platform::MemoryFile png;
  if (const ImageError written = WritePngToMemory(image, png); written != kErrNone) return written;
  const sealed::Metadata metadata{SealedPngName(target), "image/png", author};
  return SealFileTo(target, key, metadata, png.fd());
}
