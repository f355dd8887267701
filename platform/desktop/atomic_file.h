// Replacing a file we own without ever leaving it half written: the new bytes
// go to a temporary file beside it, which is renamed over the old file only
// once every byte is on disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

namespace platform {

enum class AtomicWriteStatus {
  Ok,
  // The temporary file could not be made (no such folder, no permission).
  CreateFailed,
  // Writing, syncing or renaming failed; the temporary file is gone and the
  // old file, if any, is as it was.
  WriteFailed,
};

// Writes `bytes` to `target` as a new file with permissions `mode` (the
// temporary file is made private first, so a file holding keys is never
// readable by others, not even briefly).
[[nodiscard]] AtomicWriteStatus WriteFileAtomically(const std::string& target,
                                                    std::span<const std::uint8_t> bytes,
                                                    mode_t mode, std::error_code& error);

enum class AppendStatus {
  Ok,
  // The file could not be opened: missing, not ours, or not a regular file.
  OpenFailed,
  // Locking, writing or syncing failed; the file holds what it held before.
  WriteFailed,
};

// Appends one record to an existing file of fixed-size records that follow a
// header of `headerSize` bytes, the whole record or nothing. The file is
// locked against other appenders while it is changed; a tail that is not a
// whole record (left by a writer that died part way) is cut off first, so the
// new record starts where a reader expects it, and a write that fails part
// way is cut back to where it started and synced. The file is never created.
[[nodiscard]] AppendStatus AppendRecordToFile(const std::string& path,
                                              std::span<const std::uint8_t> record,
                                              std::size_t headerSize, std::error_code& error);

// Opens `path` with `flags` only when it is a regular file: a FIFO or a device
// at that name would block the open or the reads. -1 with errno set
// otherwise (EINVAL for a file that is not regular); the descriptor is
// blocking again when it is returned.
[[nodiscard]] int OpenRegularFile(const std::string& path, int flags);

// Test hook for this thread: the next atomic writes and record appends fail
// once `bytes` bytes have been written (0: the first write fails). Stays set
// until cleared.
void SetAtomicWriteFaultForTesting(std::size_t bytes);
void ClearAtomicWriteFaultForTesting();

}  // namespace platform
