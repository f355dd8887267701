// Reads the binary PPM (P6, 8-bit) reference decodes that sit beside the
// corpus files, and compares decoded pixels with them.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ppm {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3, top row first
};

inline std::optional<Image> Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  auto token = [&in]() {
    std::string t;
    while (in) {
      int c = in.get();
      if (c == '#') {
        while (in && in.get() != '\n') {
        }
        continue;
      }
      if (c == EOF) break;
      if (std::isspace(c)) {
        if (!t.empty()) break;
        continue;
      }
      t.push_back(static_cast<char>(c));
    }
    return t;
  };
  if (token() != "P6") return std::nullopt;
  Image img;
  img.width = std::atoi(token().c_str());
  img.height = std::atoi(token().c_str());
  int maxval = std::atoi(token().c_str());
  if (img.width <= 0 || img.height <= 0 || maxval != 255) return std::nullopt;
  img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
  in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  if (in.gcount() != static_cast<std::streamsize>(img.rgb.size())) return std::nullopt;
  return img;
}

inline bool Write(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* rgb) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb), static_cast<std::streamsize>(width) * height * 3);
  return static_cast<bool>(out);
}

struct Difference {
  int maxChannel = 0;                // largest absolute channel difference
  std::size_t pixelsOver = 0;        // pixels with any channel off by more than the tolerance
  std::size_t firstOver = SIZE_MAX;  // index of the first such pixel
};

// Compares `rgb` (width x height x 3) with the reference image.
inline Difference Compare(const Image& ref, const std::uint8_t* rgb, int tolerance) {
  Difference d;
  const std::size_t pixels = static_cast<std::size_t>(ref.width) * ref.height;
  for (std::size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int diff = std::abs(int(ref.rgb[i * 3 + c]) - int(rgb[i * 3 + c]));
      if (diff > worst) worst = diff;
    }
    if (worst > d.maxChannel) d.maxChannel = worst;
    if (worst > tolerance) {
      if (d.pixelsOver == 0) d.firstOver = i;
      ++d.pixelsOver;
    }
  }
  return d;
}

inline std::string Describe(const Image& ref, const Difference& d) {
  std::ostringstream s;
  s << "max channel difference " << d.maxChannel << ", " << d.pixelsOver << " pixels over";
  if (d.pixelsOver > 0) {
    s << ", first at (" << d.firstOver % ref.width << ", " << d.firstOver / ref.width << ")";
  }
  return s.str();
}

// All corpus files of one format folder that are not reference decodes.
inline std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    if (entry.path().extension() == ".ppm") continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace ppm
