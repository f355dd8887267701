/*
 * Two dialogs gather the settings of a batch conversion on a shared base; they convert nothing
 * themselves. The base constructor makes the common controls, the derived one puts its own into
 * Fields() and then calls FinishLayout(), which arranges what exists by then. Start leads to
 * accept(), which asks the derived CheckFields() first, then tests the output folder, and only
 * after both copies the file list and closes the dialog. A refusal shows a message, moves the
 * focus to the field at fault and leaves the dialog open.
 */
#include "app/ui/dialogs/batch_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/batch_file_list.h"
#include "app/ui/dialogs/folder_browser.h"
#include "app/ui/dialogs/widget_prompts.h"

namespace {

// QT_TRANSLATE_NOOP only marks the texts for extraction; they are translated where they are used.
// The context there must be "BatchDialogs" as well, or the lookup finds nothing and the English
// text appears.
constexpr const char* kToKrnCaption =
    QT_TRANSLATE_NOOP("BatchDialogs", "Setup to Convert To Krn Format");
constexpr const char* kFromKrnCaption =
    QT_TRANSLATE_NOOP("BatchDialogs", "Batch Convert Files From Krn");
constexpr const char* kBrowseTitle =
    QT_TRANSLATE_NOOP("BatchDialogs", "Choose a Destination Folder for the Converted Images");
constexpr const char* kNeedPassword =
    QT_TRANSLATE_NOOP("BatchDialogs", "You must enter a password for these files");
constexpr const char* kPasswordsDiffer = QT_TRANSLATE_NOOP(
    "BatchDialogs", "The two passwords do not match. Type the same password in both boxes");
constexpr const char* kProtectedSources = QT_TRANSLATE_NOOP(
    "BatchDialogs", "%1 is a KRN or sealed file: such files are converted into sealed files only");
constexpr const char* kNeedOutputFolder =
    QT_TRANSLATE_NOOP("BatchDialogs", "You must enter an output folder for these files");
constexpr const char* kNoSuchFolder =
    QT_TRANSLATE_NOOP("BatchDialogs", "The output folder %1 does not exist");

// Takes the untranslated text. An ampersand in it becomes a shortcut that moves the focus to
// `buddy`, so the letters must not clash within one dialog.
QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QCoreApplication::translate("BatchDialogs", text), parent);
  label->setBuddy(buddy);
  label->setWordWrap(true);
  // Item views do not take their name from a buddy label as other controls do.
  if (buddy->accessibleName().isEmpty()) buddy->setAccessibleName(label->text());
  return label;
}

QLineEdit* MaskedEdit(int id, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(DialogItemName(id));
  // As in every password box of the viewer, what is typed is not shown.
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

QCheckBox* CheckBox(const char* text, int id, QWidget* parent) {
  auto* box = new QCheckBox(QCoreApplication::translate("BatchDialogs", text), parent);
  box->setObjectName(DialogItemName(id));
  return box;
}

}  // namespace

// ---- common part --------------------------------------------------------------

