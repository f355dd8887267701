/*
 * Replaces three hooks of libjpeg's standard error manager. Warnings run through JpegEmitMessage,
 * which notes a file that ended early and passes them on to the standard hook. Message text goes
 * to the debug log, and a fatal error leaves libjpeg by a jump. The caller must have set the
 * manager's jump buffer with setjmp, in a frame still active, before it calls libjpeg.
 */
#include "imagelib/codecs/jpeg/jpeg_error_manager.h"

#include <jerror.h>

#include "imagelib/core/debug_log.h"

namespace {

// libjpeg formats messages into at most JMSG_LENGTH_MAX bytes; the spare room
// is kept from the buffer the codec has always used.
constexpr std::size_t kMessageBytes = 200;
static_assert(kMessageBytes >= JMSG_LENGTH_MAX);

JpegErrorManager* ManagerOf(j_common_ptr cinfo) {
  return reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

void JpegOutputMessage(j_common_ptr cinfo) {
  if (!DebugLogEnabled()) return;
  char text[kMessageBytes];
  (*cinfo->err->format_message)(cinfo, text);
  DebugLog("jpeg", text);
}

void JpegEmitMessage(j_common_ptr cinfo, int level) {
  JpegErrorManager* manager = ManagerOf(cinfo);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) manager->endedEarly = true;
  manager->standardEmit(cinfo, level);
}

}  // namespace

jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager& manager, int showMessages) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = JpegErrorExit;
  manager.pub.output_message = JpegOutputMessage;
  // Saved before it is replaced; the other way round JpegEmitMessage would call itself without
  // end.
  manager.standardEmit = manager.pub.emit_message;
  manager.pub.emit_message = JpegEmitMessage;
  manager.endedEarly = false;
  manager.showMessages = showMessages;
  manager.fatalMessageCode = 0;
  return &manager.pub;
}

void JpegErrorExit(j_common_ptr cinfo) {
  JpegErrorManager* manager = ManagerOf(cinfo);
  // Kept before the jump, so that the step landed in can tell errors apart.
  manager->fatalMessageCode = cinfo->err->msg_code;
  if (DebugLogEnabled()) {
    char text[kMessageBytes];
    (*cinfo->err->format_message)(cinfo, text);
    DebugLog("jpeg", text);
  }
  std::longjmp(manager->jump, 1);
}
