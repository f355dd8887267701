// Text in JSON output: quoted and escaped, file names that are not UTF-8
// included.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// `text` as a JSON string with its quotes. Bytes that are not UTF-8 become
// U+FFFD, since JSON text must be UTF-8.
[[nodiscard]] std::string JsonString(std::string_view text);

}  // namespace cli
