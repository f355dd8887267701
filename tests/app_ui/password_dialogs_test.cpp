// The login dialog and the file-password dialog: their checks and messages,
// the remembered password, masked boxes, and the password manager's Enable
// and Disable commands driven through the login dialog.
#include <unistd.h>

#include <filesystem>

#include <QAction>

#include "app/core/password_manager.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"

namespace {

// Drives the login and file-password dialogs, then the password manager's two commands, with no
// user present. Tests that show a dialog themselves click its OK button and read messages_. Tests
// that go through a prompt function or a menu command first push a callback onto dialogActions_,
// which plays the user and gives the dialog's result, so it must be queued before the call that
// opens the dialog. Messages add up within a test, so later checks count on from earlier ones. The
// command tests need a started application, because their actions belong to the main window.
class PasswordDialogsTest : public AppUiTest {};

TEST_F(PasswordDialogsTest, LoginDialogInsistsOnAUserNameThenAPassword) {
  CLoginDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Password Manager Login");
  EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password) << "the password is masked";
  EXPECT_EQ(dialog.UserNameEdit()->text(), "");
  EXPECT_EQ(dialog.PasswordEdit()->text(), "");
  dialog.show();

  // Only the password is filled in, so the missing user name alone must cause the refusal.
  dialog.PasswordEdit()->setText("pw");
  dialog.OkButton()->click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "You must enter a user name");
  EXPECT_EQ(messages_[0].buttons, MessageButtons::Ok);
  EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
  // QDialog::focusWidget() names the child that would get the keyboard in this window, so the
  // check holds even when the window is not the active one.
  EXPECT_EQ(dialog.focusWidget(), dialog.UserNameEdit());

  // The opposite gap: a name but no password. The first message is still in the list, so the new
  // one is at index 1.
  dialog.UserNameEdit()->setText("ann");
  dialog.PasswordEdit()->clear();
  dialog.OkButton()->click();
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1].text, "You must enter a password");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), dialog.PasswordEdit());

  dialog.PasswordEdit()->setText("pw");
  dialog.OkButton()->click();
  // The count stays at the two earlier refusals: an accepted login says nothing.
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.UserName(), "ann");
  EXPECT_EQ(dialog.Password(), "pw");
}

TEST_F(PasswordDialogsTest, FilePasswordDialogRefusesAnEmptyPassword) {
  CFilePasswordDialog dialog(nullptr, false);
  EXPECT_EQ(dialog.windowTitle(), "Enter the File's Password");
  EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.RememberBox()->text(), "&Remember this password");
  dialog.show();
  dialog.OkButton()->click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "You must enter a password, or Cancel");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), dialog.PasswordEdit());

  // The flag alone selects the other title, which is set on construction, so this dialog is never
  // shown.
  CFilePasswordDialog notFound(nullptr, true);
  EXPECT_EQ(notFound.windowTitle(), "Password Not Found by Pwd Manager");
}

TEST_F(PasswordDialogsTest, TabGoesFromANewPasswordToItsConfirmation) {
  CFilePasswordDialog dialog(nullptr, false, true);
  // The third constructor argument asks for the confirmation box. The assertion ends the test
  // before a null box could be used below.
  ASSERT_NE(dialog.ConfirmEdit(), nullptr);
  EXPECT_EQ(dialog.PasswordEdit()->nextInFocusChain(), dialog.ConfirmEdit());
  EXPECT_EQ(dialog.ConfirmEdit()->nextInFocusChain(), dialog.RememberBox());
}

