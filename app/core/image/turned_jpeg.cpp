#include "app/core/image/turned_jpeg.h"

#include <fstream>
#include <iterator>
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
      quarters = (4 - quarters) % 4;
      break;
  }
}

TurnState TurnState::Then(const TurnState& next) const {
  TurnState result = *this;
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

ImageError SaveTurnedJpeg(const std::string& source, const TurnState& turns,
                          const std::string& target, std::string& why) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return kErrOpenFile;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  if (in.bad()) return kErrReadFile;
  const TurnState total = TurnState::FromOrientation(JpegFileOrientation(bytes)).Then(turns);
  std::vector<std::uint8_t> turned;
  if (!TransformJpegLosslessly(bytes, total.AsJpegTransform(), turned, why)) return kErrParameter;

  TemporarySaveFile temporary(target);
  if (temporary.status() != kErrNone) return temporary.status();
  {
    const CodecWriteDescriptor writing = temporary.WriteThrough();
    CodecFile file;
    if (!file.Open(temporary.path().c_str(), "wb") || !file.Write(turned.data(), turned.size()) ||
        !file.Close()) {
      return kErrWriteFile;
    }
  }
  return temporary.Commit();
}
