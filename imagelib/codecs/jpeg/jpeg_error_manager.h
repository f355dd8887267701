// libjpeg's error manager as the JPEG codec replaces it: a fatal error jumps
// back to the step of the read or write that called libjpeg, warnings go to
// the debug log and never stop the work.
#pragma once

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager {
  jpeg_error_mgr pub;  // first, so that the pointer libjpeg holds is this record
  std::jmp_buf jump;   // right after the manager: JpegErrorExit finds it from pub
  // The calling thread's jpegShowMessages, handed over at the start of each
  // read and write so that it follows the running operation. The library
  // shows no message boxes on this platform; messages go to the debug log
  // whatever the flag says.
  int showMessages = 0;
  // libjpeg's code of the fatal error that ended the last step (0 before one).
  int fatalMessageCode = 0;
  // libjpeg met the end of the file before the picture's end and filled the
  // rest (its warning JWRN_JPEG_EOF).
  bool endedEarly = false;
  // The standard manager's emit_message, which the replacement passes on to.
  void (*standardEmit)(j_common_ptr, int) = nullptr;
};

// libjpeg's standard manager with error_exit and output_message replaced.
// Returns the manager for the `err` field of a libjpeg object.
jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager& manager, int showMessages);

// Formats libjpeg's message, records its code and jumps (value 1) to the jump
// buffer of the manager. Called by libjpeg only.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo);
