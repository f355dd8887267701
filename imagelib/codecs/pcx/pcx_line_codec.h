// The run-length coding of PCX scan lines: a byte of 0xC0 or more is a count
// (its low six bits) followed by the value it repeats; any other byte stands
// for itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Fills `length` bytes of `line` from the stream. A run that reaches past the
// end of the line is cut there. False when the stream ends first.
[[nodiscard]] bool DecodePcxLine(std::FILE* stream, std::uint8_t* line, std::size_t length);

// Largest output of EncodePcxPlane for `length` input bytes.
[[nodiscard]] constexpr std::size_t PcxEncodedBound(std::size_t length) { return 2 * length; }

// Encodes one plane of one line (runs never cross it) into `out`, which holds
// at least PcxEncodedBound(length) bytes. Returns the number of bytes stored.
std::size_t EncodePcxPlane(const std::uint8_t* data, std::size_t length, std::uint8_t* out);
