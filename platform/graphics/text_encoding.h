// Text bytes in the character set of a font, as the metafile records carry
// them, read into Unicode: the symbol set maps to the Greek letters and
// mathematical signs it draws, the others through their Windows code pages.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

namespace platform {

// True for the character sets whose characters take one or two bytes.
bool IsMultiByteCharset(std::uint8_t charSet);

QString DecodeCharsetBytes(std::string_view bytes, std::uint8_t charSet);

}  // namespace platform