CBatchSetupDialog::CBatchSetupDialog(const QString& caption, bool managerActive, QWidget* parent)
    : QDialog(parent), managerActive_(managerActive), addFolder_(QDir::homePath()) {
  setWindowTitle(caption);

  list_ = new CBatchFileList(this);
  list_->setObjectName(DialogItemName(kFileListId));
  list_->setMinimumSize(360, 260);
  add_ = new QPushButton(
      QCoreApplication::translate("BatchDialogs", "<<   &Add Files to Batch List ..."), this);
  add_->setObjectName(DialogItemName(kAddFilesId));
  remove_ = new QPushButton(
      QCoreApplication::translate("BatchDialogs", ">>   &Remove Selected Files from List"), this);
  remove_->setObjectName(DialogItemName(kRemoveId));
  // Push buttons in a dialog are auto-default, so Enter would press whichever has the focus.
  // Switched off here and on the browse and Cancel buttons, it leaves Enter to Start.
  for (QPushButton* button : {add_, remove_}) button->setAutoDefault(false);
  connect(add_, &QPushButton::clicked, this, &CBatchSetupDialog::AddFiles);
  // Removing needs only the list, so it bypasses the dialog; adding has to ask for paths first.
  connect(remove_, &QPushButton::clicked, list_, &CBatchFileList::RemoveSelected);

  // Has no parent until FinishLayout() adds it to the dialog's layout; derived constructors fill
  // it in between.
  fields_ = new QVBoxLayout;
  outputFolder_ = new QLineEdit(this);
  outputFolder_->setObjectName(DialogItemName(kOutputFolderId));
  browse_ = new QPushButton(QStringLiteral("..."), this);
  browse_->setObjectName(DialogItemName(kBrowseId));
  browse_->setAutoDefault(false);
  // Measured from the font, so the dots still fit when the user's font is large.
  browse_->setFixedWidth(browse_->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  connect(browse_, &QPushButton::clicked, this, &CBatchSetupDialog::BrowseOutputFolder);

  start_ = new QPushButton(QCoreApplication::translate("BatchDialogs", "&Start"), this);
  start_->setObjectName(DialogItemName(1));
  start_->setDefault(true);
  cancel_ = new QPushButton(QCoreApplication::translate("BatchDialogs", "Cancel"), this);
  cancel_->setObjectName(DialogItemName(2));
  cancel_->setAutoDefault(false);
  // accept() is virtual and holds the checks, so a click and Enter take the same path through
  // them.
  connect(start_, &QPushButton::clicked, this, &CBatchSetupDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &CBatchSetupDialog::reject);
}

// To be called once, at the end of a derived constructor. Controls made later would miss the tab
// order, and a second call would find the dialog already has a layout.
void CBatchSetupDialog::FinishLayout() {
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(
      Caption(QT_TRANSLATE_NOOP("BatchDialogs", "F&iles to be Converted"), list_, this));
  listColumn->addWidget(list_, 1);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(outputFolder_, 1);
  folderRow->addWidget(browse_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);

  auto* controls = new QVBoxLayout;
  controls->addWidget(add_);
  controls->addWidget(remove_);
  controls->addSpacing(12);
  controls->addLayout(fields_);
  controls->addSpacing(6);
  controls->addWidget(
      Caption(QT_TRANSLATE_NOOP("BatchDialogs", "Output &Folder"), outputFolder_, this));
  controls->addLayout(folderRow);
  controls->addStretch(1);
  controls->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(listColumn, 1);
  layout->addSpacing(8);
  layout->addLayout(controls);

  // Tab order as the controls read: the list and its buttons, the fields,
  // the folder, then Start and Cancel.
  QList<QWidget*> order{list_, add_, remove_};
  // Children come in the order they were created, so the derived constructor decides the tab order
  // of its fields, whatever their place in the layout: for the dialog into KRN that is password,
  // confirmation, manager box, sealed box. Labels drop out because they take no focus, and the
  // direct-children option keeps out the inner parts of compound controls.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w->focusPolicy() == Qt::NoFocus || order.contains(w)) continue;
    if (w == outputFolder_ || w == browse_ || w == start_ || w == cancel_) continue;
    order << w;
  }
  order << outputFolder_ << browse_ << start_ << cancel_;
  // Each call links one pair, so the chain has to be built from front to back.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  add_->setFocus(Qt::OtherFocusReason);
}

QString CBatchSetupDialog::OutputFolder() const { return outputFolder_->text(); }

void CBatchSetupDialog::SetOutputFolder(const QString& folder) { outputFolder_->setText(folder); }

void CBatchSetupDialog::AddFiles() {
  // AddFilesRequest() is virtual: the derived dialog decides which files are offered. An empty
  // answer changes neither the list nor the folder.
  const QStringList chosen = AskOpenImagePaths(this, AddFilesRequest(addFolder_));
  if (chosen.isEmpty()) return;
  list_->AddFiles(chosen);
  // The next request starts in the folder of the last file chosen; the first one starts in the
  // home folder.
  addFolder_ = QFileInfo(chosen.back()).absolutePath();
}

void CBatchSetupDialog::BrowseOutputFolder() {
  QString folder = OutputFolder();
  // The variable goes in with the text now in the field and brings the choice back; the field
  // changes only when the call returns true.
  if (BrowseForFolder(QCoreApplication::translate("BatchDialogs", kBrowseTitle), folder, this,
                      folder)) {
    SetOutputFolder(folder);
  }
}

