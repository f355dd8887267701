// Where the settings file and the password stores live: the application data
// folder of the user, and the home folder that stands in for "c:\" defaults.
#pragma once

#include <string>
#include <system_error>

namespace platform {

// KORRIN_HOME when it is set, else $XDG_CONFIG_HOME/korrin, else
// ~/.config/korrin. A missing folder is created with mode 0700 (its parents
// with the usual mode); an existing one that others may enter is narrowed to
// 0700 where we may. No trailing "/". Empty, with the reason in `error`,
// when the folder cannot be made, or may not hold keys: it is another
// user's, stays open to others (MakeFolderPrivate says why), or lies in a
// folder that others may write without the sticky bit (where they could
// swap it for a folder of theirs).
[[nodiscard]] std::string AppDataFolder(std::error_code& error);
[[nodiscard]] std::string AppDataFolder();

// Takes every permission of the group and others away from `folder`, which
// holds keys. False, with the reason, when it keeps some (another user's
// folder, a read-only file system).
[[nodiscard]] bool MakeFolderPrivate(const std::string& folder, std::error_code& error);

// The folder the data folder would be, without touching the file system.
[[nodiscard]] std::string AppDataFolderPath();

// $HOME when set, else the password database's home folder, else "/".
[[nodiscard]] std::string HomeFolder();

}  // namespace platform
