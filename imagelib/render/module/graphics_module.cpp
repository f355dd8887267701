// The graphics module (imagelib/render/graphics_module.h): the metafile
// player and the sRGB conversion with the QGuiApplication that drawing
// needs, for a loader that links no Qt Gui.
#include <cstring>
#include <mutex>

#include <QGuiApplication>

#include "imagelib/render/graphics_module.h"
#include "imagelib/render/srgb_conversion.h"
#include "imagelib/render/wmf_reader.h"
#include "platform/memory_block.h"

namespace {

// Made by Start, ended by Finish; never by a destructor at exit, when what it
// would tear down of Qt Core is gone.
QGuiApplication* g_application = nullptr;

void Start() {
  static std::once_flag started;
  std::call_once(started, [] {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "krn";
    static char* argv[] = {name, nullptr};
    g_application = new QGuiApplication(argc, argv);
  });
}

void Finish() {
  delete g_application;
  g_application = nullptr;
}

ImageError ReadMetafile(GraphicsModuleMetafile& read) {
  Start();
  ClearSystemError();
  int width = 0;
  int height = 0;
  platform::UniqueBlock pixels(
      ReadWMF(read.path, &width, &height, read.defaultWidth, read.defaultHeight, read.background));
  read.systemError = GetSystemError();
  if (!pixels) {
    const ImageError code = GetLastImageError();
    return code != kErrNone ? code : kErrInternal;
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  if (platform::BlockSize(pixels.get()) < bytes) return kErrInternal;
  platform::BlockLockGuard from(pixels.get());
  void* to = read.allocate(read.context, bytes);
  if (!from || to == nullptr) return kErrNoMemory;
  std::memcpy(to, from.as<const unsigned char>(), bytes);
  read.width = width;
  read.height = height;
  return kErrNone;
}

constexpr GraphicsModule kModule{
    .size = sizeof(GraphicsModule),
    .build = KORRIN_BUILD_VERSION,
    .start = &Start,
    .finish = &Finish,
    .readMetafile = &ReadMetafile,
    .convertToSrgb = &ConvertToSrgb,
    .convertsToSrgb = &ConvertsToSrgb,
    .chromaticitiesProfile = &ChromaticitiesProfile,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const GraphicsModule* korrin_graphics_module() {
  return &kModule;
}
