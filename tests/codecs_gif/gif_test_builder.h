// Builds small GIF files byte by byte for the reader tests: headers, colour
// tables, extensions, and LZW code streams packed with the code widths a
// decoder expects, so that every decoding rule can be aimed at directly.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/byte_order.h"

namespace giftest {

// Packs codes least significant bit first, following the code width of a
// standard decoder: a clear code resets it, every code after the first one
// after a clear adds a table entry, and the width grows when the next entry
// reaches 2^width (up to 12 bits, no entries past 4095).
class CodeStream {
 public:
  explicit CodeStream(int minimumCodeSize)
      : minimumCodeSize_(minimumCodeSize), clear_(1 << minimumCodeSize) {
    Reset();
  }

  CodeStream& Put(int code) {
    PutBits(code, width_);
    if (code == clear_) {
      Reset();
    } else if (code == clear_ + 1) {
      // The end code adds nothing.
    } else if (!firstAfterClear_) {
      if (next_ < 4096) {
        ++next_;
        if (next_ >= (1 << width_) && width_ < 12) ++width_;
      }
    } else {
      firstAfterClear_ = false;
    }
    return *this;
  }
  CodeStream& Put(std::initializer_list<int> codes) {
    for (int c : codes) Put(c);
    return *this;
  }
  // Bits as they stand, for streams that break the rules on purpose.
  CodeStream& PutBits(int value, int width) {
    for (int i = 0; i < width; ++i) {
      if (bitCount_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(1u << (bitCount_ % 8));
      ++bitCount_;
    }
    return *this;
  }

  [[nodiscard]] int clear() const { return clear_; }
  [[nodiscard]] int end() const { return clear_ + 1; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int minimumCodeSize() const { return minimumCodeSize_; }
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void Reset() {
    width_ = minimumCodeSize_ + 1;
    next_ = clear_ + 2;
    firstAfterClear_ = true;
  }

  int minimumCodeSize_;
  int clear_;
  int width_ = 0;
  int next_ = 0;
  bool firstAfterClear_ = true;
  std::vector<std::uint8_t> bytes_;
  long bitCount_ = 0;
};

// Literal codes only, with a clear whenever the width would grow: the plainest
// valid stream for a list of indices.
inline CodeStream LiteralStream(const std::vector<std::uint8_t>& indices, int minimumCodeSize) {
  CodeStream s(minimumCodeSize);
  const int perClear = s.clear() - 2;
  int sinceClear = perClear;
  for (std::uint8_t index : indices) {
    if (sinceClear == perClear) {
      s.Put(s.clear());
      sinceClear = 0;
    }
    s.Put(index);
    ++sinceClear;
  }
  s.Put(s.end());
  return s;
}

struct Rgb {
  std::uint8_t r, g, b;
};

// A colour for every index that is never black, so that pixels the reader
// left untouched stand out.
inline Rgb IndexColour(int i) {
  return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 128};
}

inline std::vector<Rgb> IndexColourTable(int entries) {
  std::vector<Rgb> table;
  for (int i = 0; i < entries; ++i) table.push_back(IndexColour(i));
  return table;
}

class GifBuilder {
 public:
  // Signature and logical screen; a non-empty table (2, 4, ... 256 entries)
  // becomes the global colour table.
  GifBuilder& Header(const char* version, int screenWidth, int screenHeight,
                     const std::vector<Rgb>& globalTable) {
    Append("GIF");
    Append(version);
    LE16(screenWidth);
    LE16(screenHeight);
    bytes_.push_back(globalTable.empty() ? 0x00
                                         : static_cast<std::uint8_t>(0x80 | SizeCode(globalTable)));
    bytes_.push_back(0);
    bytes_.push_back(0);
    Table(globalTable);
    return *this;
  }
  GifBuilder& GraphicControl(bool transparent, int index) {
    const std::uint8_t gce[] = {0x21,
                                0xF9,
                                0x04,
                                static_cast<std::uint8_t>(transparent ? 1 : 0),
                                0,
                                0,
                                static_cast<std::uint8_t>(index),
                                0};
    bytes_.insert(bytes_.end(), gce, gce + sizeof(gce));
    return *this;
  }
  GifBuilder& Comment(const std::string& text) {
    bytes_.push_back(0x21);
    bytes_.push_back(0xFE);
    bytes_.push_back(static_cast<std::uint8_t>(text.size()));
    Append(text.c_str());
    bytes_.push_back(0);
    return *this;
  }
  GifBuilder& ImageDescriptor(int width, int height, bool interlaced,
                              const std::vector<Rgb>& localTable = {}) {
    bytes_.push_back(0x2C);
    LE16(0);
    LE16(0);
    LE16(width);
    LE16(height);
    std::uint8_t packed = interlaced ? 0x40 : 0x00;
    if (!localTable.empty()) packed |= static_cast<std::uint8_t>(0x80 | SizeCode(localTable));
    bytes_.push_back(packed);
    Table(localTable);
    return *this;
  }
  // The minimum code size byte, the stream in sub-blocks of `blockSize`
  // bytes and the terminating empty block.
  GifBuilder& ImageData(const CodeStream& stream, std::size_t blockSize = 255) {
    return ImageData(stream.minimumCodeSize(), stream.bytes(), blockSize);
  }
  GifBuilder& ImageData(int minimumCodeSize, const std::vector<std::uint8_t>& data,
                        std::size_t blockSize = 255) {
    bytes_.push_back(static_cast<std::uint8_t>(minimumCodeSize));
    for (std::size_t at = 0; at < data.size(); at += blockSize) {
      const std::size_t n = std::min(blockSize, data.size() - at);
      bytes_.push_back(static_cast<std::uint8_t>(n));
      bytes_.insert(bytes_.end(), data.begin() + static_cast<long>(at),
                    data.begin() + static_cast<long>(at + n));
    }
    bytes_.push_back(0);
    return *this;
  }
  GifBuilder& Trailer() {
    bytes_.push_back(0x3B);
    return *this;
  }
  GifBuilder& Raw(std::initializer_list<std::uint8_t> raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }

  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  [[nodiscard]] std::vector<std::uint8_t> Cut(std::size_t size) const {
    return {bytes_.begin(), bytes_.begin() + static_cast<long>(std::min(size, bytes_.size()))};
  }

 private:
  static int SizeCode(const std::vector<Rgb>& table) {
    int code = 0;
    while ((2u << code) < table.size()) ++code;
    return code;
  }
  void Table(const std::vector<Rgb>& table) {
    if (table.empty()) return;
    const std::size_t entries = 2u << SizeCode(table);
    for (std::size_t i = 0; i < entries; ++i) {
      const Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
      bytes_.push_back(c.r);
      bytes_.push_back(c.g);
      bytes_.push_back(c.b);
    }
  }
  void Append(const char* text) {
    for (; *text != '\0'; ++text) bytes_.push_back(static_cast<std::uint8_t>(*text));
  }
  void LE16(int v) {
    std::uint8_t bytes[2];
    byteorder::PutLE16(bytes, static_cast<std::uint16_t>(v));
    bytes_.insert(bytes_.end(), bytes, bytes + 2);
  }

  std::vector<std::uint8_t> bytes_;
};

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace giftest
