// Small images on disk for the batch engine tests, written through the image
// object, and read back for comparison.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"

namespace batchfiles {

constexpr int kWidth = 12;
constexpr int kHeight = 8;

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

inline Pixels Pattern(int seed) {
  Pixels p{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      p.rgb.push_back(static_cast<std::uint8_t>(seed * 40 + x * 9));
      p.rgb.push_back(static_cast<std::uint8_t>(seed * 13 + y * 21));
      p.rgb.push_back(static_cast<std::uint8_t>((x ^ y) * 17 + seed));
    }
  }
  return p;
}

// Writes the pattern of `seed` in the type of the path's extension (KRN
// under `password`).
inline ImageError Write(const std::string& path, int seed, const std::string& password = "") {
  CImageObject image;
  ImageError e = image.CreateBlank(kWidth, kHeight);
  if (e != kErrNone) return e;
  const Pixels p = Pattern(seed);
  std::copy(p.rgb.begin(), p.rgb.end(), image.LockPixels());
  image.UnlockPixels();
  PasswordKey key;
  key.SetFromText(password);
  KrnFileId id;
  if (!id.Generate(path, "tester")) return kErrInternal;
  const std::string ext = std::filesystem::path(path).extension().string();
  return image.SaveFile(path, ImageTypeFromExtension(ext), key, id);
}

// Reads a file back; an empty result when it does not load.
inline Pixels Read(const std::string& path, const std::string& password = "") {
  CImageObject image;
  PasswordKey key;
  key.SetFromText(password);
  KrnFileId id;
  if (image.LoadFile(path, key, id) != kErrNone) return {};
  Pixels p{image.GetSize().cx, image.GetSize().cy, {}};
  const std::uint8_t* px = image.LockPixels();
  p.rgb.assign(px, px + static_cast<std::size_t>(p.width) * p.height * 3);
  image.UnlockPixels();
  return p;
}

inline std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace batchfiles
