// Ctrl+C for the command-line tool: the first interrupt asks the running batch
// to stop (the library call under way ends early, no further file starts);
// a second one ends the program at once. SIGTERM, SIGHUP and SIGQUIT end it
// at once too. Whatever ends it puts the terminal back and removes the
// temporary files under way.
#pragma once

#include <termios.h>

namespace cli {

void InstallInterruptHandler();
[[nodiscard]] bool Interrupted();

// Terminal settings that a second interrupt puts back before the program
// ends (echo is off while a password is typed); null when there are none.
void SetTerminalToRestore(int fd, const termios* settings);

}  // namespace cli
