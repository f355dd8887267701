// The viewer's texts in the user's language: the translation of the first of
// the system's languages (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) that the
// viewer has, and Qt's own for the standard buttons and dialogs. English, the
// language the texts are written in, needs none.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// Installs the translators of `locale` (the system's by default) on `app`;
// returns the language taken ("de"), or an empty text when the texts stay
// English.
QString InstallTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

// The viewer's text `source` of the catalogue `context` in the language in
// force, for texts kept outside a QObject (tables of commands, the library's
// texts); `source` is marked for the catalogue with QT_TRANSLATE_NOOP where it
// is defined.
QString TranslatedText(const char* context, const char* source);
