// Scoped selections into device contexts: each puts back what was selected
// before when it goes, so every path out of a drawing call leaves the contexts
// as it found them.
#pragma once

#include <memory>

#include "imagelib/process/dib_palette.h"
#include "platform/graphics/device_context.h"

namespace render_internal {

// Selects a palette as a foreground palette and realises it.
class PaletteSelection {
 public:
  PaletteSelection(platform::DeviceContext& dc, platform::Palette* palette) : dc_(dc) {
    if (palette != nullptr) {
      previous_ = dc_.SelectPalette(palette, false);
      dc_.RealizePalette();
    }
  }
  PaletteSelection(const PaletteSelection&) = delete;
  PaletteSelection& operator=(const PaletteSelection&) = delete;
  ~PaletteSelection() {
    if (previous_ != nullptr) dc_.SelectPalette(previous_, false);
  }

 private:
  platform::DeviceContext& dc_;
  platform::Palette* previous_ = nullptr;
};

class BitmapSelection {
 public:
  BitmapSelection(platform::DeviceContext& dc, platform::Bitmap* bitmap)
      : dc_(dc), previous_(dc.SelectBitmap(bitmap)) {}
  BitmapSelection(const BitmapSelection&) = delete;
  BitmapSelection& operator=(const BitmapSelection&) = delete;
  ~BitmapSelection() { Release(); }
  [[nodiscard]] bool ok() const { return previous_ != nullptr; }
  // Selects the previous bitmap back now.
  void Release() {
    if (previous_ != nullptr) dc_.SelectBitmap(previous_);
    previous_ = nullptr;
  }

 private:
  platform::DeviceContext& dc_;
  platform::Bitmap* previous_;
};

class FontSelection {
 public:
  FontSelection(platform::DeviceContext& dc, platform::Font* font)
      : dc_(dc), previous_(dc.SelectFont(font)) {}
  FontSelection(const FontSelection&) = delete;
  FontSelection& operator=(const FontSelection&) = delete;
  ~FontSelection() { Release(); }
  [[nodiscard]] bool ok() const { return previous_ != nullptr; }
  void Release() {
    if (previous_ != nullptr) dc_.SelectFont(previous_);
    previous_ = nullptr;
  }

 private:
  platform::DeviceContext& dc_;
  platform::Font* previous_;
};

// A palette object made from a logical palette; null when it has no entries or
// cannot be made.
inline std::unique_ptr<platform::Palette> MakePalette(const LOGPALETTE& logical) {
  std::vector<platform::PaletteEntry> entries;
  const unsigned n = std::min<unsigned>(logical.palNumEntries, kLogPaletteMaxEntries);
  for (unsigned i = 0; i < n; ++i) {
    const PALETTEENTRY& e = logical.palPalEntry[i];
    entries.push_back(platform::PaletteEntry{e.peRed, e.peGreen, e.peBlue, e.peFlags});
  }
  return platform::Palette::Create(entries);
}

}  // namespace render_internal
