/*
 * Builds the About box in its constructor from the version block of an executable and two
 * settings. The version line is made once and used twice, on the label and in the mail's subject,
 * so a message to support names the version the user sees. The label therefore has to be filled
 * before the mail link gets its target. The text building sits in free functions that need no
 * dialog.
 */
#include "app/ui/dialogs/about_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "app/core/files/file_version_info.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/controls/link_control.h"
#include "app/ui/desktop/bitmap_resources.h"
#include "platform/desktop/executable_path.h"

namespace {

// Where the two links lead; settings, so that a distributor can point them
// elsewhere.
constexpr std::string_view kSupportMailSetting = "About\\SupportMail";
constexpr std::string_view kProductPageSetting = "About\\ProductPage";
constexpr std::string_view kDefaultSupportMail = "support@korrin.invalid";
constexpr std::string_view kDefaultProductPage = "https://korrin.invalid/";

}  // namespace

QString AboutVersionLine(const QString& fileVersion, const QString& specialBuild) {
  // The prefix brings its own blank: "1.2" with "beta" gives "Korrin Version 1.2 beta".
  QString line = QCoreApplication::translate("AboutDialog", "Korrin Version ") + fileVersion;
  if (!specialBuild.isEmpty()) line += QLatin1Char(' ') + specialBuild;
  return line;
}

// Encodes blanks only: "Korrin Version 1.2" ends up as "?subject=Korrin%20Version%201.2". The
// replacing comes before the trimming, so a blank at the end of the version line stays, as %20.
QString SupportMailTarget(const QString& address, const QString& versionLine) {
  QString subject = versionLine;
  subject.replace(QLatin1Char(' '), QLatin1String("%20"));
  return (QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + subject).trimmed();
}

CAboutDialog::CAboutDialog(QWidget* parent, const QString& executablePath) : QDialog(parent) {
  setObjectName(QStringLiteral("aboutDialog"));
  setWindowTitle(QCoreApplication::translate("AboutDialog", "About Korrin"));
  setModal(true);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("aboutIcon"));
  icon->setPixmap(LoadIconResource(resource::kMainIcon).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  CFileVersionInfo version;
  const std::string path =
      executablePath.isEmpty() ? platform::ExecutablePath() : executablePath.toStdString();
  version.Load(path);
  versionLine_ =
      new QLabel(AboutVersionLine(QString::fromStdString(version.GetProductVersionText()),
                                  QString::fromStdString(version.GetString("SpecialBuild"))),
                 this);
  versionLine_->setObjectName(QStringLiteral("versionLine"));
  // Lets the user copy the version text with the mouse.
  versionLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  const QString mail =
      QString::fromStdString(theSettings.GetString(kSupportMailSetting, kDefaultSupportMail));
  const QString page =
      QString::fromStdString(theSettings.GetString(kProductPageSetting, kDefaultProductPage));

  mailLink_ = new CLinkControl(mail, this);
  mailLink_->setObjectName(QStringLiteral("mailLink"));
  // The link shows the bare address, while its target carries the scheme and the subject.
  mailLink_->SetTarget(SupportMailTarget(mail, versionLine_->text()));
  webLink_ = new CLinkControl(page, this);
  webLink_->setObjectName(QStringLiteral("webLink"));
  webLink_->SetTarget(page);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  // Ties the dialog to its size hint: it follows longer translations or link texts and the user
  // cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setHorizontalSpacing(16);
  // The icon and, below, the button box span all three rows, so they stand beside the version line
  // and the links without stretching a single row.
  layout->addWidget(icon, 0, 0, 3, 1);
  layout->addWidget(versionLine_, 0, 1);
  layout->addWidget(webLink_, 1, 1, Qt::AlignLeft);
  layout->addWidget(mailLink_, 2, 1, Qt::AlignLeft);
  layout->addWidget(buttons, 0, 2, 3, 1, Qt::AlignTop);
}

QString CAboutDialog::VersionLine() const { return versionLine_->text(); }
