// The application's own texts: its title and the fields of the document
// template.
#pragma once

#include <QCoreApplication>
#include <QString>

// The application title (caption of message boxes, start of the window text).
inline QString ApplicationTitle() { return QStringLiteral("Korrin"); }

// The document template: seven fields.
struct DocumentTemplateTexts {
  QString windowTitle = QStringLiteral("Korrin");
  QString docName = QStringLiteral("Korrin");
  QString fileNewName = QStringLiteral("KRNn");
  QString filterName = QStringLiteral("Korrin File(*.krn)");
  QString filterExt = QStringLiteral(".krn");
  QString regFileTypeId = QStringLiteral("Korrin.Document");
  QString regFileTypeName = QStringLiteral("Korrin File");
};

// The title of a document without a name.
inline QString UntitledTitle() { return QCoreApplication::translate("Document", "Untitled"); }
