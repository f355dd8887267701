/*
 * Edits a private copy of the slide-show options. The constructor fills the controls from that
 * copy, and accept() writes them back after the delay has passed its check, so a cancelled or
 * refused dialog leaves the copy as it was given. Several image types may share one switch; both
 * directions use the same filter and the same type name, so each switch has one list entry and is
 * read back from that entry.
 */
#include "app/ui/dialogs/slide_show_options_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/image/image_types.h"
#include "app/ui/controls/format_check_list.h"
#include "app/ui/dialogs/folder_browser.h"
#include "app/ui/dialogs/widget_prompts.h"

namespace {

// True for the first type with its slide-show switch.
bool NamesItsSwitch(const ImageTypeInfo& type) {
  // A type without a switch cannot be turned on or off here, so it gets no entry.
  if (type.slideShowFlag == nullptr) return false;
  for (const ImageTypeInfo& earlier : ImageTypes()) {
    // Compares addresses, so `type` must be an element of ImageTypes() itself; a copy would meet
    // its original first and give false.
    if (&earlier == &type) return true;
    // If types A and B share one switch and C has another, A and C give true, while B meets A
    // first and gives false.
    if (earlier.slideShowFlag == type.slideShowFlag) return false;
  }
  return true;
}

}  // namespace

CSlideShowOptionsDialog::CSlideShowOptionsDialog(const SlideShowOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setObjectName(QStringLiteral("slideShowOptionsDialog"));
  setWindowTitle(QCoreApplication::translate("SlideShowOptionsDialog", "Slide Show Options"));

  formats_ = new CFormatCheckList(this);
  formats_->setObjectName(DialogItemName(kFormatListId));
  // One entry per slide-show switch, named by the first type it shows (KRN
  // for KRN and sealed files); the spare flag has none and keeps its value.
  for (const ImageTypeInfo& type : ImageTypes()) {
    if (!NamesItsSwitch(type)) continue;
    // The length is passed along with the pointer, so the name need not end in a null. This text
    // is also the key by which accept() finds the entry again.
    formats_->AddEntry(QString::fromLatin1(type.name.data(), static_cast<int>(type.name.size())),
                       options_.formats.*type.slideShowFlag != 0);
  }
  // Tall enough for every format, and no taller.
  formats_->setFixedHeight(formats_->sizeHintForRow(0) * formats_->count() +
                           2 * formats_->frameWidth() + 4);
  auto* group = new QGroupBox(
      QCoreApplication::translate("SlideShowOptionsDialog", "Show files with these &formats"),
      this);
  formats_->setAccessibleName(group->title());
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(formats_);

  delay_ = new QLineEdit(QString::number(options_.delaySeconds), this);
  delay_->setObjectName(DialogItemName(kDelayId));
  // Ten characters can still spell a number too large for an int, such as 9999999999; toInt() then
  // reports failure and accept() refuses it.
  delay_->setMaxLength(10);
  delay_->setMaximumWidth(80);
  auto* delayLabel =
      new QLabel(QCoreApplication::translate("SlideShowOptionsDialog", "&Delay (seconds)"), this);
  delayLabel->setBuddy(delay_);

  noErrors_ = new QCheckBox(
      QCoreApplication::translate("SlideShowOptionsDialog", "No &error boxes during slide show"),
      this);
  noErrors_->setObjectName(DialogItemName(kNoErrorsId));
  noErrors_->setChecked(options_.noErrors);
  recurse_ = new QCheckBox(
      QCoreApplication::translate("SlideShowOptionsDialog", "Scan source &sub-folders for images"),
      this);
  recurse_->setObjectName(DialogItemName(kRecurseId));
  recurse_->setChecked(options_.recurse);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setDefault(true);
  // accept() is virtual, so this connection reaches the override below and its check of the delay.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* settings = new QGridLayout;
  settings->addWidget(delayLabel, 0, 0);
  settings->addWidget(delay_, 0, 1, Qt::AlignLeft);
  settings->addWidget(noErrors_, 1, 0, 1, 2);
  settings->addWidget(recurse_, 2, 0, 1, 2);
  // The empty fourth row takes the spare height, which keeps the three settings together at the
  // top.
  settings->setRowStretch(3, 1);

  auto* columns = new QHBoxLayout;
  columns->addWidget(group);
  columns->addLayout(settings, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
}

// The delay is checked before anything is stored, so a refusal changes no option, not even the
// formats.
void CSlideShowOptionsDialog::accept() {
  bool isNumber = false;
  // Spaces around the number are allowed: " 5 " gives 5. An empty text or "2.5" is not an integer,
  // and 0 parses but falls below the minimum.
  const int delay = delay_->text().trimmed().toInt(&isNumber);
  if (!isNumber || delay < kMinDelay || delay > kMaxDelay) {
    ShowAppMessageBox(this,
                      QCoreApplication::translate("SlideShowOptionsDialog",
                                                  "Please enter an integer between %1 and %2.")
                          .arg(kMinDelay)
                          .arg(kMaxDelay),
                      MessageButtons::Ok, MessageIcon::Exclamation);
    // Puts the user back in the field with the text selected, so that typing replaces the refused
    // value.
    delay_->setFocus(Qt::OtherFocusReason);
    delay_->selectAll();
    return;
  }
  for (const ImageTypeInfo& type : ImageTypes()) {
    // Must be the same filter as in the constructor, since a type it passes over has no entry to
    // ask for.
    if (!NamesItsSwitch(type)) continue;
    options_.formats.*type.slideShowFlag = formats_->GetCheck(
        QString::fromLatin1(type.name.data(), static_cast<int>(type.name.size())));
  }
  options_.delaySeconds = delay;
  options_.noErrors = noErrors_->isChecked();
  options_.recurse = recurse_->isChecked();
  // Comes last because it closes the dialog: whoever waits for the result can then read the
  // complete values from Options().
  QDialog::accept();
}
