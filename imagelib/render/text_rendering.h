// Drawing into 24-bit images in memory: a line of text in a font and colour,
// a filled rectangle, and the paste and recolouring helpers the text drawer
// is built from. Text is rendered by the platform into a monochrome bitmap,
// read back, recoloured and pasted with its background left out.
#pragma once

#include <cstdint>

#include "platform/colour_types.h"
#include "platform/graphics/font.h"

// Each returns 1 on success and 0 on failure and leaves an ImageError.

// `text` is one line of UTF-8; `size` is the character-cell height in pixels;
// (x, y) is where the top-left corner of the text's box lands (it may be
// negative; the text is clipped at the image's edges).
int DrawTextOnImage(std::uint8_t* rgb, int width, int height, const char* text,
                    const char* faceName, int size, int x, int y, COLORREF colour);

// As DrawTextOnImage with a ready font description.
int DrawTextWithFont(std::uint8_t* rgb, int width, int height, const char* text,
                     const platform::LogicalFont* logFont, int x, int y, COLORREF colour);

// Fills the w x h rectangle at (x, y); a rectangle that does not lie wholly
// inside the image fills nothing and succeeds.
int FillImageRect(std::uint8_t* rgb, int width, int height, int x, int y, int w, int h,
                  COLORREF colour);

// Pastes src onto dst with its top-left pixel at (x, y): source pixels equal to
// `key` are left out, the others mix as target x (1 - opacity) + source x
// opacity (opacity held to 0..1).
int BlendImage(std::uint8_t* dst, int dstWidth, int dstHeight, const std::uint8_t* src,
               int srcWidth, int srcHeight, int x, int y, double opacity, COLORREF key);

// Every pixel of colour `from` becomes `to`.
void ReplaceColor(std::uint8_t* rgb, int width, int height, COLORREF from, COLORREF to);
