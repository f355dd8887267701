/*
 * Ties libpng's structures to the lifetime of a C++ object, for reading and for writing. Errors in
 * both directions jump back to the buffer the running step has set, and warnings vanish; the read
 * side also routes libpng's allocations through the counted library allocator.
 */
#include "imagelib/codecs/png/png_library.h"

#include "imagelib/core/image_memory.h"

namespace {

png_voidp CountedMalloc(png_structp /*png*/, png_alloc_size_t bytes) {
  return CountedLibraryAlloc(bytes);
}

void CountedFree(png_structp /*png*/, png_voidp memory) { CountedLibraryFree(memory); }

}  // namespace

void PngErrorJump(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }

void PngIgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

PngReadStructs::PngReadStructs()
    : png(png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngErrorJump, PngIgnoreWarning,
                                   nullptr, CountedMalloc, CountedFree)) {
  if (png != nullptr) info = png_create_info_struct(png);
}

PngReadStructs::~PngReadStructs() {
  // png can exist without info when the second create call failed; libpng takes null for info
  // then.
  if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
}

PngWriteStructs::PngWriteStructs()
    : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorJump, PngIgnoreWarning)) {
  if (png != nullptr) info = png_create_info_struct(png);
}

PngWriteStructs::~PngWriteStructs() {
  if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
}
