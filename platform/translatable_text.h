// Marks a text of a layer without Qt for the viewer's translation catalogue:
// KORRIN_TEXT("Context", "text") is the text itself here, and lupdate, told
// that KORRIN_TEXT is Qt's QT_TRANSLATE_NOOP, collects it under its context.
// The viewer translates it where it shows it (QCoreApplication::translate
// with the same context); the krn tool and the library keep the English.
#pragma once

#define KORRIN_TEXT(context, text) text
