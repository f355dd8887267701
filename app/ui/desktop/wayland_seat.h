// Start-up on Wayland compositors without an input seat (kiosk, remote and
// headless sessions).
#pragma once

// Qt 6.4's Wayland plugin makes a text-input context whenever the compositor
// offers the text-input protocol, and that context asks the default seat for
// its text input whenever an empty text field paints its cursor (the password
// box of the first prompt): on a compositor that advertises no wl_seat there
// is no default seat, and the plugin dereferences a null pointer. With no
// seat there is no keyboard to type with and nothing for an input method to
// do, so when the viewer is about to start on Wayland, the compositor shows no
// seat and the user has chosen no input method, this asks Qt for none
// (QT_IM_MODULE=none). Call before the application object exists. Returns
// true when it did so.
bool AvoidInputMethodWithoutSeat();
