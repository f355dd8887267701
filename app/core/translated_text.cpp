#include "app/core/translated_text.h"

#include <QCoreApplication>
#include <QString>

std::string Translated(const char* context, const std::string& text) {
  return QCoreApplication::translate(context, text.c_str()).toStdString();
}

std::string Translated(const char* context, const std::string& text, const std::string& first) {
  return QCoreApplication::translate(context, text.c_str())
      .replace(QStringLiteral("%1"), QString::fromStdString(first))
      .toStdString();
}

std::string Translated(const char* context, const std::string& text, const std::string& first,
                       const std::string& second) {
  // One pass for both, so that a "%2" inside the first argument stays as it is.
  return QCoreApplication::translate(context, text.c_str())
      .arg(QString::fromStdString(first), QString::fromStdString(second))
      .toStdString();
}
