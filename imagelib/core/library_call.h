// The frame every working library function runs in. It raises the thread's
// nesting depth for the length of the call, collects the call's error and
// stores it in lastError when the call ends, on every path.
#pragma once

#include "imagelib/core/library_state.h"

class LibraryCall {
 public:
  LibraryCall() : state_(ThreadState()) { ++state_.nestingDepth; }
  LibraryCall(const LibraryCall&) = delete;
  LibraryCall& operator=(const LibraryCall&) = delete;
  ~LibraryCall() {
    --state_.nestingDepth;
    state_.lastError = error_;
  }

  [[nodiscard]] LibraryThreadState& state() const { return state_; }
  [[nodiscard]] ImageError error() const { return error_; }
  [[nodiscard]] bool ok() const { return error_ == kErrNone; }

  // Records a failure. The first failure of a call is the one reported; later
  // ones (a close failing after a read failed) do not replace it.
  void Fail(ImageError code) {
    if (error_ == kErrNone) error_ = code;
  }

  // One progress step: false, with kErrCancelled recorded, when the callback stops
  // the call.
  [[nodiscard]] bool Progress(unsigned current, int total);

 private:
  LibraryThreadState& state_;
  ImageError error_ = kErrNone;
};

// True (go on) unless this thread's outermost library call has a callback
// installed and that callback returns 0 for (current, total).
[[nodiscard]] bool ReportRowProgress(unsigned current, int total);
