// krn's texts in the user's language: its own catalogue (translations/
// krn_LANG.ts), and the viewer's for the texts of the logic both show. Mark
// each text where it is written with KORRIN_TEXT("krn", "..."), and put each
// argument where its language wants it with %1 and %2. What other programs
// read stays English: JSON, the outcome words of --json, option names.
#pragma once

#include <string>

#include "platform/translatable_text.h"

namespace cli {

// Loads the catalogues of the user's language, once, at start.
void LoadToolTranslations();

std::string ToolText(const char* text);
std::string ToolText(const char* text, const std::string& first);
std::string ToolText(const char* text, const std::string& first, const std::string& second);
std::string ToolText(const char* text, const std::string& first, const std::string& second,
                     const std::string& third);

}  // namespace cli
