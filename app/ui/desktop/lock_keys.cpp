/*
 * Gives the lock state from the X11 indicators when they can be read and otherwise from
 * `followed_`, which Observe changes and a reading from the display leaves as it was.
 */
#include "app/ui/desktop/lock_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

#ifdef KORRIN_HAVE_X11
#include "app/ui/desktop/x11_indicators.h"
#endif

namespace {

#ifdef KORRIN_HAVE_X11
_XDisplay* X11Display() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->display() : nullptr;
}
#endif

}  // namespace

bool LockKeyTracker::ReadsFromDisplay() {
#ifdef KORRIN_HAVE_X11
  return X11Display() != nullptr;
#else
  return false;
#endif
}

LockKeyState LockKeyTracker::Current() const {
#ifdef KORRIN_HAVE_X11
  LockKeyState state;
  if (ReadX11LockIndicators(X11Display(), state.caps, state.num, state.scroll)) return state;
#endif
  return followed_;
}
void LockKeyTracker::Observe(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return;
  const auto* key = static_cast<const QKeyEvent*>(event);
  // A held key sends repeated presses; counting them would flip the flag back with the first
  // repeat.
  if (key->isAutoRepeat()) return;
  switch (key->key()) {
    case Qt::Key_CapsLock: followed_.caps = !followed_.caps; break;
    case Qt::Key_NumLock: followed_.num = !followed_.num; break;
    case Qt::Key_ScrollLock: followed_.scroll = !followed_.scroll; break;
    default: break;
  }
}
