// Where the main window opens: where it was when the viewer last ended,
// while that place is still on the screen; else large enough for the
// picture with the window's own bars around it, at most 80% of the screen,
// and centred on it.
#pragma once

#include <optional>

#include <QRect>
#include <QSize>

class CSettingsStore;
class QMainWindow;
class QWidget;

inline constexpr double kFirstWindowScreenShare = 0.8;

// `available` is the screen's free area, `chrome` what the caption, menu,
// toolbar, status bar and border add to the picture, `fallback` the size
// without a picture, `minimum` the smallest the window may be.
[[nodiscard]] QRect InitialWindowGeometry(const QRect& available,
                                          const std::optional<QRect>& remembered, QSize picture,
                                          QSize chrome, QSize fallback, QSize minimum);

// What the main window's caption, menu, toolbar, status bar, border and the
// panels docked beside the picture add to it, from their sizes as they would
// be laid out.
[[nodiscard]] QSize WindowChrome(const QMainWindow& window);

[[nodiscard]] std::optional<QRect> GetWindowPlace(const CSettingsStore& settings);
void SetWindowPlace(CSettingsStore& settings, const QRect& place);
// Keeps where `window` is while it shows (its normal place when it is
// maximised or full screen); a hidden window's place is not known and the
// one kept stays.
void RememberWindowPlace(CSettingsStore& settings, const QWidget& window);
// The next window opens as the first one did.
void ForgetWindowPlace(CSettingsStore& settings);
