/*
 * Turns the logic's questions into Qt dialogs and their results back into the logic's own answer
 * types. Message boxes meet in ShowAppMessageBox, which first offers the question to an installed
 * handler and otherwise runs a modal box. The password, login, overwrite and retry questions go to
 * their own dialog functions and do not pass through that handler here.
 */
#include "app/ui/dialogs/widget_prompts.h"

#include <QApplication>
#include <QMessageBox>

#include "app/ui/dialogs/overwrite_dialog.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "app/ui/shell/app_texts.h"

namespace {

// Holds the one handler for the process, created empty on first use; an empty handler means that
// real boxes are shown.
MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  // Reached only by a value outside the enumeration.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
  }
  return QMessageBox::Ok;
}

}  // namespace

// The main window is found by its object name, so renaming that object would send dialogs to the
// active window instead. The result is null when no window of the application is active either.
QWidget* DefaultDialogParent() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("mainFrame") && w->isVisible()) return w;
  }
  return QApplication::activeWindow();
}

// Passing an empty handler brings the real boxes back.
void SetMessageBoxHandlerForTesting(MessageBoxHandler handler) { Handler() = std::move(handler); }

MessageAnswer ShowAppMessageBox(QWidget* parent, const QString& text, MessageButtons buttons,
                                MessageIcon icon) {
  // The handler's answer is returned unchecked, so it should be one that `buttons` offers;
  // `parent` plays no part here.
  if (Handler()) return Handler()(text, buttons, icon);
  QMessageBox box(ToQtIcon(icon), ApplicationTitle(), text, ToQtButtons(buttons),
                  parent != nullptr ? parent : DefaultDialogParent());
  // A question asks before something that is not undone (a new, empty
  // password store; a file replaced): Enter must not say yes to it.
  if (buttons == MessageButtons::YesNo) box.setDefaultButton(QMessageBox::No);
  switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    // Cancel also lands here, and the return below turns it into MessageAnswer::Cancel for an
    // OkCancel box.
    default: break;
  }
  // Closing the box with Escape or its window button is a refusal.
  return buttons == MessageButtons::YesNo ? MessageAnswer::No
         : buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                          : MessageAnswer::Cancel;
}

// The logic's strings are UTF-8, as fromStdString() expects. A null parent_ is passed on, and
// ShowAppMessageBox then picks the default parent.
MessageAnswer WidgetPrompts::ShowMessage(const std::string& text, MessageButtons buttons,
                                         MessageIcon icon) {
  return ShowAppMessageBox(parent_, QString::fromStdString(text), buttons, icon);
}

// The typed text comes back through `password`; the return value is the dialog function's own.
bool WidgetPrompts::AskFilePassword(bool notFound, std::string& password) {
  return AskFilePasswordText(parent_, notFound, password);
}

bool WidgetPrompts::AskLogin(std::string& userName, std::string& password) {
  return AskLoginTexts(parent_, userName, password);
}

// The answer is the return value, while `newName` carries a name back beside it.
OverwriteAnswer WidgetPrompts::AskOverwrite(const std::string& existing, std::string& newName) {
  return AskOverwriteConfirmation(parent_, existing, newName);
}

RetryAnswer WidgetPrompts::AskRetryPassword(const std::string& file, std::string& password) {
  return AskRetryPasswordText(parent_, file, password);
}
