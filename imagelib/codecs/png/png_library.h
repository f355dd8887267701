// The PNG codec's adapters around libpng: the callbacks both directions
// install, and owners of the read and write structures that destroy them on
// every path.
#pragma once

// png.h brings setjmp.h; its jump buffer is the one the steps use.
#include <png.h>

// libpng's error routine: jumps (value 1) to the buffer that the running step
// set on the structure with setjmp(png_jmpbuf(...)).
[[noreturn]] void PngErrorJump(png_structp png, png_const_charp message);
// libpng's warnings are of no use to the caller and are dropped.
void PngIgnoreWarning(png_structp png, png_const_charp message);

// What libpng allocates while it reads counts against the thread's image
// memory budget (image_memory.h).
class PngReadStructs {
 public:
  PngReadStructs();
  PngReadStructs(const PngReadStructs&) = delete;
  PngReadStructs& operator=(const PngReadStructs&) = delete;
  ~PngReadStructs();
  // False when libpng could not create one of the structures.
  [[nodiscard]] bool ok() const { return png != nullptr && info != nullptr; }

  png_structp png = nullptr;
  png_infop info = nullptr;
};

class PngWriteStructs {
 public:
  PngWriteStructs();
  PngWriteStructs(const PngWriteStructs&) = delete;
  PngWriteStructs& operator=(const PngWriteStructs&) = delete;
  ~PngWriteStructs();
  [[nodiscard]] bool ok() const { return png != nullptr && info != nullptr; }

  png_structp png = nullptr;
  png_infop info = nullptr;
};
