// A fixture for widget tests of the viewer: starts the application as the
// program does (with arguments that show no splash and open no file), answers
// message boxes from a queue and records them, drives the viewer's own modal
// dialogs from a queue of actions (rejecting those nobody expected), and
// shuts down afterwards.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/core/password_manager.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/controls/splash_window.h"
#include "app/ui/desktop/system_metrics.h"
#include "app/ui/desktop/window_placement.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/widget_prompts.h"
#include "app/ui/shell/command_line.h"
#include "app/ui/shell/korrin_app.h"
#include "app/ui/shell/korrin_doc.h"
#include "app/ui/shell/main_frame.h"

struct RecordedMessage {
  QString text;
  MessageButtons buttons;
  MessageIcon icon;
  // The wait cursor was showing when the box came up.
  bool underWaitCursor = false;
};

// A dialog that was run: its object name and caption.
struct RecordedDialog {
  QString name;
  QString title;
};

class AppUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = KorrinApp();
    ASSERT_NE(app_, nullptr);
    SetMessageBoxHandlerForTesting(
        [this](const QString& text, MessageButtons buttons, MessageIcon icon) {
          messages_.push_back({text, buttons, icon, QApplication::overrideCursor() != nullptr});
          if (answers_.empty())
            return buttons == MessageButtons::YesNo ? MessageAnswer::No
                   : buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                                    : MessageAnswer::Cancel;
          MessageAnswer a = answers_.front();
          answers_.pop_front();
          return a;
        });
    SetDialogDriverForTesting([this](QDialog& dialog) {
      dialogs_.push_back({dialog.objectName(), dialog.windowTitle()});
      if (dialogActions_.empty()) return static_cast<int>(QDialog::Rejected);
      std::function<int(QDialog&)> action = std::move(dialogActions_.front());
      dialogActions_.pop_front();
      return action(dialog);
    });
  }

  void TearDown() override {
    if (started_) {
      app_->ExitInstance();
      // The next test's window opens as a first window does, not where
      // this one was left.
      ForgetWindowPlace(theSettings);
      theSettings.Save();
    }
    SetMessageBoxHandlerForTesting(nullptr);
    SetDialogDriverForTesting(nullptr);
    rememberedPassword.clear();
    rememberPassword = false;
    ClearSystemOverridesForTesting();
    CSplashWindow::EnableSplashScreen(false);
    app_->GetPasswordManager().Logout();
  }

  // Starts as `korrin ARGS...` would; "/dde" is an argument that is ignored,
  // so the window starts without a splash and without a file.
  CKorrinApp::StartResult Start(const QStringList& args = {QStringLiteral("/dde")}) {
    started_ = true;
    return app_->InitInstance(ParseCommandLine(args));
  }

  // Runs the event loop until it has waited for `ms` milliseconds, so that
  // the idle work (the enable update) happens as it does in the program.
  static void RunIdle(int ms = 10) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Logs the password manager in (creating this test user's store the first
  // time) or out, keeping the login's questions out of the recorded messages.
  void SetLoggedIn(bool loggedIn) {
    PasswordManager& manager = app_->GetPasswordManager();
    if (!loggedIn) {
      manager.Logout();
      return;
    }
    if (manager.IsLoggedIn()) return;
    const size_t before = messages_.size();
    answers_.push_back(MessageAnswer::Yes);
    ASSERT_TRUE(manager.LoginAs("ui-test-user", "ui-test-password", app_->GetPrompts()));
    answers_.clear();
    messages_.resize(before);
  }

  // Gives the document a small blank image (and its display bitmap), or none.
  void SetImage(bool image) {
    if (image) {
      ASSERT_EQ(Doc()->GetImage().CreateBlank(4, 4), 0);
    } else {
      Doc()->GetImage().Clear();
    }
    Doc()->RebuildDisplayBitmap();
  }

  CMainFrame* Frame() const { return app_->GetMainFrame(); }
  CKorrinDoc* Doc() const { return app_->GetDocument(); }

  CKorrinApp* app_ = nullptr;
  bool started_ = false;
  std::deque<MessageAnswer> answers_;
  std::vector<RecordedMessage> messages_;
  // Run in order on the dialogs that open; each returns the dialog's result.
  std::deque<std::function<int(QDialog&)>> dialogActions_;
  std::vector<RecordedDialog> dialogs_;
};
