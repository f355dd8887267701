// The state of the Caps Lock, Num Lock and Scroll Lock keys for the status bar's
// indicator panes. On an X11 display the keyboard's indicator lights are read;
// elsewhere (the offscreen platform, Wayland, where a program cannot ask) the
// state follows the lock-key presses the program itself receives.
#pragma once

class QEvent;

struct LockKeyState {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  friend bool operator==(const LockKeyState&, const LockKeyState&) = default;
};

class LockKeyTracker {
 public:
  // The current state: from the display when it can say, else as followed.
  [[nodiscard]] LockKeyState Current() const;

  // Follows a key press (used when the display cannot be asked). Each press
  // must be offered once.
  void Observe(const QEvent* event);

  // True when the state comes from the display's indicators.
  [[nodiscard]] static bool ReadsFromDisplay();

 private:
  LockKeyState followed_;
};
