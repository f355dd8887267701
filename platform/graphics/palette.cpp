#include "platform/graphics/palette.h"

#include "platform/graphics/graphics_faults.h"

namespace platform {
namespace {

// The reserved colours of a palette display: the first ten and the last ten
// entries of the system palette.
constexpr PaletteEntry kReservedColours[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

}  // namespace

int NearestPaletteIndex(std::span<const PaletteEntry> entries, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int dr = int(entries[i].red) - red;
    const int dg = int(entries[i].green) - green;
    const int db = int(entries[i].blue) - blue;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}

Palette::Palette(std::vector<PaletteEntry> entries, bool stock)
    : GraphicsObject(stock), entries_(std::move(entries)) {}

Palette::~Palette() = default;

std::unique_ptr<Palette> Palette::Create(std::span<const PaletteEntry> entries) {
  if (entries.empty() || entries.size() > kMaxEntries) return nullptr;
  if (graphics_internal::ShouldFail(GraphicsCall::kCreatePalette)) return nullptr;
  return std::unique_ptr<Palette>(
      new Palette(std::vector<PaletteEntry>(entries.begin(), entries.end()), false));
}

Palette* Palette::Default() {
  // Stock objects live for the process; leaking them at exit is deliberate, as
  // contexts on any thread may still refer to them.
  static Palette* const stock = new Palette(
      std::vector<PaletteEntry>(std::begin(kReservedColours), std::end(kReservedColours)), true);
  return stock;
}

int Palette::NearestIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
  return NearestPaletteIndex(entries_, red, green, blue);
}

}  // namespace platform
