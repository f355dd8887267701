/*
 * Turns the raw bytes of a text into a QString according to a numeric character set.
 * DecodeCharsetBytes takes one of three ways: set 2 goes through a fixed table, a set that
 * CodePageName knows goes through Qt's QStringDecoder, and the rest is read as Windows-1252. The
 * last way also catches what the second cannot decode, so the caller gets a string in each case
 * and is not told which way was taken. No state is kept between calls.
 */
#include "platform/graphics/text_encoding.h"

#include <QStringDecoder>

namespace platform {
namespace {

// The symbol character set from 0x20 to 0xFF in Unicode (0 where nothing is
// drawn).
constexpr char16_t kSymbolSet[224] = {
    // 0x20
    0x0020,
    0x0021,
    0x2200,
    0x0023,
    0x2203,
    0x0025,
    0x0026,
    0x220B,
    0x0028,
    0x0029,
    0x2217,
    0x002B,
    0x002C,
    0x2212,
    0x002E,
    0x002F,
    // 0x30
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    // 0x40
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    // 0x50
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    0x005B,
    0x2234,
    0x005D,
    0x22A5,
    0x005F,
    // 0x60
    0x203E,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    // 0x70
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    0x007B,
    0x007C,
    0x007D,
    0x223C,
    0x0000,
    // 0x80 - 0x9F: nothing
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    // 0xB0
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    // 0xC0
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    // 0xD0
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    // 0xE0
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    // 0xF0
    0x0000,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0x0000,
};

// Windows-1252 from 0x80 to 0x9F (the rest is Latin-1).
constexpr char16_t kWestern80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Null sends DecodeCharsetBytes on to DecodeWestern. A set added here whose characters can take
// two bytes must go into IsMultiByteCharset too, which lists 128, 129, 134 and 136 on its own.
const char* CodePageName(std::uint8_t charSet) {
  switch (charSet) {
    case 128: return "Shift_JIS";
    case 129: return "windows-949";
    case 134: return "GBK";
    case 136: return "Big5";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 238: return "windows-1250";
    default: return nullptr;
  }
}

QString DecodeWestern(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) {
    // Plain char may be signed; a byte such as 0x80 would then be negative and miss the range test
    // below.
    const auto b = static_cast<unsigned char>(c);
    // 0x85 reads entry 5, U+2026, while 0xE9 lies outside the table and becomes U+00E9.
    out.append(QChar(b >= 0x80 && b < 0xA0 ? kWestern80[b - 0x80] : char16_t(b)));
  }
  return out;
}

}  // namespace

bool IsMultiByteCharset(std::uint8_t charSet) {
  return charSet == 128 || charSet == 129 || charSet == 134 || charSet == 136;
}

QString DecodeCharsetBytes(std::string_view bytes, std::uint8_t charSet) {
  if (charSet == 2) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      // The table starts at 0x20, so 0x61 reads entry 65, U+03B1, and 0xFF the last one, 223.
      // Lower bytes must not reach it, as their index would be negative.
      const char16_t u = b >= 0x20 ? kSymbolSet[b - 0x20] : char16_t(0);
      // Undrawn codes and control bytes become spaces, which keeps one character in the result for
      // each byte.
      out.append(QChar(u != 0 ? u : char16_t(' ')));
    }
    return out;
  }
  if (const char* name = CodePageName(charSet)) {
    QStringDecoder decoder(name);
    // Not valid when this build of Qt has no converter for the name.
    if (decoder.isValid()) {
      QString out = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
      // Qt decodes while the result is converted to a QString, so the error state means something
      // only once `out` is built. A single malformed sequence rejects the whole text, which is
      // then read again from its first byte as Windows-1252.
      if (!decoder.hasError()) return out;
    }
  }
  return DecodeWestern(bytes);
}

}  // namespace platform
