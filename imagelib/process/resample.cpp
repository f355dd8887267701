#include "imagelib/process/resample.h"

#include "imagelib/core/library_call.h"

int ResampleInto(const std::uint8_t*, int, int, std::uint8_t*, int, int) {
  LibraryCall call;
  call.Fail(kErrInternal);
  return 0;
}

ImageHandle ResampleImage(const std::uint8_t*, int, int, int, int) {
  LibraryCall call;
  call.Fail(kErrInternal);
  return nullptr;
}
