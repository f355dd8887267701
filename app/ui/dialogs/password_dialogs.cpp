#include "app/ui/dialogs/password_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/password_manager.h"
#include "app/ui/desktop/bitmap_resources.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/widget_prompts.h"
#include "app/ui/shell/startup_trace.h"
#include "protect/password_key.h"
#include "protect/secure_wipe.h"

namespace {

constexpr const char* kLoginCaption =
    QT_TRANSLATE_NOOP("PasswordDialogs", "Password Manager Login");
constexpr const char* kNeedUserName =
    QT_TRANSLATE_NOOP("PasswordDialogs", "You must enter a user name");
constexpr const char* kNeedPassword =
    QT_TRANSLATE_NOOP("PasswordDialogs", "You must enter a password");
constexpr const char* kNeedFilePassword =
    QT_TRANSLATE_NOOP("PasswordDialogs", "You must enter a password, or Cancel");
constexpr const char* kPasswordsDiffer = QT_TRANSLATE_NOOP(
    "PasswordDialogs", "The two passwords do not match. Type the same password in both boxes");
constexpr int kIconSize = 32;

// The picture at the dialog's left: the application's icon.
QLabel* MakeIconLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("icon"));
  const QIcon icon = LoadIconResource(resource::kMainIcon);
  if (!icon.isNull()) label->setPixmap(icon.pixmap(kIconSize, kIconSize));
  label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  return label;
}

QLineEdit* MakePasswordEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // Typed passwords are not shown to anyone who can see the screen.
  edit->setEchoMode(QLineEdit::Password);
  edit->setMinimumWidth(200);
  return edit;
}

QDialogButtonBox* MakeButtons(QDialog* dialog, QPushButton*& ok) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  ok = buttons->button(QDialogButtonBox::Ok);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void Refuse(QWidget* dialog, const char* text, QLineEdit* edit) {
  ShowAppMessageBox(dialog, QCoreApplication::translate("PasswordDialogs", text),
                    MessageButtons::Ok, MessageIcon::None);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

QWidget* ParentOrMainWindow(QWidget* parent) {
  return parent != nullptr ? parent : DefaultDialogParent();
}

}  // namespace

// ---- login ---------------------------------------------------------------------

