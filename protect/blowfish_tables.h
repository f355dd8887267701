// The initial state of every Blowfish schedule, before a key is mixed in.
#pragma once

#include <cstdint>

namespace protect::blowfish_tables {

extern const std::uint32_t kInitialP[18];
extern const std::uint32_t kInitialS[4][256];

}  // namespace protect::blowfish_tables
