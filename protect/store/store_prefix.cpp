/*
 * Supplies the build's default store prefix, with its length and characters checked while
 * compiling.
 */
#include "protect/store/store_prefix.h"

#ifndef KORRIN_STORE_PREFIX
#error "KORRIN_STORE_PREFIX must be defined by the build"
#endif

namespace protect {
namespace {

constexpr std::string_view kPrefix = KORRIN_STORE_PREFIX;

constexpr bool IsPrintableAscii(std::string_view text) {
  for (char c : text) {
    // Where char is signed, bytes above 0x7F are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

static_assert(kPrefix.size() == 2 && IsPrintableAscii(kPrefix),
              "KORRIN_STORE_PREFIX must be two printable ASCII characters");

}  // namespace

std::string_view DefaultStorePrefix() { return kPrefix; }

}  // namespace protect
