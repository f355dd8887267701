/*
 * Lets a codec's probe look at an image through a reader of byte ranges, so that one set of probes
 * serves both files and memory. Each entry point wraps its input in a ProbeSource on its own stack
 * and hands it to Probe, which picks the codec by the format the caller names; the bytes are not
 * checked against that format here. The source lasts just as long as the call, and a file's
 * descriptor is closed on return.
 */
#include "imagelib/probe/probe_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "imagelib/codecs/avif/avif_reader.h"
#include "imagelib/codecs/bmp/bmp_probe.h"
#include "imagelib/codecs/gif/gif_probe.h"
#include "imagelib/codecs/heif/heif_reader.h"
#include "imagelib/codecs/jpeg/jpeg_probe.h"
#include "imagelib/codecs/jxl/jxl_reader.h"
#include "imagelib/codecs/png/png_probe.h"
#include "imagelib/codecs/tga/tga_probe.h"
#include "imagelib/codecs/tiff/tiff_probe.h"
#include "imagelib/codecs/webp/webp_reader.h"
#include "imagelib/core/codec_file.h"

namespace {

class MemorySource final : public ProbeSource {
 public:
  // The span is kept and its bytes are not copied, so they must outlive this object.
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  [[nodiscard]] std::size_t size() const override { return bytes_.size(); }
  bool Read(std::size_t offset, std::size_t count, std::vector<std::uint8_t>& out) override {
    // Subtracting instead of adding keeps a huge count from wrapping: of 100 bytes, offset 90 and
    // count 20 give 20 > 10 and fail. The offset test has to come first, or the subtraction could
    // go below zero.
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    const auto from = bytes_.subspan(offset, count);
    out.assign(from.begin(), from.end());
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Reads only the pieces asked for, so the file is never held whole.
class FileSource final : public ProbeSource {
 public:
  explicit FileSource(const std::string& path) : fd_(OpenRegularFileForReading(path.c_str())) {
    struct stat info {};
    // If the open or fstat fails, size_ stays 0 and a Read of one byte or more is refused.
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0) size_ = static_cast<std::size_t>(info.st_size);
  }
  // A copy would close the same descriptor a second time.
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] bool open() const { return fd_ >= 0; }
  [[nodiscard]] std::size_t size() const override { return size_; }
  bool Read(std::size_t offset, std::size_t count, std::vector<std::uint8_t>& out) override {
    if (offset > size_ || count > size_ - offset) return false;
    out.resize(count);
    std::size_t done = 0;
    while (done < count) {
      // pread may deliver fewer bytes than asked, so each turn continues at offset + done.
      const ssize_t n =
          ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      // Zero means that the file now ends before the size taken at opening. The read then fails,
      // with `out` already resized and perhaps partly filled.
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  std::size_t size_ = 0;
};

ImageProbe Probe(ProbeSource& source, ProbedFormat format, ProbeFor what) {
  ImageProbe probe;
  switch (format) {
    case ProbedFormat::kJpeg: ProbeJpeg(source, what, probe); break;
    case ProbedFormat::kPng: ProbePng(source, what, probe); break;
    case ProbedFormat::kBmp: ProbeBmp(source, what, probe); break;
    case ProbedFormat::kTiff: ProbeTiff(source, what, probe); break;
    case ProbedFormat::kGif: ProbeGif(source, what, probe); break;
    case ProbedFormat::kTga: ProbeTga(source, what, probe); break;
    case ProbedFormat::kWebp: ProbeWebPSource(source, what, probe); break;
    case ProbedFormat::kHeif: ProbeHEIFSource(source, what, probe); break;
    case ProbedFormat::kAvif: ProbeAVIFSource(source, what, probe); break;
    case ProbedFormat::kJxl: ProbeJXLSource(source, what, probe); break;
  }
  return probe;
}

}  // namespace

ImageProbe ProbeImage(const std::string& path, ProbedFormat format, ProbeFor what) {
  FileSource source(path);
  if (!source.open()) return {};
  return Probe(source, format, what);
}

ImageProbe ProbeImageBytes(std::span<const std::uint8_t> file, ProbedFormat format, ProbeFor what) {
  MemorySource source(file);
  return Probe(source, format, what);
}
