// Builds small metafiles for the tests of the graphics layer and the
// metafile reader: records from 16-bit parameter words, the 18-byte header,
// the end record and the 22-byte placeable header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/byte_order.h"

namespace wmfbuild {

inline void PutLe16(std::vector<std::uint8_t>& out, unsigned v) {
  std::uint8_t bytes[2];
  byteorder::PutLE16(bytes, static_cast<std::uint16_t>(v));
  out.insert(out.end(), bytes, bytes + 2);
}
inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t bytes[4];
  byteorder::PutLE32(bytes, v);
  out.insert(out.end(), bytes, bytes + 4);
}

class Metafile {
 public:
  // A record whose parameters are 16-bit words (negative values are stored as
  // their two's complement).
  Metafile& Record(std::uint16_t function, std::initializer_list<int> words) {
    std::vector<std::uint8_t> params;
    for (int w : words) PutLe16(params, static_cast<unsigned>(w) & 0xFFFF);
    return RecordBytes(function, params);
  }
  // A record with raw parameter bytes (padded to whole words).
  Metafile& RecordBytes(std::uint16_t function, std::vector<std::uint8_t> params) {
    if (params.size() % 2 != 0) params.push_back(0);
    PutLe32(records_, static_cast<std::uint32_t>(3 + params.size() / 2));
    PutLe16(records_, function);
    records_.insert(records_.end(), params.begin(), params.end());
    return *this;
  }
  // Bytes appended as they are (records with a wrong size field).
  Metafile& Raw(std::initializer_list<std::uint8_t> bytes) {
    records_.insert(records_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Metafile& Objects(int count) {
    objects_ = count;
    return *this;
  }

  // Header, records and (unless told otherwise) the end record.
  [[nodiscard]] std::vector<std::uint8_t> Bytes(bool endRecord = true) const {
    std::vector<std::uint8_t> body = records_;
    if (endRecord) {
      PutLe32(body, 3);
      PutLe16(body, 0);
    }
    std::vector<std::uint8_t> out;
    PutLe16(out, 1);       // in memory
    PutLe16(out, 9);       // header words
    PutLe16(out, 0x0300);  // version
    PutLe32(out, static_cast<std::uint32_t>((18 + body.size()) / 2));
    PutLe16(out, static_cast<unsigned>(objects_));
    PutLe32(out, 0);  // largest record, not used
    PutLe16(out, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

 private:
  std::vector<std::uint8_t> records_;
  int objects_ = 8;
};

// The placeable header before a metafile.
inline std::vector<std::uint8_t> Placeable(int left, int top, int right, int bottom,
                                           unsigned unitsPerInch,
                                           const std::vector<std::uint8_t>& metafile) {
  std::vector<std::uint8_t> out;
  PutLe32(out, 0x9AC6CDD7);
  PutLe16(out, 0);
  PutLe16(out, static_cast<unsigned>(left) & 0xFFFF);
  PutLe16(out, static_cast<unsigned>(top) & 0xFFFF);
  PutLe16(out, static_cast<unsigned>(right) & 0xFFFF);
  PutLe16(out, static_cast<unsigned>(bottom) & 0xFFFF);
  PutLe16(out, unitsPerInch);
  PutLe32(out, 0);
  PutLe16(out, 0);  // checksum, not verified
  out.insert(out.end(), metafile.begin(), metafile.end());
  return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A COLORREF as the two words records carry it.
inline int ColourLow(std::uint32_t c) { return static_cast<int>(c & 0xFFFF); }
inline int ColourHigh(std::uint32_t c) { return static_cast<int>(c >> 16); }

}  // namespace wmfbuild
