// Test hooks of the graphics layer: make one kind of call fail, and count the
// contexts, bitmaps, palettes, fonts and brushes alive so tests find leaks.
#pragma once

namespace platform {

// The calls of the graphics layer that can be made to fail.
enum class GraphicsCall {
  kScreenContext,   // obtaining the screen context
  kMemoryContext,   // creating a memory context
  kCreateBitmap,    // creating a bitmap (compatible or device-independent)
  kSelectBitmap,    // selecting a bitmap into a memory context
  kCreateBrush,     // creating a brush
  kCreateFont,      // creating a font
  kSelectFont,      // selecting a font into a context
  kCreatePalette,   // creating a palette
  kCopyArea,        // a block transfer between contexts
  kReadBitmapBits,  // reading the bits of a bitmap
  kDrawDib,         // drawing device-independent bits onto a context
};

// The `nth` call of that kind from now on (1 = the next one) fails, once.
void FailGraphicsCallForTesting(GraphicsCall call, int nth = 1);
void ClearGraphicsFaultsForTesting();

// Contexts, bitmaps, palettes, fonts and brushes currently alive on this thread
// (stock objects excluded).
long LiveGraphicsObjectCountForTesting();

// Bitmaps whose pixels would take more than this many bytes cannot be created,
// as on a machine with that much memory for them. 0 restores the built-in limit.
void SetBitmapByteLimitForTesting(long long bytes);

namespace graphics_internal {
// True when this call is the one a test asked to fail.
bool ShouldFail(GraphicsCall call);
void CountObject(int delta);
long long BitmapByteLimit();
}  // namespace graphics_internal

}  // namespace platform
