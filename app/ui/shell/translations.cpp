#include "app/ui/shell/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString InstallTranslations(QCoreApplication& app, const QLocale& locale) {
  // The viewer's own catalogues are built into it (resources under
  // :/translations), so an uninstalled build speaks the same language.
  auto* own = new QTranslator(&app);
  if (!own->load(locale, QStringLiteral("korrin"), QStringLiteral("_"),
                 QStringLiteral(":/translations"))) {
    delete own;
    return {};
  }
  QCoreApplication::installTranslator(own);
  auto* qt = new QTranslator(&app);
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
  } else {
    delete qt;
  }
  return own->language();
}

QString TranslatedText(const char* context, const char* source) {
  return QCoreApplication::translate(context, source);
}
