// The temporary files the process has under way, so that a termination
// signal can remove them before the process dies: a half-written file can hold
// a whole clear image that came out of a protected one.
#pragma once

namespace platform {

// Notes `path` as a temporary file or folder of this process. The ticket to
// give back once it is gone or renamed; -1 when it could not be noted (the
// list is full, or the path is too long), and it is then not removed.
[[nodiscard]] int NoteTemporaryFile(const char* path);
void ForgetTemporaryFile(int ticket);

// Makes a new file (mkostemps: the six X's before the last `suffixLength`
// characters of `pattern` become a unique part) or folder (mkdtemp), and notes
// it before a termination signal can see it unnoted, so it is never left
// behind. Returns the open descriptor (0 for a folder) and sets `ticket`; -1
// with errno on failure, also once the process has begun to end.
[[nodiscard]] int CreateNotedTemporaryFile(char* pattern, int suffixLength, int& ticket);
[[nodiscard]] int CreateNotedTemporaryFolder(char* pattern, int& ticket);

// As CreateNotedTemporaryFile, in the folder open at `folderFd` whose path
// is `folderPath`: `name` is the pattern within it, and the last component is
// never a link followed (O_EXCL, O_NOFOLLOW). The descriptor is open for
// reading and writing, private (0600).
[[nodiscard]] int CreateNotedTemporaryFileAt(int folderFd, const char* folderPath, char* name,
                                             int suffixLength, int& ticket);
// Gives the unnamed open file `fd` (made with O_TMPFILE) a unique name from
// the pattern `name` in that folder, noted as above. 0, or -1 with errno.
[[nodiscard]] int LinkNotedTemporaryFileAt(int fd, int folderFd, const char* folderPath, char* name,
                                           int suffixLength, int& ticket);

// Removes, in `folder`, what runs killed before they could clean up left
// there: files and folders named "<prefix>.<pid>.<anything>" that belong to
// this user and whose process is gone. A temporary name that has to stay
// where others may look (standard input kept in /tmp) carries the pid for it.
void RemoveLeftoversOfEndedRuns(const char* folder, const char* prefix);

// Removes every temporary file noted, then every noted folder that this
// left empty. Only async-signal-safe calls.
void RemoveTemporaryFilesNow();

// For a signal handler just before the process ends: no temporary file is
// made from here on, creations under way on other threads note theirs, then
// every noted one is removed as above.
void RemoveTemporaryFilesBeforeEnd();

// For a program with no handlers of its own: SIGINT, SIGTERM, SIGHUP and
// SIGQUIT remove the temporary files, then end the process by the signal.
void RemoveTemporaryFilesOnTermination();

}  // namespace platform
