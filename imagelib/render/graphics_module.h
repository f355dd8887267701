// The graphics steps of reading and writing images (playing a metafile,
// converting pixels into sRGB) in a shared module of their own, for a
// program that does not link Qt Gui: krn loads it the first time a metafile
// or a colour profile comes along. The module holds copies of the libraries
// it is built from and shares no state with its loader, so what crosses is
// plain: a metafile's pixels are copied into memory the loader hands out, and
// errors come back as values. Module and loader are built from one tree; the
// table's size and build text refuse a module of another build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imagelib/codecs/image_probe.h"
#include "imagelib/core/image_error.h"
#include "platform/colour_types.h"

// One metafile read: the inputs, where the pixels go, and what came of it.
struct GraphicsModuleMetafile {
  const char* path = nullptr;
  int defaultWidth = 0;
  int defaultHeight = 0;
  COLORREF background = 0;
  // Called once with the image's size in bytes (width x height x 3) for the
  // memory the pixels are copied into; null when it cannot be had.
  void* (*allocate)(void* context, std::size_t bytes) = nullptr;
  void* context = nullptr;
  int width = 0;
  int height = 0;
  // The system's reason for a failed file operation, 0 for none.
  int systemError = 0;
};

struct GraphicsModule {
  std::size_t size = sizeof(GraphicsModule);
  const char* build = nullptr;
  // Makes the module's QGuiApplication where the process has none; a
  // metafile read makes it too, but the main thread should, first.
  void (*start)() = nullptr;
  // Ends that QGuiApplication; after it, no metafile is read. A process that
  // ends without it leaves the application to the system: at exit the Qt it
  // needs is gone.
  void (*finish)() = nullptr;
  ImageError (*readMetafile)(GraphicsModuleMetafile& read) = nullptr;
  // ConvertToSrgb, ConvertsToSrgb, ChromaticitiesProfile (srgb_conversion.h).
  bool (*convertToSrgb)(std::uint8_t* rgb, int width, int height,
                        const std::vector<std::uint8_t>& profile) = nullptr;
  bool (*convertsToSrgb)(const std::vector<std::uint8_t>& profile) = nullptr;
  std::vector<std::uint8_t> (*chromaticitiesProfile)(const PngChromaticities& c) = nullptr;
};

// The module's one exported function, and its file name.
inline constexpr char kGraphicsModuleEntry[] = "korrin_graphics_module";
inline constexpr char kGraphicsModuleFile[] = "korrin-graphics.so";
using GraphicsModuleEntry = const GraphicsModule* (*)();
