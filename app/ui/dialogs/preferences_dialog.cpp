#include "app/ui/dialogs/preferences_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/controls/colour_picker.h"
#include "app/ui/dialogs/folder_browser.h"
#include "protect/krn_format.h"

CPreferencesDialog::CPreferencesDialog(const QString& author, COLORREF colour, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("preferencesDialog"));
  setWindowTitle(QCoreApplication::translate("PreferencesDialog", "General Preferences"));

  author_ = new QLineEdit(author, this);
  author_->setObjectName(DialogItemName(kAuthorId));
  // KRN files keep no more of the name than this.
  author_->setMaxLength(static_cast<int>(krn::kMaxTextLength));
  author_->setMinimumWidth(220);
  auto* authorLabel =
      new QLabel(QCoreApplication::translate("PreferencesDialog", "KRN image &author name"), this);
  authorLabel->setBuddy(author_);

  colour_ = new CColourPicker(this);
  colour_->setObjectName(DialogItemName(kColourId));
  colour_->SetColour(colour);
  // Enter on the focused colour button presses OK, as in the rest of the
  // dialog; Space opens the palette.
  colour_->setAutoDefault(false);
  auto* colourLabel =
      new QLabel(QCoreApplication::translate("PreferencesDialog", "&Background color"), this);
  colourLabel->setBuddy(colour_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* fields = new QGridLayout;
  fields->addWidget(authorLabel, 0, 0);
  fields->addWidget(author_, 0, 1);
  fields->addWidget(colourLabel, 1, 0);
  fields->addWidget(colour_, 1, 1, Qt::AlignLeft);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addStretch(1);
  layout->addWidget(buttons);
}

QString CPreferencesDialog::Author() const { return author_->text(); }

COLORREF CPreferencesDialog::Colour() const { return colour_->GetColour(); }
