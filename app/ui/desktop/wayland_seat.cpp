#include "app/ui/desktop/wayland_seat.h"

#include <cstdlib>
#include <cstring>

#ifdef KORRIN_HAVE_WAYLAND
#include <wayland-client.h>
#endif

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Whether Qt will pick its Wayland plugin: chosen outright, or left to Qt in a
// Wayland session (Qt's own rule for a platform nobody named).
bool StartsOnWayland() {
  if (Set("QT_QPA_PLATFORM"))
    return std::strncmp(std::getenv("QT_QPA_PLATFORM"), "wayland", 7) == 0;
  const char* session = std::getenv("XDG_SESSION_TYPE");
  return session != nullptr && std::strcmp(session, "wayland") == 0;
}

#ifdef KORRIN_HAVE_WAYLAND
void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}
void IgnoreRemoval(void*, wl_registry*, uint32_t) {}

// True when the compositor's globals include a seat; also true when the
// compositor cannot be asked, so that nothing changes then.
bool CompositorHasSeat() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return true;
  bool seat = false;
  static const wl_registry_listener listener = {NoteGlobal, IgnoreRemoval};
  wl_registry* registry = wl_display_get_registry(display);
  const bool asked = registry != nullptr &&
                     wl_registry_add_listener(registry, &listener, &seat) == 0 &&
                     wl_display_roundtrip(display) >= 0;
  if (registry != nullptr) wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return seat || !asked;
}
#endif

}  // namespace

bool AvoidInputMethodWithoutSeat() {
#ifdef KORRIN_HAVE_WAYLAND
  if (Set("QT_IM_MODULE") || !StartsOnWayland() || CompositorHasSeat()) return false;
  return setenv("QT_IM_MODULE", "none", 1) == 0;
#else
  return false;
#endif
}
