// Fuzz target for the metafile reader: any bytes, as a file, render into an
// image of the size they declare or fail with an error code, within bounded
// time and memory.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "imagelib/core/library_state.h"
#include "imagelib/render/wmf_reader.h"
#include "platform/graphics/graphics_faults.h"
#include "platform/memory_block.h"

namespace {

// Render targets of more than about a million pixels fail as out of memory,
// so each input stays quick however large the size it declares.
constexpr long long kBitmapBytes = 4LL << 20;

}  // namespace

// fontconfig keeps its caches for the life of the process where the leak
// checker cannot see them; they are not ours and not per input.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "wmf_fuzzer";
  static char* argv[] = {name, nullptr};
  // Fonts and screens need the application; it lives for the whole run.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
  platform::SetBitmapByteLimitForTesting(kBitmapBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::WriteInput(data, size, ".wmf");
  const long blocksBefore = platform::LiveBlockCountForTesting();
  const long objectsBefore = platform::LiveGraphicsObjectCountForTesting();
  int width = -1;
  int height = -1;
  ImageHandle image = ReadWMF(path.c_str(), &width, &height, 415, 342, 0xFFFFFF);
  const ImageError error = GetLastImageError();
  if (image == nullptr) {
    // A failure is reported, never passed off as success with no image.
    if (width != 0 || height != 0 || error == 0) std::abort();
  } else {
    if (error != 0 || platform::BlockSize(image) != static_cast<std::size_t>(width) * height * 3) {
      std::abort();
    }
    platform::BlockFree(image);
  }
  // Every block, context, bitmap, palette, font and brush is released.
  if (platform::LiveBlockCountForTesting() != blocksBefore ||
      platform::LiveGraphicsObjectCountForTesting() != objectsBefore) {
    std::abort();
  }
  return 0;
}
