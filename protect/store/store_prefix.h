// The two characters put before a login when its password store key is
// derived. The value is chosen when the system is built and can be replaced by
// a setting; a store opens only under the prefix it was written with.
#pragma once

#include <string_view>

namespace protect {

// The build's value (the KORRIN_STORE_PREFIX cache setting).
[[nodiscard]] std::string_view DefaultStorePrefix();

}  // namespace protect
