// The application's title: the caption of its message boxes and the program
// text of the KRN files it writes.
#pragma once

#include <string_view>

inline constexpr std::string_view kApplicationTitle = "Korrin";
