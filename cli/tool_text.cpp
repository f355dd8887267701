#include "cli/tool_text.h"

#include <QString>

#include "app/core/translated_text.h"

namespace cli {

namespace {

constexpr const char* kContext = "krn";

QString Catalogued(const char* text) { return QString::fromStdString(Translated(kContext, text)); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void LoadToolTranslations() { (void)LoadTranslations({"korrin", "krn"}); }

// QString::arg with several arguments fills them in one pass, so that a "%2"
// in a file name stays as it is.
std::string ToolText(const char* text) { return Catalogued(text).toStdString(); }

std::string ToolText(const char* text, const std::string& first) {
  return Catalogued(text).arg(Q(first)).toStdString();
}

std::string ToolText(const char* text, const std::string& first, const std::string& second) {
  return Catalogued(text).arg(Q(first), Q(second)).toStdString();
}

std::string ToolText(const char* text, const std::string& first, const std::string& second,
                     const std::string& third) {
  return Catalogued(text).arg(Q(first), Q(second), Q(third)).toStdString();
}

}  // namespace cli
