// Arbitrary bytes read as a KRN file under a fixed key. An input that starts
// with "krn" in lower case is taken as a file in the clear and enciphered first
// (with the magic put right), so that mutations reach the header checks and the
// row records instead of dying as a wrong password.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/memory_block.h"
#include "protect/krn_reader.h"
#include "tests/support/protect_krn_plain.h"

namespace {

const PasswordKey& FuzzKey() {
  static const PasswordKey key = [] {
    PasswordKey k;
    k.SetFromText("fixture");
    return k;
  }();
  return key;
}

bool IsReaderFailure(ImageError e) {
  return e == kErrNoMemory || e == kErrReadFile || e == kErrKrnVersion || e == kErrKrnMagic ||
         e == kErrKrnDecompress;
}

void Check(ImageError e) {
  if (e != kErrNone && !IsReaderFailure(e)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size >= 3 && std::memcmp(data, "krn", 3) == 0) {
    std::memcpy(bytes.data(), "KRN", 3);
    BlowfishSchedule schedule;
    if (schedule.SetKey(FuzzKey()) != kErrNone) return 0;
    krnplain::Transform(bytes, schedule, krnplain::Direction::Encipher);
  }
  const std::string& path = fuzzsupport::WriteInput(bytes.data(), bytes.size(), ".krn");

  KrnReader reader;
  reader.SetKey(FuzzKey());
  if (reader.Open(path) != kErrNone) std::abort();
  ImageError e = reader.ReadMagicAndId();
  if (e == kErrNone) e = reader.ReadHeader();
  if (e == kErrNone) {
    int width = 0, height = 0, bytesPerPixel = 0, paletteCount = 0;
    RGBQUAD palette[256] = {};
    e = reader.GetImageInfo(width, height, bytesPerPixel, paletteCount, palette);
    if (e != kErrNone || width < 1 || height < 1 || paletteCount > 256) std::abort();
    if (reader.GetProgram().size() > 31 || reader.GetAuthor().size() > 31) std::abort();
    // The caller's image block is capped like every image block of a fuzz run.
    platform::UniqueBlock pixels(platform::BlockAlloc(reader.PixelBytes()));
    if (pixels) {
      platform::BlockLockGuard lock(pixels.get());
      e = reader.ReadPixels(lock.data(), reader.PixelBytes());
    }
  }
  Check(e);
  if (reader.Close() != kErrNone) std::abort();
  return 0;
}
