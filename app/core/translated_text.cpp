/*
 * Looks texts up first in the catalogues this code loaded itself and then in those installed in
 * the Qt application, and fills in arguments after the lookup. LoadTranslations fills the shared
 * list that every later lookup walks in load order, so it has to finish before other threads ask
 * for texts.
 */
#include "app/core/translated_text.h"

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace {

// Loaded once at start, before any thread asks; read only afterwards.
std::vector<std::unique_ptr<QTranslator>>& OwnTranslators() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

QString Lookup(const char* context, const char* text) {
  for (const auto& translator : OwnTranslators()) {
    QString found = translator->translate(context, text);
    // An empty result means that this catalogue lacks the text, so the next one is tried.
    if (!found.isEmpty()) return found;
  }
  // Returns the source text itself when no installed translator knows it.
  return QCoreApplication::translate(context, text);
}

}  // namespace

bool LoadTranslations(std::initializer_list<const char*> names) {
  bool loaded = false;
  for (const char* name : names) {
    auto translator = std::make_unique<QTranslator>();
    // Qt tries the user's interface languages in turn, joining name, "_" and language within the
    // resource folder. A name without a match is skipped and its translator freed, while the
    // others still load.
    if (!translator->load(QLocale::system(), QString::fromLatin1(name), QStringLiteral("_"),
                          QStringLiteral(":/translations"))) {
      continue;
    }
    // The list owns the translators until the program ends; they are not installed in Qt, so only
    // Lookup consults them.
    OwnTranslators().push_back(std::move(translator));
    loaded = true;
  }
  return loaded;
}

std::string Translated(const char* context, const std::string& text) {
  return Lookup(context, text.c_str()).toStdString();
}

std::string Translated(const char* context, const std::string& text, const std::string& first) {
  // Replaces each "%1" of the translated text in one pass; a "%1" inside the argument is not
  // expanded again.
  return Lookup(context, text.c_str())
      .replace(QStringLiteral("%1"), QString::fromStdString(first))
      .toStdString();
}

std::string Translated(const char* context, const std::string& text, const std::string& first,
                       const std::string& second) {
  // One pass for both, so that a "%2" inside the first argument stays as it is.
  return Lookup(context, text.c_str())
      .arg(QString::fromStdString(first), QString::fromStdString(second))
      .toStdString();
}
