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

// Test hook for this thread: the next atomic writes fail once `bytes` bytes
// have been written (0: the first write fails). Stays set until cleared.
void SetAtomicWriteFaultForTesting(std::size_t bytes);
void ClearAtomicWriteFaultForTesting();

}  // namespace platform
