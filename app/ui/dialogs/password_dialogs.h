// The password manager's login dialog and the file-password dialog, and the
// prompt the document and the widget prompts ask through them. Both dialogs
// mask what is typed into their password boxes.
#pragma once

#include <string>

#include <QDialog>
#include <QString>
#include <QtGlobal>

#include "app/core/prompts.h"

class PasswordKey;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Password Manager Login": a user name and a password, neither of which may
// be empty when OK is pressed.
class CLoginDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CLoginDialog(QWidget* parent = nullptr);

  [[nodiscard]] QString UserName() const;
  [[nodiscard]] QString Password() const;
  [[nodiscard]] QLineEdit* UserNameEdit() const { return userName_; }
  [[nodiscard]] QLineEdit* PasswordEdit() const { return password_; }
  [[nodiscard]] QPushButton* OkButton() const { return ok_; }

  // Closes with OK only when both boxes hold text; otherwise says which is
  // missing and puts the focus there.
  void accept() override;

 private:
  QLineEdit* userName_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// "Enter the File's Password" with "Remember this password". The box and the
// check box stand for the process-wide remembered password and its choice:
// the box starts with the remembered text only while remembering is on, and
// OK stores both.
class CFilePasswordDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption =
      QT_TRANSLATE_NOOP("PasswordDialogs", "Enter the File's Password");
  static constexpr const char* kNotFoundCaption =
      QT_TRANSLATE_NOOP("PasswordDialogs", "Password Not Found by Pwd Manager");

  // `notFound` replaces the caption by the note that the password manager
  // did not know the file. `newPassword` (for a file about to be written)
  // adds a second box in which the password is typed again: a typing error
  // would lock the file for good.
  explicit CFilePasswordDialog(QWidget* parent = nullptr, bool notFound = false,
                               bool newPassword = false);

  [[nodiscard]] QLineEdit* PasswordEdit() const { return password_; }
  // Null unless the password is a new one.
  [[nodiscard]] QLineEdit* ConfirmEdit() const { return confirm_; }
  [[nodiscard]] QCheckBox* RememberBox() const { return remember_; }
  [[nodiscard]] QPushButton* OkButton() const { return ok_; }

  // Takes the values of both controls; an empty password, or a new one typed
  // differently the second time, is refused with a message and the focus
  // goes back to the box.
  void accept() override;

 protected:
  // Notes the prompt in the start-up trace (KORRIN_STARTUP_TRACE).
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* password_ = nullptr;
  QLineEdit* confirm_ = nullptr;
  QCheckBox* remember_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// "Enter the File's Password" with an Abort button, asked by the conversion
// from KRN when a file's password did not fit. It names the file, has its own
// password and "Remember this password" values (the latter starting from the
// process-wide choice) and changes neither process-wide value.
class CRetryPasswordDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kAbortResult = 2;

  // The box starts with `password`.
  CRetryPasswordDialog(const QString& file, const QString& password, QWidget* parent = nullptr);

  [[nodiscard]] QLineEdit* PasswordEdit() const { return password_; }
  [[nodiscard]] QCheckBox* RememberBox() const { return remember_; }
  [[nodiscard]] QPushButton* OkButton() const { return ok_; }
  [[nodiscard]] QPushButton* AbortButton() const { return abort_; }

 private:
  QLineEdit* password_ = nullptr;
  QCheckBox* remember_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* abort_ = nullptr;
};

// Shows the retry dialog for `file`, starting with `password`: Retry (OK)
// with the typed text in `password`, Skip (Cancel) or Abort.
RetryAnswer AskRetryPasswordText(QWidget* parent, const std::string& file, std::string& password);

// Shows the file-password dialog; on OK `password` gets the typed text and
// the result is true. Cancel leaves `password` as it was.
bool AskFilePasswordText(QWidget* parent, bool notFound, std::string& password);

// The same for the password of a file about to be written, typed twice.
bool AskNewFilePasswordText(QWidget* parent, std::string& password);

// The same, deriving `key` from the typed text. Cancel leaves the key as it was.
bool PromptForFilePassword(PasswordKey& key, bool notFound, QWidget* parent = nullptr);
// The same for the password of a file about to be written, typed twice.
bool PromptForNewFilePassword(PasswordKey& key, QWidget* parent = nullptr);

// Shows the login dialog; on OK the two texts as typed.
bool AskLoginTexts(QWidget* parent, std::string& userName, std::string& password);
