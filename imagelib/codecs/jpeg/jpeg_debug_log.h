// The JPEG codec's debug log: libjpeg's warnings (corrupt data that it decodes
// around, unusual markers) and the text of its fatal errors.
//
// Nothing is written unless the environment variable KORRIN_DEBUG is set to a
// value other than "" or "0" when the first message arrives; the variable is
// read once per process. Messages then go to standard error, one line each,
// prefixed "korrin: jpeg: ".
#pragma once

[[nodiscard]] bool JpegDebugLogEnabled();
void JpegDebugLog(const char* text);
