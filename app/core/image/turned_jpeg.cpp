/*
 * Turns or mirrors a saved JPEG by rearranging its compressed data. TurnState folds a chain of
 * turns into one mirror and a count of quarter turns, and SourceStamp tells whether the file on
 * disk is still the one that was read. SaveTurnedJpeg joins the two: it checks the stamp, reads
 * the bytes, adds the turns to the file's own orientation, transforms, writes a temporary file and
 * commits it as the last step.
 */
#include "app/core/image/turned_jpeg.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "app/core/image/temporary_save_file.h"
#include "imagelib/core/codec_file.h"

void TurnState::Apply(ImageTurn turn) {
  switch (turn) {
    case ImageTurn::kRight: quarters = (quarters + 1) % 4; break;
    case ImageTurn::kLeft: quarters = (quarters + 3) % 4; break;
    case ImageTurn::kHalf: quarters = (quarters + 2) % 4; break;
    case ImageTurn::kMirror:
      // A mirror after turns is the turns the other way after a mirror.
      mirrored = !mirrored;
      // One turn to the right becomes 4 - 1 = 3; with none, the remainder brings 4 back to 0, so
      // quarters stays within 0 to 3.
      quarters = (4 - quarters) % 4;
      break;
  }
}

TurnState TurnState::Then(const TurnState& next) const {
  TurnState result = *this;
  // The mirror goes first because a TurnState means mirror, then turns. One right turn followed by
  // {true, 1}: the mirror makes {true, 3}, and the turn then makes {true, 0}.
  if (next.mirrored) result.Apply(ImageTurn::kMirror);
  for (int i = 0; i < next.quarters; ++i) result.Apply(ImageTurn::kRight);
  return result;
}

TurnState TurnState::FromOrientation(int orientation) {
  switch (orientation) {
    case 2: return {true, 0};
    case 3: return {false, 2};
    case 4: return {true, 2};
    case 5: return {true, 3};
    case 6: return {false, 1};
    case 7: return {true, 1};
    case 8: return {false, 3};
    default: return {};
  }
}

JpegTransform TurnState::AsJpegTransform() const {
  static constexpr JpegTransform kTurned[] = {JpegTransform::kNone, JpegTransform::kRotate90,
                                              JpegTransform::kRotate180, JpegTransform::kRotate270};
  static constexpr JpegTransform kMirrored[] = {JpegTransform::kMirror, JpegTransform::kTransverse,
                                                JpegTransform::kFlip, JpegTransform::kTranspose};
  return mirrored ? kMirrored[quarters & 3] : kTurned[quarters & 3];
}

SourceStamp SourceStamp::Of(const struct stat& info) {
  return {info.st_dev, info.st_ino, static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
          static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
}

SourceStamp SourceStamp::Of(const std::string& path) {
  struct stat info {};
  // The size of -1 in an empty stamp matches no open file, so SaveTurnedJpeg refuses a picture
  // that has no stamp.
  return ::stat(path.c_str(), &info) == 0 ? Of(info) : SourceStamp{};
}

namespace {

// The whole file open at `fd`, which the caller closes.
bool ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

}  // namespace

ImageError SaveTurnedJpeg(const std::string& source, const SourceStamp& read,
                          const TurnState& turns, const std::string& target, std::string& why) {
  // Opened as every input is: a FIFO at the name is not waited on.
  const int fd = OpenRegularFileForReading(source.c_str());
  if (fd < 0) return kErrOpenFile;
  struct stat info {};
  // fstat looks at the open descriptor, so the file compared is the one read below, even if the
  // name passes to another file meanwhile.
  const bool same = ::fstat(fd, &info) == 0 && SourceStamp::Of(info) == read;
  std::vector<std::uint8_t> bytes;
  const bool whole = same && ReadAll(fd, bytes);
  ::close(fd);
  if (!same) {
    why = "the file was replaced or written since it was read";
    return kErrParameter;
  }
  if (!whole) return kErrReadFile;
  // The stored orientation comes first, since the turns were made on the picture as shown.
  // Orientation 6 is {false, 1}; a left turn adds three quarters, and 4 % 4 = 0 leaves nothing to
  // transform.
  const TurnState total = TurnState::FromOrientation(JpegFileOrientation(bytes)).Then(turns);
  std::vector<std::uint8_t> turned;
  if (!TransformJpegLosslessly(bytes, total.AsJpegTransform(), turned, why)) return kErrParameter;

  TemporarySaveFile temporary(target);
  if (temporary.status() != kErrNone) return temporary.status();
  {
    // This scope ends the writing descriptor and the file object before Commit runs.
    const CodecWriteDescriptor writing = temporary.WriteThrough();
    CodecFile file;
    if (!file.Open(temporary.path().c_str(), "wb") || !file.Write(turned.data(), turned.size()) ||
        !file.Close()) {
      return kErrWriteFile;
    }
  }
  return temporary.Commit();
}
