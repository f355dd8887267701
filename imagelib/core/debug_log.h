// The library's debug log: messages of the codec libraries (corrupt data they
// decode around, unusual markers, the text of their fatal errors) that no user
// needs to see.
//
// Nothing is written unless the environment variable KORRIN_DEBUG is set to a
// value other than "" or "0" when the first message arrives; the variable is
// read once per process. Messages then go to standard error, one line each,
// prefixed "korrin: <source>: ".
#pragma once

[[nodiscard]] bool DebugLogEnabled();
void DebugLog(const char* source, const char* text);
