// The viewer's text in the user's language, for the logic below the widgets:
// `text` looked up in the catalogue `context` of the translations the viewer
// installed, or `text` itself where none is installed (the krn tool, tests).
// Mark a text for the catalogue where it is defined with KORRIN_TEXT
// (platform/translatable_text.h).
#pragma once

#include <string>

std::string Translated(const char* context, const std::string& text);

// `text` translated, with every "%1" in it replaced by `argument` afterwards,
// so that a translation may put the argument where its language wants it.
std::string Translated(const char* context, const std::string& text, const std::string& argument);
