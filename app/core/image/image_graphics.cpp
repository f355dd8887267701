/*
 * Passes the image steps that need the graphics layer to whichever table of functions the program
 * has bound. Each call looks the table up and checks the entry it needs; without one it returns a
 * fallback the caller can work with, so callers never test for a table themselves.
 */
#include "app/core/image/image_graphics.h"

#include <atomic>

namespace {
// Atomic, so binding on one thread and looking up on another do not race.
std::atomic<const ImageGraphics*> g_graphics{nullptr};
}

void BindImageGraphics(const ImageGraphics* graphics) { g_graphics.store(graphics); }

ImageHandle ReadMetafileThroughGraphics(const char* path, int* width, int* height, int defaultWidth,
                                        int defaultHeight, COLORREF background, ImageError& code) {
  *width = 0;
  *height = 0;
  // Loaded once into a local, so the check and the call see the same table even if another is
  // bound in between. Both sizes are already zero if the step is missing.
  const ImageGraphics* graphics = g_graphics.load();
  if (graphics == nullptr || graphics->readMetafile == nullptr) {
    code = kErrUnreadableType;
    return nullptr;
  }
  return graphics->readMetafile(path, width, height, defaultWidth, defaultHeight, background, code);
}

bool ConvertToSrgbThroughGraphics(std::uint8_t* rgb, int width, int height,
                                  const std::vector<std::uint8_t>& profile) {
  const ImageGraphics* graphics = g_graphics.load();
  // False here means the pixels were not touched; an empty profile never reaches the graphics
  // layer.
  if (profile.empty() || graphics == nullptr || graphics->convertToSrgb == nullptr) return false;
  return graphics->convertToSrgb(rgb, width, height, profile);
}

bool ConvertsToSrgbThroughGraphics(const std::vector<std::uint8_t>& profile) {
  const ImageGraphics* graphics = g_graphics.load();
  if (profile.empty() || graphics == nullptr || graphics->convertsToSrgb == nullptr) return false;
  return graphics->convertsToSrgb(profile);
}

std::vector<std::uint8_t> ChromaticitiesProfileThroughGraphics(const PngChromaticities& c) {
  const ImageGraphics* graphics = g_graphics.load();
  // An empty profile tells the caller that none could be made.
  if (graphics == nullptr || graphics->chromaticitiesProfile == nullptr) return {};
  return graphics->chromaticitiesProfile(c);
}

std::string ColourProfileNameThroughGraphics(std::span<const std::uint8_t> profile) {
  const ImageGraphics* graphics = g_graphics.load();
  if (profile.empty() || graphics == nullptr || graphics->colourProfileName == nullptr) return {};
  return graphics->colourProfileName(profile);
}
