// The machine owner's name that goes into every new KRN file id: the user's
// full name from the password database.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The full name of the user running the program, or empty when the password
// database has none.
[[nodiscard]] std::string OwnerName();

// The full name held in a password-database comment field: its text up to the
// first comma ("Ann Lee,Room 4,,"), since the other fields are office and
// phone details.
[[nodiscard]] std::string FullNameFromGecos(std::string_view gecos);

}  // namespace platform
