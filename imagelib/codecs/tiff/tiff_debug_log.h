// The TIFF codec's debug log: libtiff's warnings and error texts (unknown
// tags, damaged strips it decodes around, the reason it refuses a file).
//
// Nothing is written unless the environment variable KORRIN_DEBUG is set to a
// value other than "" or "0" when the first message arrives; the variable is
// read once per process. Messages then go to standard error, one line each,
// prefixed "korrin: tiff: ".
#pragma once

#include <cstdarg>

[[nodiscard]] bool TiffDebugLogEnabled();
// Formats one message of libtiff: `module` (may be null) and printf-style text.
void TiffDebugLog(const char* module, const char* format, va_list arguments);
