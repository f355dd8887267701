// The path of the running program, whose embedded version block the About box
// shows.
#pragma once

#include <string>

namespace platform {

// Absolute path of the running executable; empty when it cannot be found.
[[nodiscard]] std::string ExecutablePath();

}  // namespace platform
