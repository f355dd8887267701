#include "app/ui/widget_batch_ui.h"

#include <QApplication>
#include <QCloseEvent>

#include "app/core/cancel_protocol.h"
#include "app/ui/busy_dialog.h"
#include "app/ui/main_frame.h"
#include "app/ui/shell_services.h"

WidgetBatchUi::WidgetBatchUi(ShellServices& services, QWidget* owner)
    : m_services(services), m_owner(owner) {}

WidgetBatchUi::~WidgetBatchUi() {
  CloseBusy();
  SetWaitCursor(false);
}

Prompts& WidgetBatchUi::GetPrompts() { return m_services.GetPrompts(); }

void WidgetBatchUi::CreateBusy() {
  m_busy = std::make_unique<CBusyDialog>(m_owner);
  m_busy->Create();
  if (m_owner != nullptr) m_owner->installEventFilter(this);
  // The batch has started: its commands go grey now, not at the next idle,
  // which does not come while the batch runs.
  UpdateOwnerCommands();
}

void WidgetBatchUi::ShowBusy() {
  if (m_busy == nullptr) return;
  m_busy->show();
  m_busy->raise();
}

void WidgetBatchUi::HideBusy() {
  if (m_busy != nullptr) m_busy->hide();
}

void WidgetBatchUi::CloseBusy() {
  if (m_busy == nullptr) return;
  if (m_owner != nullptr) m_owner->removeEventFilter(this);
  m_busy.reset();
}

void WidgetBatchUi::SetActionText(const std::string& text) {
  if (m_busy != nullptr) m_busy->SetActionText(QString::fromStdString(text));
}

void WidgetBatchUi::SetFileText(const std::string& text) {
  if (m_busy != nullptr) m_busy->SetFileText(QString::fromStdString(text));
}

void WidgetBatchUi::SetRange(int upper) {
  if (m_busy != nullptr) m_busy->SetRange(upper);
}

void WidgetBatchUi::Step() {
  if (m_busy != nullptr) m_busy->Step();
}

void WidgetBatchUi::SetStatusText(const std::string& text) {
  m_services.SetStatusText(QString::fromStdString(text));
}

void WidgetBatchUi::SetWaitCursor(bool shown) {
  if (shown == m_waitCursor) return;
  m_waitCursor = shown;
  if (shown) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool WidgetBatchUi::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_owner && event->type() == QEvent::Close) {
    // Taking the window down under the running loop would pull the document
    // from under it: the batch stops at its next check, then the window
    // closes.
    event->ignore();
    m_closeRequested = true;
    RequestCancel();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void WidgetBatchUi::FileFinished(const BatchFileResult& result) {
  if (result.managerError.empty()) return;
  if (m_notRemembered.empty()) m_storeError = result.managerError;
  m_notRemembered.push_back(result.target);
}

void WidgetBatchUi::BatchEnded() {
  UpdateOwnerCommands();
  if (m_notRemembered.empty()) return;
  // These files open only with their password after the next login: say so
  // once, not once per file.
  constexpr std::size_t kNamed = 10;
  std::string text = "The passwords of these files were not remembered: " + m_storeError + ".\n";
  for (std::size_t i = 0; i < m_notRemembered.size() && i < kNamed; ++i) {
    text += "\n" + m_notRemembered[i];
  }
  if (m_notRemembered.size() > kNamed) {
    text += "\n(and " + std::to_string(m_notRemembered.size() - kNamed) + " more)";
  }
  GetPrompts().ShowMessage(text, MessageButtons::Ok, MessageIcon::Exclamation);
  m_notRemembered.clear();
}

void WidgetBatchUi::UpdateOwnerCommands() {
  if (auto* frame = qobject_cast<CMainFrame*>(m_owner.data())) frame->UpdateCommandUI();
}
