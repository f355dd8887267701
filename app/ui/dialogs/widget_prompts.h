// The widget shell's answers to the logic's questions: message boxes whose
// caption is the application title, the file-password and login dialogs, and
// the batch conversions' overwrite confirmation and retry prompt.
// Every message box of the shell goes through ShowAppMessageBox, which tests
// can answer in advance.
#pragma once

#include <functional>

#include <QString>

#include "app/core/prompts.h"

class QWidget;

// Shows a modal message box over `parent` (the main window when null) with the
// application title as its caption.
MessageAnswer ShowAppMessageBox(QWidget* parent, const QString& text, MessageButtons buttons,
                                MessageIcon icon);

// While set, message boxes are not shown: the handler gets them and answers.
using MessageBoxHandler =
    std::function<MessageAnswer(const QString& text, MessageButtons buttons, MessageIcon icon)>;
void SetMessageBoxHandlerForTesting(MessageBoxHandler handler);

// The parent of dialogs that are given none: the main window while it is
// shown, else the active window.
QWidget* DefaultDialogParent();

class WidgetPrompts : public Prompts {
 public:
  explicit WidgetPrompts(QWidget* parent = nullptr) : parent_(parent) {}

  MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons,
                            MessageIcon icon) override;

  // The file-password and login dialogs.
  bool AskFilePassword(bool notFound, std::string& password) override;
  bool AskLogin(std::string& userName, std::string& password) override;
  // The overwrite confirmation and the retry prompt of the batch conversions.
  OverwriteAnswer AskOverwrite(const std::string& existing, std::string& newName) override;
  RetryAnswer AskRetryPassword(const std::string& file, std::string& password) override;

 private:
  QWidget* parent_;
};
