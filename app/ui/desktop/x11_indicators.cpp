/*
 * Asks the X server through Xkb for the state of each lock indicator by name. The atoms are cached
 * for one display and looked up again when another is passed.
 */
#include "app/ui/desktop/x11_indicators.h"

#include <X11/XKBlib.h>

namespace {

struct IndicatorAtoms {
  Display* display = nullptr;
  Atom caps = None;
  Atom num = None;
  Atom scroll = None;
};

bool IndicatorOn(Display* display, Atom atom) {
  if (atom == None) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on != False;
}

}  // namespace

bool ReadX11LockIndicators(_XDisplay* display, bool& caps, bool& num, bool& scroll) {
  if (display == nullptr) return false;
  // The atoms are interned once per display; asking for them costs a round trip.
  static IndicatorAtoms atoms;
  if (atoms.display != display) {
    atoms.display = display;
    // True means only if it exists: a name unknown to the server yields None, which IndicatorOn
    // reports as off.
    atoms.caps = XInternAtom(display, "Caps Lock", True);
    atoms.num = XInternAtom(display, "Num Lock", True);
    atoms.scroll = XInternAtom(display, "Scroll Lock", True);
  }
  caps = IndicatorOn(display, atoms.caps);
  num = IndicatorOn(display, atoms.num);
  scroll = IndicatorOn(display, atoms.scroll);
  return true;
}
