// The committed KRN fixtures: what each holds, shared by the program that
// makes them and the test that reads them back.
#pragma once

#include <array>
#include <cstdint>

#include "protect/krn_file_id.h"
#include "tests/support/protect_images.h"
#include "tests/support/protect_krn_files.h"

namespace krnfixtures {

inline constexpr const char* kPassword = "fixture";
inline constexpr const char* kAuthor = "Fixture";

inline KrnFileId FixtureId() {
  std::array<std::uint8_t, KrnFileId::kRandomBytes> random{};
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<std::uint8_t>(i * 17);
  KrnFileId id;
  id.GenerateFrom(random, "tests/fixtures/krn", "");
  return id;
}

inline krnfiles::Image Rgb() {
  return krnfiles::Image{24, 16, 3, protectimages::GradientNoiseRgb(24, 16), {}};
}

inline krnfiles::Image Indexed() {
  return krnfiles::Image{16, 8, 1, protectimages::IndexPattern(16, 8, 16),
                         protectimages::RampPalette(16)};
}

}  // namespace krnfixtures
