// Keeping the secrets of this process (typed passwords, keys, clear images of
// protected files) out of core dumps and away from other processes of the
// same user that would read its memory.
#pragma once

namespace platform {

// Makes the process undumpable (no core file, no ptrace attach, /proc files
// of the process owned by root) and sets its core file size to 0. For the
// whole life of the process: a viewer or a batch may hold secrets at any
// time. False when the kernel refused.
bool KeepSecretsOutOfCoreDumps();

}  // namespace platform
