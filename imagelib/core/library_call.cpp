/*
 * Asks the thread's callback whether to go on, at nesting depth 1 alone, and records a refusal as
 * kErrCancelled.
 */
#include "imagelib/core/library_call.h"

bool ReportRowProgress(unsigned current, int total) {
  LibraryThreadState& state = ThreadState();
  if (state.nestingDepth != 1 || state.progressCallback == nullptr) return true;
  return state.progressCallback(current, total) != 0;
}

bool LibraryCall::Progress(unsigned current, int total) {
  if (ReportRowProgress(current, total)) return true;
  Fail(kErrCancelled);
  return false;
}
