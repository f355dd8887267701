// Arbitrary bytes read as a packed DIB (a BMP file's 14-byte file header is
// dropped first, so the BMP corpus seeds it). The DIB sits in a buffer of
// exactly its size, so any read past it shows. A conversion either gives an
// image of width x height x 3 bytes with kErrNone, which survives a trip back
// through ImageToDIB unchanged, or no image with kErrNoMemory, kErrParameter or kErrRleBmp; no
// block is left.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "imagelib/core/library_state.h"
#include "imagelib/process/packed_dib.h"
#include "platform/memory_block.h"

namespace {

bool SameImage(platform::BlockHandle a, platform::BlockHandle b) {
  platform::BlockLockGuard la(a), lb(b);
  return platform::BlockSize(a) == platform::BlockSize(b) &&
         std::memcmp(la.data(), lb.data(), platform::BlockSize(a)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool limited = [] {
    platform::SetBlockSizeLimitForTesting(fuzzsupport::kBlockLimit);
    return true;
  }();
  (void)limited;
  if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
    data += 14;
    size -= 14;
  }
  std::unique_ptr<std::uint8_t[]> dib(new std::uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(dib.get(), data, size);

  const long blocksBefore = platform::LiveBlockCountForTesting();
  int width = -1, height = -1;
  platform::UniqueBlock image(PackedDIBToImage(dib.get(), size, &width, &height));
  const ImageError error = GetLastImageError();
  if (!image) {
    if (error != kErrNoMemory && error != kErrParameter && error != kErrRleBmp) std::abort();
    if (width != -1 || height != -1) std::abort();
  } else {
    if (error != kErrNone || width < 1 || height < 1) std::abort();
    if (platform::BlockSize(image.get()) != static_cast<std::size_t>(width) * height * 3) {
      std::abort();
    }
    if (platform::BlockLockCount(image.get()) != 0) std::abort();
    if (static_cast<std::size_t>(width) * height <= (std::size_t{1} << 20)) {
      platform::UniqueBlock again;
      {
        platform::BlockLockGuard lock(image.get());
        platform::UniqueBlock packed(ImageToDIB(lock.as<std::uint8_t>(), width, height));
        if (!packed) std::abort();
        platform::BlockLockGuard packedLock(packed.get());
        int w2 = 0, h2 = 0;
        again.reset(
            PackedDIBToImage(packedLock.data(), platform::BlockSize(packed.get()), &w2, &h2));
        if (!again || w2 != width || h2 != height) std::abort();
      }
      if (!SameImage(image.get(), again.get())) std::abort();
    }
  }
  image.reset();
  if (platform::LiveBlockCountForTesting() != blocksBefore) std::abort();
  return 0;
}
