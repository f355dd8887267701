// The viewer's text in the user's language, for the logic below the widgets:
// `text` looked up in the catalogue `context` of the translations the viewer
// installed, or `text` itself where none is installed (the krn tool, tests).
// Mark a text for the catalogue where it is defined with KORRIN_TEXT
// (platform/translatable_text.h).
#pragma once

#include <initializer_list>
#include <string>

// For a program without a Qt application object (the krn tool): loads the
// catalogues `names` (":/translations/<name>_<language>.qm", built in) of
// the first of the user's languages that has them, which Translated then
// consults in turn. Returns whether one was loaded: English, the language
// the texts are written in, needs none.
bool LoadTranslations(std::initializer_list<const char*> names);

std::string Translated(const char* context, const std::string& text);

// `text` translated, with "%1" (and "%2") in it replaced by the arguments
// afterwards, so that a translation may put each argument where its language
// wants it.
std::string Translated(const char* context, const std::string& text, const std::string& first);
std::string Translated(const char* context, const std::string& text, const std::string& first,
                       const std::string& second);
