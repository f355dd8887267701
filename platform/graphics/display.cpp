/*
 * Answers what the screen looks like and keeps one process-wide 256-entry palette that logical
 * palettes are merged into. The profile is worked out afresh on each query unless an override is
 * set, while the palette persists between calls. Override, palette and in-use flags share one
 * mutex, and callers receive copies, never references into the state. Setting or clearing the
 * override also returns the palette to its reserved colours.
 */
#include "platform/graphics/display.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <mutex>
#include <optional>

namespace platform {
namespace {

constexpr int kReservedLow = 10;    // entries 0-9 are reserved
constexpr int kReservedHigh = 246;  // entries 246-255 are reserved

struct DisplayState {
  std::mutex lock;
  std::optional<DisplayProfile> override;
  SystemPaletteEntries palette{};
  // Marks the entries that hold a colour. The colour alone cannot tell, because a freed entry is
  // reset to a default value that a real colour may equal.
  std::array<bool, kSystemPaletteSize> used{};
};

// The caller holds the lock, except during first construction, when no other thread can reach the
// state yet.
void ResetPaletteLocked(DisplayState& state) {
  const auto reserved = Palette::Default()->entries();
  state.palette.fill(PaletteEntry{});
  state.used.fill(false);
  for (int i = 0; i < kReservedLow; ++i) {
    state.palette[i] = reserved[i];
    state.used[i] = true;
  }
  for (int i = kReservedHigh; i < kSystemPaletteSize; ++i) {
    // The second ten default colours go to the top end: index 246 takes default entry 10 and index
    // 255 takes entry 19.
    state.palette[i] = reserved[i - kReservedHigh + kReservedLow];
    state.used[i] = true;
  }
}

// Built once, on first use, and never deleted, so it can still be used while other static objects
// are being destroyed.
DisplayState& State() {
  static DisplayState* const state = [] {
    auto* s = new DisplayState;
    ResetPaletteLocked(*s);
    return s;
  }();
  return *state;
}

bool SameColour(const PaletteEntry& a, const PaletteEntry& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

DisplayProfile CurrentDisplay() {
  DisplayState& state = State();
  {
    // The inner scope releases the lock before the screen is queried below.
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.override) return *state.override;
  }
  DisplayProfile profile;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      profile.dpiX = std::max(1, qRound(screen->logicalDotsPerInchX()));
      profile.dpiY = std::max(1, qRound(screen->logicalDotsPerInchY()));
      const int depth = screen->depth();
      // Depths of 2 to 8 are all reported as 8 bits with a palette; anything deeper keeps the
      // profile's default of 32.
      if (depth <= 1) {
        profile.bitsPerPixel = 1;
      } else if (depth <= 8) {
        profile.bitsPerPixel = 8;
        profile.rasterCaps |= RC_PALETTE;
      }
    }
  }
  return profile;
}

void SetDisplayForTesting(const DisplayProfile& profile) {
  DisplayState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.override = profile;
  ResetPaletteLocked(state);
}

void ResetDisplayForTesting() {
  DisplayState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.override.reset();
  ResetPaletteLocked(state);
}

SystemPaletteEntries SystemPaletteSnapshot() {
  DisplayState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.palette;
}

int GetSystemPaletteEntries(int start, int count, PaletteEntry* out) {
  if (out == nullptr || start < 0 || count <= 0 || start >= kSystemPaletteSize) return 0;
  // Clamps to the end of the palette: start 250 with count 10 copies 6 entries.
  const int n = std::min(count, kSystemPaletteSize - start);
  DisplayState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  std::copy_n(state.palette.begin() + start, n, out);
  return n;
}

std::vector<std::uint8_t> RealizeInSystemPalette(const Palette& palette, bool background) {
  DisplayState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!background) {
    for (int i = kReservedLow; i < kReservedHigh; ++i) {
      state.used[i] = false;
      state.palette[i] = PaletteEntry{};
    }
  }
  std::vector<std::uint8_t> mapping;
  mapping.reserve(palette.entries().size());
  // Only moves forward: no entry is freed during the loop, so those already passed stay in use.
  int nextFree = kReservedLow;
  for (const PaletteEntry& entry : palette.entries()) {
    int found = -1;
    for (int i = 0; i < kSystemPaletteSize; ++i) {
      // Reserved entries take part in the search, so a colour equal to one of them uses no free
      // entry.
      if (state.used[i] && SameColour(state.palette[i], entry)) {
        found = i;
        break;
      }
    }
    if (found < 0) {
      while (nextFree < kReservedHigh && state.used[nextFree]) ++nextFree;
      if (nextFree < kReservedHigh) {
        found = nextFree;
        state.palette[found] = PaletteEntry{entry.red, entry.green, entry.blue, 0};
        // Marked at once, so a later entry of the same colour finds this one and shares its index.
        state.used[found] = true;
      }
    }
    if (found < 0) {
      // No room left: the closest colour among the entries in use.
      int best = 0;
      // Exceeds any squared distance between two colours, so the first entry in use is always
      // taken as a candidate; the reserved entries guarantee that there is one.
      int bestDistance = 1 << 30;
      for (int i = 0; i < kSystemPaletteSize; ++i) {
        if (!state.used[i]) continue;
        const int dr = int(state.palette[i].red) - entry.red;
        const int dg = int(state.palette[i].green) - entry.green;
        const int db = int(state.palette[i].blue) - entry.blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
          bestDistance = d;
          best = i;
        }
      }
      found = best;
    }
    mapping.push_back(static_cast<std::uint8_t>(found));
  }
  return mapping;
}

void ResetSystemPaletteForTesting() {
  DisplayState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  ResetPaletteLocked(state);
}

}  // namespace platform
