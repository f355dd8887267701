// A fixture for widget tests of the viewer: starts the application as the
// program does (with arguments that show no splash and open no file), answers
// message boxes from a queue and records them, and shuts down afterwards.
#pragma once

#include <deque>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/ui/command_line.h"
#include "app/ui/korrin_app.h"
#include "app/ui/korrin_doc.h"
#include "app/ui/main_frame.h"
#include "app/ui/splash_window.h"
#include "app/ui/system_metrics.h"
#include "app/ui/widget_prompts.h"

struct RecordedMessage {
  QString text;
  MessageButtons buttons;
  MessageIcon icon;
};

class AppUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = KorrinApp();
    ASSERT_NE(app_, nullptr);
    SetMessageBoxHandlerForTesting(
        [this](const QString& text, MessageButtons buttons, MessageIcon icon) {
          messages_.push_back({text, buttons, icon});
          if (answers_.empty())
            return buttons == MessageButtons::YesNo ? MessageAnswer::No
                   : buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                                    : MessageAnswer::Cancel;
          MessageAnswer a = answers_.front();
          answers_.pop_front();
          return a;
        });
  }

  void TearDown() override {
    if (started_) app_->ExitInstance();
    SetMessageBoxHandlerForTesting(nullptr);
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

  CMainFrame* Frame() const { return app_->GetMainFrame(); }
  CKorrinDoc* Doc() const { return app_->GetDocument(); }

  CKorrinApp* app_ = nullptr;
  bool started_ = false;
  std::deque<MessageAnswer> answers_;
  std::vector<RecordedMessage> messages_;
};
