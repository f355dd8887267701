#include "imagelib/process/geometry.h"

#include "imagelib/core/library_call.h"

int FlipImageVertical(std::uint8_t*, int, int) {
  LibraryCall call;
  call.Fail(kErrInternal);
  return 0;
}

int MirrorImage(std::uint8_t*, int, int) {
  LibraryCall call;
  call.Fail(kErrInternal);
  return 0;
}
