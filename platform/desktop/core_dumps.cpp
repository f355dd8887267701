#include "platform/desktop/core_dumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace platform {

bool KeepSecretsOutOfCoreDumps() {
  // With fs.suid_dumpable set to 2 an undumpable process still leaves a core
  // file (for root), so its size limit goes to 0 as well.
  rlimit limit{};
  bool ok = ::getrlimit(RLIMIT_CORE, &limit) == 0;
  limit.rlim_cur = 0;
  ok = ok && ::setrlimit(RLIMIT_CORE, &limit) == 0;
  return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && ok;
}

}  // namespace platform
