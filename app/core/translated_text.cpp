#include "app/core/translated_text.h"

#include <QCoreApplication>
#include <QString>

std::string Translated(const char* context, const std::string& text) {
  return QCoreApplication::translate(context, text.c_str()).toStdString();
}

std::string Translated(const char* context, const std::string& text, const std::string& argument) {
  return QCoreApplication::translate(context, text.c_str())
      .replace(QStringLiteral("%1"), QString::fromStdString(argument))
      .toStdString();
}
