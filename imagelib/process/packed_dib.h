// 24-bit images to and from packed device-independent bitmaps (see dib_header.h
// for the layout).
#pragma once

#include <cstddef>

#include "imagelib/core/library_state.h"
#include "platform/memory_block.h"

// A new movable block holding a bottom-up 24-bit packed DIB of the image
// (header, no colour table, rows padded to 4 bytes), unlocked; null with
// kErrParameter (null pixels, bad size) or kErrNoMemory. The caller frees it.
[[nodiscard]] platform::BlockHandle ImageToDIB(const std::uint8_t* rgb, int width, int height);

// A new 24-bit image from a packed DIB of `dibBytes` bytes (the bytes of a
// locked DIB block; a DIB whose header, colour table or rows reach beyond them
// is refused with kErrParameter). Only BI_RGB is taken (others give kErrRleBmp). Bit counts 1, 4,
// 8, 16, 24 and 32 convert; a row of any other bit count stays black. A negative biHeight is read
// as top row first. On success the handle is unlocked and width and height are set; on failure null
// is returned and they are untouched.
[[nodiscard]] ImageHandle PackedDIBToImage(const void* dib, std::size_t dibBytes, int* width,
                                           int* height);
