// The name an ICC colour profile gives itself, for showing to users.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The profile's description (its "desc" tag) in UTF-8; empty when it has
// none or is no profile Qt reads.
[[nodiscard]] std::string ColourProfileName(std::span<const std::uint8_t> profile);
