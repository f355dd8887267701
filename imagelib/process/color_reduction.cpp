#include "imagelib/process/color_reduction.h"

#include "imagelib/core/library_call.h"

int ReduceColors(const std::uint8_t*, std::uint8_t*, int, int, unsigned, RGBQUAD*) {
  LibraryCall call;
  call.Fail(kErrInternal);
  return 0;
}

int ComputePalette(const std::uint8_t*, int, int, unsigned, RGBQUAD*) {
  LibraryCall call;
  call.Fail(kErrInternal);
  return 0;
}
