/*
 * Builds and updates a progress window that the running work feeds with texts and steps. Until
 * Create has made the controls, the text setters only store their text and the progress calls do
 * nothing. Changes are repainted directly while the window is visible, so they show without a
 * return to the event loop. Cancelling does not stop the work itself: it posts a request to the
 * owner and hides the window.
 */
#include "app/ui/dialogs/busy_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/controls/percent_progress_ctrl.h"
#include "app/ui/dialogs/cancel_request.h"
#include "app/ui/dialogs/folder_browser.h"

namespace {

constexpr const char* kCaption = QT_TRANSLATE_NOOP("BusyDialog", "Korrin is Busy...");
constexpr int kTextWidth = 420;

}  // namespace

CBusyDialog::CBusyDialog(QWidget* owner) : QDialog(owner), owner_(owner) {
  setObjectName(QStringLiteral("busyDialog"));
  setWindowTitle(QCoreApplication::translate("BusyDialog", kCaption));
  setModal(false);
}

bool CBusyDialog::Create() {
  // A second call keeps the controls that exist.
  if (actionLabel_ != nullptr) return true;
  actionLabel_ = new QLabel(this);
  actionLabel_->setObjectName(DialogItemName(kActionTextId));
  fileLabel_ = new QLabel(this);
  fileLabel_->setObjectName(DialogItemName(kFileTextId));
  // A long path is shortened in its middle so that its file name shows.
  fileLabel_->setMinimumWidth(kTextWidth);
  // With the Ignored policy the width of the text does not count in the layout, so a long path
  // cannot widen the dialog.
  fileLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  progress_ = new CPercentProgressCtrl(this);
  progress_->setObjectName(DialogItemName(kProgressId));
  progress_->SetShowText(true);
  cancel_ = new QPushButton(QCoreApplication::translate("BusyDialog", "Cancel"), this);
  cancel_->setObjectName(DialogItemName(2));
  cancel_->setDefault(true);
  connect(cancel_, &QPushButton::clicked, this, &CBusyDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(actionLabel_);
  layout->addWidget(fileLabel_);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  setMinimumWidth(kTextWidth + 40);
  return true;
}

void CBusyDialog::SetActionText(const QString& text) {
  actionText_ = text;
  if (actionLabel_ == nullptr) return;
  actionLabel_->setText(text);
  if (isVisible()) actionLabel_->repaint();
}

void CBusyDialog::SetFileText(const QString& text) {
  fileText_ = text;
  if (fileLabel_ == nullptr) return;
  ShowFileText();
  if (isVisible()) fileLabel_->repaint();
}

void CBusyDialog::ShowFileText() {
  // The tooltip keeps the full path. Eliding starts from the stored text each time, so a wider
  // window brings back what a narrower one cut.
  fileLabel_->setToolTip(fileText_);
  fileLabel_->setText(
      fileLabel_->fontMetrics().elidedText(fileText_, Qt::ElideMiddle, fileLabel_->width()));
}

void CBusyDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A resize can arrive before Create has made the label.
  if (fileLabel_ != nullptr) ShowFileText();
}

void CBusyDialog::SetRange(int upper) {
  if (progress_ == nullptr) return;
  progress_->SetRange(0, upper);
  progress_->SetStep(1);
  progress_->SetPos(0);
}

void CBusyDialog::Step() {
  if (progress_ == nullptr) return;
  progress_->StepIt();
  if (isVisible()) progress_->repaint();
}

void CBusyDialog::reject() {
  // The request is only queued here; the owner gets it when events are next dispatched.
  PostCancelOperation(owner_);
  hide();
  QDialog::reject();
}
