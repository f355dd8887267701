// Fonts by face name and cell height: the logical description a caller asks
// for and the font object made from it. The face is matched by fontconfig, so
// a face that is not installed falls back to a similar one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/graphics_object.h"

namespace platform {

// Longest face name kept, in bytes (longer names are cut).
inline constexpr std::size_t kMaxFaceNameBytes = 31;

// Character sets of LogicalFont::charSet that change how text bytes read.
inline constexpr std::uint8_t kAnsiCharset = 0;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kSymbolCharset = 2;

// Pitch and family bits of LogicalFont::pitchAndFamily.
inline constexpr std::uint8_t kFixedPitch = 0x01;
inline constexpr std::uint8_t kFamilyRoman = 0x10;
inline constexpr std::uint8_t kFamilySwiss = 0x20;
inline constexpr std::uint8_t kFamilyModern = 0x30;
inline constexpr std::uint8_t kFamilyScript = 0x40;
inline constexpr std::uint8_t kFamilyDecorative = 0x50;

// Quality values of LogicalFont::quality.
inline constexpr std::uint8_t kDefaultQuality = 0;
inline constexpr std::uint8_t kNonAntialiasedQuality = 3;

struct LogicalFont {
  // Logical units. Positive: the character-cell height (ascent plus descent);
  // negative: the character height without internal leading; 0: a default size.
  int height = 0;
  int width = 0;        // average character width; 0 keeps the face's proportions
  int escapement = 0;   // angle of the baseline, tenths of a degree counterclockwise
  int orientation = 0;  // kept, not used
  int weight = 0;       // 0 normal (400), 700 bold
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = kAnsiCharset;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = kDefaultQuality;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // UTF-8; empty picks a sans-serif face
};

class Font : public GraphicsObject {
 public:
  // Null when fonts cannot be used (no QGuiApplication is running) or creation
  // fails. The face name is cut to kMaxFaceNameBytes.
  [[nodiscard]] static std::unique_ptr<Font> Create(const LogicalFont& description);

  // The font every context starts with.
  static Font* Default();

  ~Font();

  // The description as created (what reading the font back gives).
  [[nodiscard]] const LogicalFont& description() const { return description_; }

 private:
  Font(LogicalFont description, bool stock);
  LogicalFont description_;
};

// True when fonts can be measured and drawn (a QGuiApplication is running).
bool FontsAvailable();

}  // namespace platform
