/*
 * Works on per-thread state: the queue that WriteJPEG writes out as comment markers, and the
 * comments and density that ReadJPEG stores. The two lists are separate, so comments read from a
 * file reach the next write only if the caller queues them.
 */
#include "imagelib/codecs/jpeg/jpeg_metadata.h"

#include <new>

#include "imagelib/core/global_string.h"
#include "imagelib/core/library_call.h"

int AddJPEGComment(const char* text) {
  LibraryCall call;
  if (text == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  try {
    call.state().jpegCommentsToWrite.emplace_back(text);
  } catch (const std::bad_alloc&) {
    call.Fail(kErrNoMemory);
    return 0;
  }
  return 1;
}

void ClearJPEGComments() {
  LibraryCall call;
  call.state().jpegCommentsToWrite.clear();
}

int GetJPEGCommentCount() {
  LibraryCall call;
  return static_cast<int>(call.state().jpegCommentsRead.size());
}

platform::BlockHandle GetJPEGComment(unsigned index) {
  LibraryCall call;
  const auto& comments = call.state().jpegCommentsRead;
  // The index is unsigned, so a negative argument arrives as a huge value and is refused here.
  if (index >= comments.size()) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  platform::BlockHandle block = MakeGlobalString(comments[index]);
  if (block == nullptr) call.Fail(kErrNoMemory);
  return block;
}

int GetJPEGDensity(int* x, int* y, int* unit) {
  LibraryCall call;
  // Checked before the first store, so a refused call leaves all three targets untouched.
  if (x == nullptr || y == nullptr || unit == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  const LibraryThreadState& state = call.state();
  *x = state.jpegReadDensityX;
  *y = state.jpegReadDensityY;
  *unit = state.jpegReadDensityUnit;
  return 1;
}
