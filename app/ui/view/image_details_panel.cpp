/*
 * Keeps a dock's form of label and value rows in step with the document's picture. Document
 * signals end in one queued rebuild, while showing the panel rebuilds at once. Each rebuild
 * discards the old rows and asks DescribeImage for new ones, so the form's labels are the only
 * copy of the texts, and Lines reads them back from there.
 */
#include "app/ui/view/image_details_panel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/image/image_details.h"
#include "app/ui/shell/korrin_doc.h"

namespace {

QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  // A file's texts are shown as they are, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

}  // namespace

ImageDetailsPanel::ImageDetailsPanel(CKorrinDoc& doc, QWidget* parent)
    : QDockWidget(QCoreApplication::translate("ImageDetails", "Image Information"), parent),
      doc_(doc) {
  setObjectName(QStringLiteral("imageDetailsPanel"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  // Made without a parent: addLayout below hands it to the column, and so to the content widget.
  form_ = new QFormLayout;
  form_->setLabelAlignment(Qt::AlignLeft);
  form_->setRowWrapPolicy(QFormLayout::DontWrapRows);
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  column->addLayout(form_);
  empty_ = PlainLabel(QCoreApplication::translate("ImageDetails", "No image"), content);
  empty_->setEnabled(false);
  column->addWidget(empty_);
  column->addStretch(1);
  // The content has its layout by now, which QScrollArea needs before it takes the widget.
  scroll->setWidget(content);
  setWidget(scroll);
  // Wide enough for a date and a camera's name at any font.
  const QFontMetrics metrics(font());
  setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('x')) * 44);

  connect(&doc_, &CKorrinDoc::viewsUpdated, this, &ImageDetailsPanel::ScheduleRefresh);
  connect(&doc_, &CKorrinDoc::titleChanged, this, &ImageDetailsPanel::ScheduleRefresh);
  connect(&doc_, &CKorrinDoc::imageOpened, this, &ImageDetailsPanel::ScheduleRefresh);
  connect(&doc_, &CKorrinDoc::fileRemoved, this, &ImageDetailsPanel::ScheduleRefresh);
}

QList<QPair<QString, QString>> ImageDetailsPanel::Lines() const {
  QList<QPair<QString, QString>> lines;
  for (int row = 0; row < form_->rowCount(); ++row) {
    auto* label = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget());
    auto* value = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::FieldRole)->widget());
    if (label != nullptr && value != nullptr) lines.append({label->text(), value->text()});
  }
  return lines;
}

// Makes up for the changes ScheduleRefresh dropped while the panel was hidden.
void ImageDetailsPanel::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  Refresh();
}

void ImageDetailsPanel::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  // The base class may leave the event ignored, and then the panel stays open. Hiding with hide()
  // sends no close event, so it emits nothing.
  if (event->isAccepted()) emit closedByUser();
}

void ImageDetailsPanel::ScheduleRefresh() {
  // A hidden panel reads nothing; it reads when it shows.
  if (refreshPending_ || isHidden()) return;
  refreshPending_ = true;
  // With the panel as context, the call is dropped if the panel is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the read, so a change signalled during Refresh can queue another.
    refreshPending_ = false;
    Refresh();
  });
}

// removeRow deletes the row's labels too, so no pointer to one may be kept across a refresh.
void ImageDetailsPanel::Refresh() {
  while (form_->rowCount() > 0) form_->removeRow(0);
  const std::vector<ImageDetail> details =
      DescribeImage(doc_.GetImage(), doc_.GetPathName().toStdString());
  for (const ImageDetail& detail : details) {
    // The parent given here is the scroll area; addRow moves both labels to the content widget.
    QLabel* label = PlainLabel(QString::fromStdString(detail.label), widget());
    QLabel* value = PlainLabel(QString::fromStdString(detail.value), widget());
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    form_->addRow(label, value);
  }
  empty_->setVisible(details.empty());
}
