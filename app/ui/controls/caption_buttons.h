// The caption buttons (close, maximise, restore, minimise), drawn as raised
// push buttons in the system's button colours with a glyph in the button text
// colour; pushed, they are drawn sunken with the glyph one pixel down and right.
#pragma once

#include <QRect>

class QPainter;

enum class CaptionButton { Close, Maximize, Restore, Minimize };

void DrawCaptionButton(QPainter& painter, const QRect& rect, CaptionButton button, bool pushed);
