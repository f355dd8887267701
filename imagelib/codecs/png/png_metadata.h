// The options of the PNG reader and the metadata that travels with PNG files:
// display gamma and background for reading, text entries queued for the next
// write, and the texts and resolution the last read on this thread found.
#pragma once

#include <cstdint>

#include "platform/memory_block.h"

// Sets the display gamma ReadPNG corrects for (default 2.9) and returns the
// value it replaces. Leaves the last error as it is.
double SetPNGScreenGamma(double gamma);

// Sets the colour that ReadPNG composites transparent pixels onto when the
// file has no background chunk of its own: red, green and blue as 8-bit
// levels of the image read, whatever the file's bit depth (grey files are
// turned to RGB first, so `gray` and `index` go unused there). Leaves the last
// error as it is.
void SetPNGBackground(std::uint8_t index, std::uint16_t red, std::uint16_t green,
                      std::uint16_t blue, std::uint16_t gray);

// Sets the compression level of the image data of the next PNG writes on this
// thread: 0 (none) to 9 (smallest), or -1 for libpng's default (6); other
// values count as -1. Returns the level it replaces. Leaves the last error
// as it is.
int SetPNGCompressionLevel(int level);

// Empties both the queue of texts to write and the texts of the last read.
void ClearPNGTexts();

// Queues (key, text) for the next WritePNG24 or WritePNG8, as a compressed
// chunk when `compressed` is nonzero. Text first, key second. Returns 1 when
// queued; 0 for an empty text, which queues nothing. A null key gives 0 with
// kErrParameter.
int AddPNGText(const char* text, const char* key, int compressed);

// Number of text entries the last ReadPNG found (before and after the image data).
[[nodiscard]] int GetPNGTextCount();

// Text or key of entry `index` of the last read, as a text block that the
// caller frees. Errors: kErrParameter index beyond the list (no block), kErrNoMemory.
[[nodiscard]] platform::BlockHandle GetPNGText(unsigned index);
[[nodiscard]] platform::BlockHandle GetPNGTextKey(unsigned index);

// The physical pixel density of the last read: pixels per unit, unit 0 (none,
// an aspect ratio) or 1 (metre); 1, 1, 0 after a file without one. Returns 1,
// or 0 with kErrParameter when a pointer is missing.
int GetPNGResolution(std::uint32_t* x, std::uint32_t* y, std::int32_t* unit);
