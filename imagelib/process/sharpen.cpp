#include "imagelib/process/sharpen.h"

#include "imagelib/core/library_call.h"

int SharpenImage(const std::uint8_t*, std::uint8_t*, int, int, int) {
  LibraryCall call;
  call.Fail(kErrInternal);
  return 0;
}