CLoginDialog::CLoginDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("loginDialog"));
  setWindowTitle(QCoreApplication::translate("PasswordDialogs", kLoginCaption));
  setWindowIcon(LoadIconResource(resource::kMainIcon));

  userName_ = new QLineEdit(this);
  userName_->setObjectName(QStringLiteral("userNameEdit"));
  userName_->setMinimumWidth(200);
  password_ = MakePasswordEdit(this, "passwordEdit");

  auto* fields = new QGridLayout;
  auto* userLabel = new QLabel(QCoreApplication::translate("PasswordDialogs", "&User name"), this);
  userLabel->setBuddy(userName_);
  auto* passwordLabel =
      new QLabel(QCoreApplication::translate("PasswordDialogs", "&Password"), this);
  passwordLabel->setBuddy(password_);
  fields->addWidget(userLabel, 0, 0);
  fields->addWidget(userName_, 0, 1);
  fields->addWidget(passwordLabel, 1, 0);
  fields->addWidget(password_, 1, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(MakeIconLabel(this));
  top->addLayout(fields, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(MakeButtons(this, ok_));
  userName_->setFocus(Qt::OtherFocusReason);
}

QString CLoginDialog::UserName() const { return userName_->text(); }
QString CLoginDialog::Password() const { return password_->text(); }

void CLoginDialog::accept() {
  if (userName_->text().isEmpty()) {
    Refuse(this, kNeedUserName, userName_);
    return;
  }
  if (password_->text().isEmpty()) {
    Refuse(this, kNeedPassword, password_);
    return;
  }
  QDialog::accept();
}

// ---- file password -------------------------------------------------------------

CFilePasswordDialog::CFilePasswordDialog(QWidget* parent, bool notFound, bool newPassword)
    : QDialog(parent) {
  setObjectName(QStringLiteral("filePasswordDialog"));
  setWindowIcon(LoadIconResource(resource::kMainIcon));

  password_ = MakePasswordEdit(this, "passwordEdit");
  remember_ = new QCheckBox(
      QCoreApplication::translate("PasswordDialogs", "&Remember this password"), this);
  remember_->setObjectName(QStringLiteral("rememberCheck"));

  auto* fields = new QGridLayout;
  auto* label = new QLabel(QCoreApplication::translate("PasswordDialogs", "&Password"), this);
  label->setBuddy(password_);
  fields->addWidget(label, 0, 0);
  fields->addWidget(password_, 0, 1);
  if (newPassword) {
    confirm_ = MakePasswordEdit(this, "confirmEdit");
    auto* confirmLabel =
        new QLabel(QCoreApplication::translate("PasswordDialogs", "&Confirm password"), this);
    confirmLabel->setBuddy(confirm_);
    fields->addWidget(confirmLabel, 1, 0);
    fields->addWidget(confirm_, 1, 1);
    // Tab goes from the password to its confirmation, as the boxes stand.
    setTabOrder(password_, confirm_);
    setTabOrder(confirm_, remember_);
  }
  fields->addWidget(remember_, fields->rowCount(), 1);

  auto* top = new QHBoxLayout;
  top->addWidget(MakeIconLabel(this));
  top->addLayout(fields, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(MakeButtons(this, ok_));

  // A password that is not to be remembered is forgotten before the box
  // shows it.
  if (!rememberPassword) protect::SecureWipe(rememberedPassword);
  password_->setText(QString::fromStdString(rememberedPassword));
  if (confirm_ != nullptr) confirm_->setText(password_->text());
  remember_->setChecked(rememberPassword);
  setWindowTitle(
      QCoreApplication::translate("PasswordDialogs", notFound ? kNotFoundCaption : kCaption));
  password_->setFocus(Qt::OtherFocusReason);
  password_->selectAll();
}

void CFilePasswordDialog::showEvent(QShowEvent* event) {
  NoteTraceStep("file password asked");
  QDialog::showEvent(event);
}

void CFilePasswordDialog::accept() {
  if (confirm_ != nullptr && !password_->text().isEmpty() &&
      confirm_->text() != password_->text()) {
    Refuse(this, kPasswordsDiffer, confirm_);
    return;
  }
  protect::SecureWipe(rememberedPassword);
  rememberedPassword = password_->text().toStdString();
  rememberPassword = remember_->isChecked();
  if (rememberedPassword.empty()) {
    Refuse(this, kNeedFilePassword, password_);
    return;
  }
  QDialog::accept();
}

// ---- retry after a password that did not fit ----------------------------------

CRetryPasswordDialog::CRetryPasswordDialog(const QString& file, const QString& password,
                                           QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("retryPasswordDialog"));
  setWindowIcon(LoadIconResource(resource::kMainIcon));
  setWindowTitle(QCoreApplication::translate("PasswordDialogs", CFilePasswordDialog::kCaption));

  // The busy dialog is hidden while this is asked: the file is named here.
  auto* fileLabel = new QLabel(file, this);
  fileLabel->setObjectName(QStringLiteral("fileLabel"));
  fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileLabel->setWordWrap(true);
  password_ = MakePasswordEdit(this, "passwordEdit");
  password_->setText(password);
  remember_ = new QCheckBox(
      QCoreApplication::translate("PasswordDialogs", "&Remember this password"), this);
  remember_->setObjectName(QStringLiteral("rememberCheck"));
  remember_->setChecked(rememberPassword);

  auto* fields = new QGridLayout;
  auto* label = new QLabel(QCoreApplication::translate("PasswordDialogs", "&Password"), this);
  label->setBuddy(password_);
  fields->addWidget(fileLabel, 0, 0, 1, 2);
  fields->addWidget(label, 1, 0);
  fields->addWidget(password_, 1, 1);
  fields->addWidget(remember_, 2, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(MakeIconLabel(this));
  top->addLayout(fields, 1);
  QDialogButtonBox* buttons = MakeButtons(this, ok_);
  abort_ = buttons->addButton(QCoreApplication::translate("PasswordDialogs", "&Abort"),
                              QDialogButtonBox::DestructiveRole);
  abort_->setObjectName(QStringLiteral("abortButton"));
  connect(abort_, &QPushButton::clicked, this, [this] { done(kAbortResult); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  password_->setFocus(Qt::OtherFocusReason);
  password_->selectAll();
}

// ---- prompts -------------------------------------------------------------------

namespace {

bool AskPassword(QWidget* parent, bool notFound, bool newPassword, std::string& password) {
  CFilePasswordDialog dialog(ParentOrMainWindow(parent), notFound, newPassword);
  const bool ok = ExecModalDialog(dialog) == QDialog::Accepted;
  dialog.PasswordEdit()->clear();
  if (dialog.ConfirmEdit() != nullptr) dialog.ConfirmEdit()->clear();
  if (!ok) return false;
  password = rememberedPassword;
  // Only a password the user asked to remember outlives its prompt.
  if (!rememberPassword) protect::SecureWipe(rememberedPassword);
  return true;
}

bool PromptForKey(PasswordKey& key, bool notFound, bool newPassword, QWidget* parent) {
  std::string password;
  if (!AskPassword(parent, notFound, newPassword, password)) return false;
  key.SetFromText(password);
  protect::SecureWipe(password);
  return true;
}

}  // namespace

bool AskFilePasswordText(QWidget* parent, bool notFound, std::string& password) {
  return AskPassword(parent, notFound, false, password);
}

bool AskNewFilePasswordText(QWidget* parent, std::string& password) {
  return AskPassword(parent, false, true, password);
}

bool PromptForFilePassword(PasswordKey& key, bool notFound, QWidget* parent) {
  return PromptForKey(key, notFound, false, parent);
}

bool PromptForNewFilePassword(PasswordKey& key, QWidget* parent) {
  return PromptForKey(key, false, true, parent);
}

RetryAnswer AskRetryPasswordText(QWidget* parent, const std::string& file, std::string& password) {
  CRetryPasswordDialog dialog(QString::fromStdString(file), QString::fromStdString(password),
                              ParentOrMainWindow(parent));
  const int result = ExecModalDialog(dialog);
  RetryAnswer answer = RetryAnswer::Skip;
  if (result == QDialog::Accepted) {
    protect::SecureWipe(password);
    password = dialog.PasswordEdit()->text().toStdString();
    answer = RetryAnswer::Retry;
  } else if (result == CRetryPasswordDialog::kAbortResult) {
    answer = RetryAnswer::Abort;
  }
  dialog.PasswordEdit()->clear();
  return answer;
}

bool AskLoginTexts(QWidget* parent, std::string& userName, std::string& password) {
  CLoginDialog dialog(ParentOrMainWindow(parent));
  const bool ok = ExecModalDialog(dialog) == QDialog::Accepted;
  if (ok) {
    userName = dialog.UserName().toStdString();
    password = dialog.Password().toStdString();
  }
  dialog.PasswordEdit()->clear();
  return ok;
}
