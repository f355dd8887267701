// Actions for the dialog queue of AppUiTest (tests/support/app_ui_fixture.h):
// answer the file-password and login dialogs, choose a file in a file dialog,
// and make small image files to open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/core/image/image_object.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "protect/krn_file_id.h"
#include "protect/password_key.h"

namespace uitest {

using DialogAction = std::function<int(QDialog&)>;

// Types `password` into the file-password dialog (twice for a new file's
// password; ticking "Remember this password" when asked) and presses OK.
inline DialogAction AnswerFilePassword(const QString& password, bool remember = false) {
  return [password, remember](QDialog& dialog) {
    auto* prompt = qobject_cast<CFilePasswordDialog*>(&dialog);
    EXPECT_NE(prompt, nullptr) << "expected the file-password dialog, got "
                               << dialog.objectName().toStdString();
    if (prompt == nullptr) return static_cast<int>(QDialog::Rejected);
    prompt->PasswordEdit()->setText(password);
    // A new file's password is typed twice.
    if (prompt->ConfirmEdit() != nullptr) prompt->ConfirmEdit()->setText(password);
    prompt->RememberBox()->setChecked(remember);
    prompt->OkButton()->click();
    return dialog.result();
  };
}

inline DialogAction AnswerLogin(const QString& userName, const QString& password) {
  return [userName, password](QDialog& dialog) {
    auto* login = qobject_cast<CLoginDialog*>(&dialog);
    EXPECT_NE(login, nullptr) << "expected the login dialog";
    if (login == nullptr) return static_cast<int>(QDialog::Rejected);
    login->UserNameEdit()->setText(userName);
    login->PasswordEdit()->setText(password);
    login->OkButton()->click();
    return dialog.result();
  };
}

// Chooses `path` in a file dialog as if it had been typed, and confirms.
// `seen` (when given) receives the dialog for later checks of its settings.
inline DialogAction ChooseFile(const QString& path,
                               std::function<void(QFileDialog&)> seen = nullptr) {
  return [path, seen](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    EXPECT_NE(files, nullptr) << "expected a file dialog";
    if (files == nullptr) return static_cast<int>(QDialog::Rejected);
    if (seen) seen(*files);
    files->selectFile(path);
    return static_cast<int>(QDialog::Accepted);
  };
}

inline DialogAction Cancel() {
  return [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
}

// An image of width x height whose pixel (x, y) is (x, y, 128) modulo 256.
inline void MakeGradient(CImageObject& image, int width, int height) {
  ASSERT_EQ(image.CreateBlank(width, height), 0);
  std::uint8_t* p = image.LockPixels();
  ASSERT_NE(p, nullptr);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      *p++ = static_cast<std::uint8_t>(x);
      *p++ = static_cast<std::uint8_t>(y);
      *p++ = 128;
    }
  }
  image.UnlockPixels();
}

// Writes a gradient image file of the type its extension names; KRN files
// under `password`. Returns the new file's id.
inline KrnFileId WriteImageFile(const std::string& path, int width, int height, ImageTypeCode type,
                                const std::string& password = {}) {
  CImageObject image;
  MakeGradient(image, width, height);
  PasswordKey key;
  if (!password.empty()) key.SetFromText(password);
  KrnFileId id;
  EXPECT_TRUE(id.Generate(path, "tester"));
  EXPECT_EQ(image.SaveFile(path, type, key, id), 0) << path;
  return id;
}

}  // namespace uitest
