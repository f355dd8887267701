#include "app/ui/dialogs/widget_batch_ui.h"

#include <QApplication>
#include <QCloseEvent>

#include "app/core/batch/cancel_protocol.h"
#include "app/ui/dialogs/busy_dialog.h"
#include "app/ui/shell/main_frame.h"
#include "app/ui/shell/shell_services.h"

WidgetBatchUi::WidgetBatchUi(ShellServices& services, QWidget* owner)
    : services_(services), owner_(owner) {}

WidgetBatchUi::~WidgetBatchUi() {
  CloseBusy();
  SetWaitCursor(false);
}

Prompts& WidgetBatchUi::GetPrompts() { return services_.GetPrompts(); }

void WidgetBatchUi::CreateBusy() {
  busy_ = std::make_unique<CBusyDialog>(owner_);
  busy_->Create();
  if (owner_ != nullptr) owner_->installEventFilter(this);
  // The batch has started: its commands go grey now, not at the next idle,
  // which does not come while the batch runs.
  UpdateOwnerCommands();
}

void WidgetBatchUi::ShowBusy() {
  if (busy_ == nullptr) return;
  busy_->show();
  busy_->raise();
}

void WidgetBatchUi::HideBusy() {
  if (busy_ != nullptr) busy_->hide();
}

void WidgetBatchUi::CloseBusy() {
  if (busy_ == nullptr) return;
  if (owner_ != nullptr) owner_->removeEventFilter(this);
  busy_.reset();
}

void WidgetBatchUi::SetActionText(const std::string& text) {
  // The engines' texts are marked for the catalogue as "Batch" texts.
  if (busy_ != nullptr) busy_->SetActionText(QCoreApplication::translate("Batch", text.c_str()));
}

void WidgetBatchUi::SetFileText(const std::string& text) {
  if (busy_ != nullptr) busy_->SetFileText(QString::fromStdString(text));
}

void WidgetBatchUi::SetRange(int upper) {
  if (busy_ != nullptr) busy_->SetRange(upper);
}

void WidgetBatchUi::Step() {
  if (busy_ != nullptr) busy_->Step();
}

void WidgetBatchUi::SetStatusText(const std::string& text) {
  services_.SetStatusText(QCoreApplication::translate("Batch", text.c_str()));
}

void WidgetBatchUi::SetWaitCursor(bool shown) {
  if (shown == waitCursor_) return;
  waitCursor_ = shown;
  if (shown) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool WidgetBatchUi::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_ && event->type() == QEvent::Close) {
    // Taking the window down under the running loop would pull the document
    // from under it: the batch stops at its next check, then the window
    // closes.
    event->ignore();
    closeRequested_ = true;
    RequestCancel();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void WidgetBatchUi::FileFinished(const BatchFileResult& result) {
  if (result.managerError.empty()) return;
  if (notRemembered_.empty()) storeError_ = result.managerError;
  notRemembered_.push_back(result.target);
}

void WidgetBatchUi::BatchEnded() {
  UpdateOwnerCommands();
  if (notRemembered_.empty()) return;
  // These files open only with their password after the next login: say so
  // once, not once per file.
  constexpr std::size_t kNamed = 10;
  std::string text =
      QCoreApplication::translate("Batch", "The passwords of these files were not remembered: %1.")
          .arg(QString::fromStdString(storeError_))
          .toStdString() +
      "\n";
  for (std::size_t i = 0; i < notRemembered_.size() && i < kNamed; ++i) {
    text += "\n" + notRemembered_[i];
  }
  if (notRemembered_.size() > kNamed) {
    const int more = static_cast<int>(notRemembered_.size() - kNamed);
    text +=
        "\n" + QCoreApplication::translate("Batch", "(and %n more)", nullptr, more).toStdString();
  }
  GetPrompts().ShowMessage(text, MessageButtons::Ok, MessageIcon::Exclamation);
  notRemembered_.clear();
}

void WidgetBatchUi::UpdateOwnerCommands() {
  if (auto* frame = qobject_cast<CMainFrame*>(owner_.data())) frame->UpdateCommandUI();
}