TEST_F(PasswordDialogsTest, ThePasswordIsRememberedOnlyWhileAsked) {
  std::string password;
  // Remembered: the next prompt starts with it, ticked.
  dialogActions_.push_back(uitest::AnswerFilePassword("alpha", true));
  ASSERT_TRUE(AskFilePasswordText(nullptr, false, password));
  EXPECT_EQ(password, "alpha");

  // These live outside the callbacks, which fill them by reference while the prompt is open. They
  // are checked after the prompt has closed.
  QString startText;
  bool startTicked = false;
  // The starting state must be read before the answer is given, since answering puts "beta" in the
  // box and clears the tick.
  dialogActions_.push_back([&](QDialog& d) {
    auto& prompt = static_cast<CFilePasswordDialog&>(d);
    startText = prompt.PasswordEdit()->text();
    startTicked = prompt.RememberBox()->isChecked();
    return uitest::AnswerFilePassword("beta", false)(d);
  });
  ASSERT_TRUE(AskFilePasswordText(nullptr, false, password));
  EXPECT_EQ(startText, "alpha");
  EXPECT_TRUE(startTicked);
  EXPECT_EQ(password, "beta");

  // Not remembered: the next prompt starts empty and the text is forgotten.
  dialogActions_.push_back([&](QDialog& d) {
    auto& prompt = static_cast<CFilePasswordDialog&>(d);
    startText = prompt.PasswordEdit()->text();
    startTicked = prompt.RememberBox()->isChecked();
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_FALSE(AskFilePasswordText(nullptr, false, password));
  // Both variables still held "alpha" and true from the prompt before, so these checks also prove
  // that this callback ran.
  EXPECT_EQ(startText, "");
  EXPECT_FALSE(startTicked);
  EXPECT_TRUE(rememberedPassword.empty());
  EXPECT_EQ(password, "beta") << "a cancel leaves the text as it was";
}

TEST_F(PasswordDialogsTest, PromptForFilePasswordDerivesTheKey) {
  // The expected key is made straight from the text, so equality shows that the prompt derives its
  // key in the same way as SetFromText().
  PasswordKey expected;
  expected.SetFromText("open sesame");
  PasswordKey key;
  dialogActions_.push_back(uitest::AnswerFilePassword("open sesame"));
  ASSERT_TRUE(PromptForFilePassword(key, true));
  EXPECT_EQ(key, expected);
  EXPECT_EQ(dialogs_.back().title, "Password Not Found by Pwd Manager");

  dialogActions_.push_back(uitest::Cancel());
  EXPECT_FALSE(PromptForFilePassword(key, false));
  // The key still comes from the first prompt, so a cancel may neither clear it nor half write it.
  EXPECT_EQ(key, expected) << "a cancel leaves the key as it was";
}

TEST_F(PasswordDialogsTest, WidgetPromptsAskThroughTheDialogs) {
  std::string user, password;
  dialogActions_.push_back(uitest::AnswerLogin("ann", "pw"));
  ASSERT_TRUE(app_->GetPrompts().AskLogin(user, password));
  EXPECT_EQ(user, "ann");
  EXPECT_EQ(password, "pw");
  EXPECT_EQ(dialogs_.back().name, "loginDialog");

  // `password` holds "pw" from the login at this point, so the check below also shows that the
  // file prompt replaces the old text.
  dialogActions_.push_back(uitest::AnswerFilePassword("file pw"));
  ASSERT_TRUE(app_->GetPrompts().AskFilePassword(true, password));
  EXPECT_EQ(password, "file pw");
  EXPECT_EQ(dialogs_.back().title, "Password Not Found by Pwd Manager");
}

// Starts the application without a file and reaches the manager's commands by the object names of
// their actions.
class ManagerCommandsTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can count on a
    // main window.
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  }
  // Idle work runs first, so the state read is the one after the last command. `name` must be the
  // object name of an action under the main window.
  bool Enabled(const char* name) {
    RunIdle();
    return Frame()->findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
  }
  // A disabled QAction ignores trigger(), so the state is asserted first; otherwise a command that
  // did nothing would only show up in later checks. The assertion leaves this helper, not the
  // calling test.
  void Trigger(const char* name) {
    ASSERT_TRUE(Enabled(name)) << name;
    Frame()->findChild<QAction*>(QString::fromLatin1(name))->trigger();
  }
  PasswordManager& Manager() { return app_->GetPasswordManager(); }
};

TEST_F(ManagerCommandsTest, EnableCreatesAStoreAndDisableLogsOut) {
  // The process id keeps the name apart from those of other running test processes, so no store
  // should exist for it yet. The same name is used again for the second login.
  const QString user = QStringLiteral("enable-test-%1").arg(::getpid());
  // A login whose store does not exist: the offer to create one, accepted.
  dialogActions_.push_back(uitest::AnswerLogin(user, "pw"));
  // Answers the question that follows the login dialog. Both replies must be queued before the
  // command is triggered, because it asks for them while it runs.
  answers_.push_back(MessageAnswer::Yes);
  Trigger("passwordManagerEnable");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text,
            "No password file was found for that user / password.\n"
            "Would you like to create a new blank password manager?");
  EXPECT_EQ(messages_[0].buttons, MessageButtons::YesNo);
  ASSERT_TRUE(Manager().IsLoggedIn());
  EXPECT_FALSE(app_->IsPasswordManagerDisabled());
  const std::string store = Manager().StoreFileName();
  EXPECT_EQ(std::filesystem::file_size(store), 10u) << "a new blank store";
  EXPECT_TRUE(Enabled("passwordManagerDisable"));
  EXPECT_FALSE(Enabled("passwordManagerEnable"));

  // Disabling logs out but leaves the store file in place, which the second login below depends
  // on.
  Trigger("passwordManagerDisable");
  EXPECT_FALSE(Manager().IsLoggedIn());
  EXPECT_TRUE(app_->IsPasswordManagerDisabled());

  // The same login again opens the store without a question.
  dialogActions_.push_back(uitest::AnswerLogin(user, "pw"));
  Trigger("passwordManagerEnable");
  // Still the one question from the first login. No answer was queued this time, because none
  // should be needed.
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(Manager().IsLoggedIn());
  // Logs out before the store is deleted, so the manager no longer has it open as its current
  // store and the test leaves no file behind.
  Trigger("passwordManagerDisable");
  std::filesystem::remove(store);
}

TEST_F(ManagerCommandsTest, RefusedLoginsKeepTheManagerOff) {
  // The dialog cancelled.
  dialogActions_.push_back(uitest::Cancel());
  Trigger("passwordManagerEnable");
  // A cancelled login ends the command before the question about a new store is reached.
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(app_->IsPasswordManagerDisabled());

  // No new store wanted.
  dialogActions_.push_back(
      uitest::AnswerLogin(QStringLiteral("declined-%1").arg(::getpid()), "pw"));
  answers_.push_back(MessageAnswer::No);
  Trigger("passwordManagerEnable");
  // The cancelled attempt added no message, so this one is the question that was answered with No.
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(Manager().IsLoggedIn());
  EXPECT_TRUE(app_->IsPasswordManagerDisabled());
  // After a refusal the command must stay available, so that the user can try again.
  EXPECT_TRUE(Enabled("passwordManagerEnable"));
}

}  // namespace
