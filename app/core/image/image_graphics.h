// The steps of reading and writing images that need the graphics layer, and
// with it Qt Gui: playing a metafile onto a device context, and converting
// pixels from a colour profile into sRGB. The application logic calls them
// through the table a program binds, so that a program that never needs them
// need not link Qt Gui: the viewer binds the graphics layer of its own
// process (BindImageGraphicsInProcess); krn binds a module that it loads the
// first time a step is needed (cli/graphics_module.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imagelib/codecs/image_probe.h"
#include "imagelib/core/library_state.h"
#include "platform/colour_types.h"

struct ImageGraphics {
  // ReadWMF (imagelib/render/wmf_reader.h), with the error it left in `code`
  // (and the system's reason noted on the calling thread).
  ImageHandle (*readMetafile)(const char* path, int* width, int* height, int defaultWidth,
                              int defaultHeight, COLORREF background, ImageError& code) = nullptr;
  // ConvertToSrgb, ConvertsToSrgb and ChromaticitiesProfile
  // (imagelib/render/srgb_conversion.h).
  bool (*convertToSrgb)(std::uint8_t* rgb, int width, int height,
                        const std::vector<std::uint8_t>& profile) = nullptr;
  bool (*convertsToSrgb)(const std::vector<std::uint8_t>& profile) = nullptr;
  std::vector<std::uint8_t> (*chromaticitiesProfile)(const PngChromaticities& c) = nullptr;
  // ColourProfileName (imagelib/render/colour_profile_name.h).
  std::string (*colourProfileName)(std::span<const std::uint8_t> profile) = nullptr;
};

// Binds the table, which must outlive its use; null unbinds. Without a
// table a metafile is of a type without a reader and no profile is taken
// (the pixels stay as read).
void BindImageGraphics(const ImageGraphics* graphics);
// Binds the graphics layer of this process (image_display.cpp); the program
// must make its QGuiApplication before a metafile is read.
void BindImageGraphicsInProcess();

// The steps through the bound table, with the fallbacks said above.
[[nodiscard]] ImageHandle ReadMetafileThroughGraphics(const char* path, int* width, int* height,
                                                      int defaultWidth, int defaultHeight,
                                                      COLORREF background, ImageError& code);
bool ConvertToSrgbThroughGraphics(std::uint8_t* rgb, int width, int height,
                                  const std::vector<std::uint8_t>& profile);
[[nodiscard]] bool ConvertsToSrgbThroughGraphics(const std::vector<std::uint8_t>& profile);
// The profile's own name; empty without a table.
[[nodiscard]] std::string ColourProfileNameThroughGraphics(std::span<const std::uint8_t> profile);
[[nodiscard]] std::vector<std::uint8_t> ChromaticitiesProfileThroughGraphics(
    const PngChromaticities& c);
