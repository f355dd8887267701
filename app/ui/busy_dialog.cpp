/*
 * Shows the progress of a long operation in a modeless window, with an action, a file name, a bar
 * and a Cancel button. The widgets appear only with Create; texts set earlier are remembered but
 * not displayed by it, and range or step calls before it do nothing. Updates are painted at once
 * while the window is visible, and cancelling posts a request to the owner instead of stopping the
 * work directly.
 */
#include "app/ui/busy_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/cancel_request.h"
#include "app/ui/folder_browser.h"
#include "app/ui/percent_progress_ctrl.h"

namespace {

constexpr const char* kCaption = "Korrin is Busy...";
constexpr int kTextWidth = 420;

}  // namespace

CBusyDialog::CBusyDialog(QWidget* owner) : QDialog(owner), m_owner(owner) {
  setObjectName(QStringLiteral("busyDialog"));
  setWindowTitle(QString::fromLatin1(kCaption));
  setModal(false);
}

bool CBusyDialog::Create() {
  // The label doubles as the mark that the widgets exist, so a second call changes nothing.
  if (m_actionLabel != nullptr) return true;
  m_actionLabel = new QLabel(this);
  m_actionLabel->setObjectName(DialogItemName(kActionTextId));
  m_fileLabel = new QLabel(this);
  m_fileLabel->setObjectName(DialogItemName(kFileTextId));
  // A long path is shortened in its middle so that its file name shows.
  m_fileLabel->setMinimumWidth(kTextWidth);
  // With its width hint ignored, a long path cannot widen the dialog.
  m_fileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_progress = new CPercentProgressCtrl(this);
  m_progress->setObjectName(DialogItemName(kProgressId));
  m_progress->SetShowText(true);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(DialogItemName(2));
  m_cancel->setDefault(true);
  connect(m_cancel, &QPushButton::clicked, this, &CBusyDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_actionLabel);
  layout->addWidget(m_fileLabel);
  layout->addWidget(m_progress);
  layout->addLayout(buttons);
  setMinimumWidth(kTextWidth + 40);
  return true;
}

void CBusyDialog::SetActionText(const QString& text) {
  m_actionText = text;
  if (m_actionLabel == nullptr) return;
  m_actionLabel->setText(text);
  // Paints immediately, as a busy operation may not get back to the event loop soon.
  if (isVisible()) m_actionLabel->repaint();
}

void CBusyDialog::SetFileText(const QString& text) {
  m_fileText = text;
  if (m_fileLabel == nullptr) return;
  ShowFileText();
  if (isVisible()) m_fileLabel->repaint();
}

void CBusyDialog::ShowFileText() {
  m_fileLabel->setToolTip(m_fileText);
  // Always shortened from the full text in m_fileText, so widening the window brings back
  // characters cut earlier.
  m_fileLabel->setText(
      m_fileLabel->fontMetrics().elidedText(m_fileText, Qt::ElideMiddle, m_fileLabel->width()));
}

void CBusyDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A resize can arrive before Create has made the label.
  if (m_fileLabel != nullptr) ShowFileText();
}

// Starts the bar again at zero with steps of one: with an upper end of 12, twelve calls of Step
// fill it.
void CBusyDialog::SetRange(int upper) {
  if (m_progress == nullptr) return;
  m_progress->SetRange(0, upper);
  m_progress->SetStep(1);
  m_progress->SetPos(0);
}

void CBusyDialog::Step() {
  if (m_progress == nullptr) return;
  m_progress->StepIt();
  if (isVisible()) m_progress->repaint();
}

// Reached from the Cancel button as well as from Escape. The owner is told first; the operation
// itself ends only when it acts on that request.
void CBusyDialog::reject() {
  PostCancelOperation(m_owner);
  hide();
  QDialog::reject();
}