// For fixed texts; the other overload takes text already translated and filled in, such as one
// naming a file.
void CBatchSetupDialog::Refuse(const char* text, QWidget* field) {
  Refuse(QCoreApplication::translate("BatchDialogs", text), field);
}

void CBatchSetupDialog::Refuse(const QString& text, QWidget* field) {
  ShowAppMessageBox(this, text, MessageButtons::Ok, MessageIcon::None);
  // Done after the message box has closed, since the box holds the focus while it is open.
  // Selecting the text lets the user type over it at once; a check box just gets the focus.
  field->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

// Returning without QDialog::accept() is what keeps the dialog open. One problem is reported per
// attempt, fields before folder.
void CBatchSetupDialog::accept() {
  if (!CheckFields()) return;
  // Tested apart from the next check, which an empty path would fail as well, with a message
  // naming no folder.
  if (OutputFolder().isEmpty()) {
    Refuse(kNeedOutputFolder, outputFolder_);
    return;
  }
  // Said once here rather than in an error box for every file.
  if (!QFileInfo(OutputFolder()).isDir()) {
    Refuse(QCoreApplication::translate("BatchDialogs", kNoSuchFolder).arg(OutputFolder()),
           outputFolder_);
    return;
  }
  // Copied before the base call, so the list is in place when exec() returns. After a cancel it
  // keeps its earlier content. An empty list is not refused here.
  files_ = list_->Entries();
  QDialog::accept();
}

// ---- into KRN ------------------------------------------------------------------

CBatchToKrnDialog::CBatchToKrnDialog(bool managerActive, QWidget* parent)
    : CBatchSetupDialog(QCoreApplication::translate("BatchDialogs", kToKrnCaption), managerActive,
                        parent) {
  setObjectName(QStringLiteral("batchToKrnDialog"));
  password_ = MaskedEdit(kPasswordId, this);
  confirm_ = MaskedEdit(kConfirmPasswordId, this);
  addToManager_ = CheckBox(QT_TRANSLATE_NOOP("BatchDialogs", "Add to Active Password &Manager"),
                           kManagerId, this);
  Fields()->addWidget(Caption(QT_TRANSLATE_NOOP("BatchDialogs", "&Password for all Files in Batch"),
                              password_, this));
  Fields()->addWidget(password_);
  Fields()->addWidget(
      Caption(QT_TRANSLATE_NOOP("BatchDialogs", "C&onfirm Password"), confirm_, this));
  Fields()->addWidget(confirm_);
  Fields()->addWidget(addToManager_);
  sealed_ = CheckBox(QT_TRANSLATE_NOOP("BatchDialogs", "Write &sealed files (.krs) instead"),
                     kSealedTargetsId, this);
  sealed_->setToolTip(QCoreApplication::translate(
      "BatchDialogs",
      "Seal each file as it is (KRN files as a lossless PNG of their pixels), with a key that "
      "resists guessing; KRN and sealed files may then be added too"));
  Fields()->addWidget(sealed_);
  // Comes after the last field, because it fixes the tab order from the controls that exist now.
  FinishLayout();
  // Without an active manager the box is greyed out and, as check boxes start unticked,
  // AddToManager() stays false unless code ticks it.
  EnableDlgItem(this, kManagerId, ManagerActive());
}

bool CBatchToKrnDialog::SealedTargets() const { return sealed_->isChecked(); }

QString CBatchToKrnDialog::Password() const { return password_->text(); }

// Fills both boxes, as CheckFields() compares them and would refuse a password set in one alone.
void CBatchToKrnDialog::SetPassword(const QString& password) {
  password_->setText(password);
  confirm_->setText(password);
}

bool CBatchToKrnDialog::AddToManager() const { return addToManager_->isChecked(); }

FileDialogRequest CBatchToKrnDialog::AddFilesRequest(const QString& folder) const {
  // Read anew at each click on Add. Files added while the box was ticked stay in the list when it
  // is unticked, which is why CheckFields() looks at their types again.
  return SealedTargets() ? AddBatchSealedSourcesRequest(folder) : AddBatchSourcesRequest(folder);
}

bool CBatchToKrnDialog::CheckFields() {
  // Has to come before the comparison: two empty boxes are equal and would pass it.
  if (password_->text().isEmpty()) {
    Refuse(kNeedPassword, password_);
    return false;
  }
  // Every file of the batch is locked with this password: a typing slip
  // nobody can see would lock them all away.
  if (confirm_->text() != password_->text()) {
    Refuse(kPasswordsDiffer, confirm_);
    return false;
  }
  // The first protected file ends the check and is named in the message. The focus goes to the
  // sealed box because ticking it is one way on; removing the file from the list is the other.
  // With sealed targets any type in the list passes.
  if (!SealedTargets()) {
    for (const QString& file : FileList()->Entries()) {
      if (IsProtectedImageType(ImageTypeOfFile(file.toStdString()))) {
        Refuse(QCoreApplication::translate("BatchDialogs", kProtectedSources).arg(file), sealed_);
        return false;
      }
    }
  }
  return true;
}

// ---- out of KRN ----------------------------------------------------------------

CBatchFromKrnDialog::CBatchFromKrnDialog(bool managerActive, QWidget* parent)
    : CBatchSetupDialog(QCoreApplication::translate("BatchDialogs", kFromKrnCaption), managerActive,
                        parent) {
  setObjectName(QStringLiteral("batchFromKrnDialog"));
  useManager_ =
      CheckBox(QT_TRANSLATE_NOOP("BatchDialogs", "Use Active Password &Manager"), kManagerId, this);
  password_ = MaskedEdit(kPasswordId, this);
  format_ = new QComboBox(this);
  format_->setObjectName(DialogItemName(kOutputFormatId));
  for (ImageTypeCode type : BatchOutputTypes()) {
    // The result is used without a null test, so each type BatchOutputTypes() returns must be
    // known to FindImageType(). The name is passed with its length and need not end in a null
    // character.
    const ImageTypeInfo* info = FindImageType(type);
    format_->addItem(QString::fromLatin1(info->name.data(), static_cast<int>(info->name.size())),
                     static_cast<int>(type));
  }
  format_->setCurrentIndex(0);
  prompt_ = CheckBox(QT_TRANSLATE_NOOP("BatchDialogs", "Pr&ompt for Passwords"),
                     kPromptForPasswordsId, this);
  prompt_->setToolTip(
      QCoreApplication::translate("BatchDialogs",
                                  "Ask for the password of a file whose password does not fit; "
                                  "when off, such a file is reported like any file that cannot be "
                                  "read"));
  prompt_->setChecked(true);

  Fields()->addWidget(useManager_);
  Fields()->addWidget(Caption(
      QT_TRANSLATE_NOOP(
          "BatchDialogs",
          "Second-chance &Password to Use for Files not Found in the Active Password Manager"),
      password_, this));
  Fields()->addWidget(password_);
  Fields()->addWidget(Caption(QT_TRANSLATE_NOOP("BatchDialogs", "Output Forma&t"), format_, this));
  Fields()->addWidget(format_);
  Fields()->addWidget(prompt_);
  FinishLayout();
  // Greyed out without an active manager, so UseManager() stays false unless code ticks the box.
  EnableDlgItem(this, kManagerId, ManagerActive());
}

bool CBatchFromKrnDialog::UseManager() const { return useManager_->isChecked(); }

QString CBatchFromKrnDialog::SecondChancePassword() const { return password_->text(); }

void CBatchFromKrnDialog::SetSecondChancePassword(const QString& password) {
  password_->setText(password);
}

bool CBatchFromKrnDialog::PromptForPasswords() const { return prompt_->isChecked(); }

FileDialogRequest CBatchFromKrnDialog::AddFilesRequest(const QString& folder) const {
  return AddBatchKrnRequest(folder);
}

// Refuses nothing, so an empty second-chance password is accepted. It is used to settle the output
// type: the chosen name is read as a file extension, an entry "PNG" as ".PNG", so each name in the
// list must also be a known extension. The type is worked out on each press of Start, even if the
// folder is then refused; a format picked later counts only from the next press.
bool CBatchFromKrnDialog::CheckFields() {
  outputType_ = ImageTypeFromExtension((QLatin1Char('.') + format_->currentText()).toStdString());
  return true;
}
