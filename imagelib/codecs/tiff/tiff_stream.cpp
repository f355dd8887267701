#include "imagelib/codecs/tiff/tiff_stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "imagelib/core/allocation_limit.h"
#include "imagelib/core/debug_log.h"

namespace {

CodecFile& FileOf(thandle_t handle) { return *static_cast<CodecFile*>(handle); }

tmsize_t ReadProc(thandle_t handle, void* data, tmsize_t size) {
  if (size <= 0) return 0;
  return static_cast<tmsize_t>(FileOf(handle).Read(data, static_cast<std::size_t>(size)));
}

tmsize_t WriteProc(thandle_t handle, void* data, tmsize_t size) {
  if (size <= 0) return 0;
  return FileOf(handle).Write(data, static_cast<std::size_t>(size)) ? size : -1;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  CodecFile& file = FileOf(handle);
  // libtiff passes signed offsets for SEEK_CUR and SEEK_END in this unsigned type.
  if (!file.Seek(static_cast<long>(offset), whence)) return static_cast<toff_t>(-1);
  const long position = file.Tell();
  return position < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(position);
}

int CloseProc(thandle_t /*handle*/) { return 0; }

toff_t SizeProc(thandle_t handle) {
  const long long length = FileOf(handle).Length();
  return length < 0 ? 0 : static_cast<toff_t>(length);
}

int MapProc(thandle_t /*handle*/, void** /*base*/, toff_t* /*size*/) { return 0; }

void UnmapProc(thandle_t /*handle*/, void* /*base*/, toff_t /*size*/) {}

// A file read through its descriptor, mapped as a whole when it can be, as
// libtiff's own file access does; the mapping is known here so that its pages
// can be let go of while a picture is read.
struct MappedFile {
  int fd = -1;
  void* base = nullptr;
  std::size_t size = 0;
};

MappedFile& MappedOf(thandle_t handle) { return *static_cast<MappedFile*>(handle); }

tmsize_t FdReadProc(thandle_t handle, void* data, tmsize_t size) {
  auto* out = static_cast<char*>(data);
  tmsize_t done = 0;
  while (done < size) {
    const auto chunk =
        static_cast<std::size_t>(std::min<tmsize_t>(size - done, std::numeric_limits<int>::max()));
    const ssize_t got = ::read(MappedOf(handle).fd, out + done, chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

tmsize_t FdWriteProc(thandle_t /*handle*/, void* /*data*/, tmsize_t /*size*/) { return -1; }

toff_t FdSeekProc(thandle_t handle, toff_t offset, int whence) {
  const off_t at = ::lseek(MappedOf(handle).fd, static_cast<off_t>(offset), whence);
  return at < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(at);
}

int FdCloseProc(thandle_t handle) {
  MappedFile* file = &MappedOf(handle);
  const int result = ::close(file->fd);
  delete file;
  return result;
}

toff_t FdSizeProc(thandle_t handle) {
  struct stat info {};
  return ::fstat(MappedOf(handle).fd, &info) == 0 ? static_cast<toff_t>(info.st_size) : 0;
}

int FdMapProc(thandle_t handle, void** base, toff_t* size) {
  MappedFile& file = MappedOf(handle);
  const toff_t length = FdSizeProc(handle);
  if (length == 0 || length > static_cast<toff_t>(std::numeric_limits<tmsize_t>::max())) return 0;
  void* mapped =
      ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, file.fd, 0);
  if (mapped == MAP_FAILED) return 0;
  file.base = mapped;
  file.size = static_cast<std::size_t>(length);
  *base = mapped;
  *size = length;
  return 1;
}

void FdUnmapProc(thandle_t handle, void* base, toff_t size) {
  MappedFile& file = MappedOf(handle);
  ::munmap(base, static_cast<std::size_t>(size));
  if (base == file.base) {
    file.base = nullptr;
    file.size = 0;
  }
}

int LogMessage(TIFF* /*tif*/, void* /*user*/, const char* module, const char* format,
               va_list arguments) {
  if (!DebugLogEnabled() || format == nullptr) return 1;
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  if (module == nullptr) {
    DebugLog("tiff", text);
  } else {
    std::string source = std::string("tiff: ") + module;
    DebugLog(source.c_str(), text);
  }
  return 1;  // handled: libtiff's process-wide handler would print to standard error
}

// Strip and tile buffers of real files stay far below this.
constexpr std::size_t kTiffAllocationFloor = std::size_t{256} << 20;

struct OptionsRelease {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

using OpenOptions = std::unique_ptr<TIFFOpenOptions, OptionsRelease>;

OpenOptions LoggingOptions() {
  OpenOptions options(TIFFOpenOptionsAlloc());
  if (options) {
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), LogMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), LogMessage, nullptr);
  }
  return options;
}

}  // namespace

TIFF* OpenTiffFileForReading(const char* path, bool* opened) {
  *opened = false;
  OpenOptions options = LoggingOptions();
  if (!options) return nullptr;
  // Opened here first so that a missing file is told apart from one libtiff refuses.
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return nullptr;
  *opened = true;
  struct stat info {};
  const long long fileBytes = ::fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : 0;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(LibraryAllocationLimit(
                                                         fileBytes, kTiffAllocationFloor)));
  auto* file = new (std::nothrow) MappedFile{fd};
  if (file == nullptr) {
    ::close(fd);
    return nullptr;
  }
  TIFF* tif = TIFFClientOpenExt(path, "r", file, FdReadProc, FdWriteProc, FdSeekProc, FdCloseProc,
                                FdSizeProc, FdMapProc, FdUnmapProc, options.get());
  // libtiff owns the descriptor only once it has opened the file.
  if (tif == nullptr) {
    ::close(fd);
    delete file;
  }
  return tif;
}

void ReleaseMappedPages(TIFF* tif) {
  const MappedFile& file = MappedOf(TIFFClientdata(tif));
  // The pages stay in the file cache; what is read again is faulted in again.
  if (file.base != nullptr) ::madvise(file.base, file.size, MADV_DONTNEED);
}

TIFF* OpenTiffStream(CodecFile& file, const char* name, const char* mode) {
  OpenOptions options = LoggingOptions();
  if (!options) return nullptr;
  return TIFFClientOpenExt(name != nullptr ? name : "", mode, &file, ReadProc, WriteProc, SeekProc,
                           CloseProc, SizeProc, MapProc, UnmapProc, options.get());
}
