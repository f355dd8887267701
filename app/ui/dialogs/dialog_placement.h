// Where the viewer's dialogs show and how large: centred on the main window
// (on the screen where it will show while it is not shown yet), whole on the
// screen, and large enough for what they hold.
#pragma once

#include <QSize>

class QWidget;

// Moves `dialog` so that it is centred on the main window, or on the screen
// before the window shows; kept inside the screen's free area.
void CentreOnMainWindow(QWidget& dialog);

// Makes `window` at least `wanted` (in its own units) where the screen has
// room for it; never larger than the screen's free area.
void GrowToUsableSize(QWidget& window, QSize wanted);

// The size of a file dialog in which the names, sizes, types and dates of a
// folder's files show whole, from the dialog's font.
[[nodiscard]] QSize FileDialogSize(const QWidget& dialog);
