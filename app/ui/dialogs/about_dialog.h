// The About box: the application icon, the version line read from the
// executable's own embedded version block, and two links, one to write to
// support (its subject names the version) and one to the product page.
#pragma once

#include <QDialog>
#include <QString>

class CLinkControl;
class QLabel;

// "Korrin Version " and the file version, then a blank and the special-build
// text when there is one.
QString AboutVersionLine(const QString& fileVersion, const QString& specialBuild);

// "mailto:" + address + "?subject=" + the version line, every blank made %20,
// white space trimmed at both ends.
QString SupportMailTarget(const QString& address, const QString& versionLine);

class CAboutDialog : public QDialog {
  Q_OBJECT

 public:
  // `executablePath` names the file whose version block is shown; empty means
  // the running program.
  explicit CAboutDialog(QWidget* parent = nullptr, const QString& executablePath = {});

  [[nodiscard]] QString VersionLine() const;
  [[nodiscard]] CLinkControl* MailLink() const { return mailLink_; }
  [[nodiscard]] CLinkControl* WebLink() const { return webLink_; }

 private:
  QLabel* versionLine_ = nullptr;
  CLinkControl* mailLink_ = nullptr;
  CLinkControl* webLink_ = nullptr;
};
