/*
 * Builds the two setup dialogs for batch conversion on a shared base that owns the file list, the
 * output folder and the buttons. A derived constructor creates its own fields after the base's
 * widgets exist, and then calls FinishLayout to arrange everything and set the tab order. Start
 * leads to the shared accept, which asks the derived dialog to check its fields, then checks the
 * folder and finally copies the list for the caller to use.
 */
#include "app/ui/batch_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/batch_file_list.h"
#include "app/ui/folder_browser.h"
#include "app/ui/widget_prompts.h"

namespace {

constexpr const char* kToKrnCaption = "Setup to Convert To Krn Format";
constexpr const char* kFromKrnCaption = "Batch Convert Files From Krn";
constexpr const char* kBrowseTitle = "Choose a Destination Folder for the Converted Images";
constexpr const char* kNeedPassword = "You must enter a password for these files";
constexpr const char* kPasswordsDiffer =
    "The two passwords do not match. Type the same password in both boxes";
constexpr const char* kNeedOutputFolder = "You must enter an output folder for these files";

// The buddy ties the label to its control, so that a mnemonic in the text would move the focus
// there. The parent owns the label.
QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setBuddy(buddy);
  label->setWordWrap(true);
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
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(DialogItemName(id));
  return box;
}

}  // namespace

// ---- common part --------------------------------------------------------------

CBatchSetupDialog::CBatchSetupDialog(const QString& caption, bool managerActive, QWidget* parent)
    : QDialog(parent), m_managerActive(managerActive), m_addFolder(QDir::homePath()) {
  setWindowTitle(caption);

  m_list = new CBatchFileList(this);
  m_list->setObjectName(DialogItemName(kFileListId));
  m_list->setMinimumSize(360, 260);
  m_add = new QPushButton(QStringLiteral("<<   Add Files to Batch List ..."), this);
  m_add->setObjectName(DialogItemName(kAddFilesId));
  m_remove = new QPushButton(QStringLiteral(">>   Remove Selected Files from List"), this);
  m_remove->setObjectName(DialogItemName(kRemoveId));
  // Qt makes buttons in a dialog auto-default, which lets a focused one take the Enter key.
  // Turning that off leaves Enter to Start, even while Add has the focus as the dialog opens.
  for (QPushButton* button : {m_add, m_remove}) button->setAutoDefault(false);
  connect(m_add, &QPushButton::clicked, this, &CBatchSetupDialog::AddFiles);
  connect(m_remove, &QPushButton::clicked, m_list, &CBatchFileList::RemoveSelected);

  // Has no parent yet; FinishLayout puts it into the controls column, which then owns it.
  m_fields = new QVBoxLayout;
  m_outputFolder = new QLineEdit(this);
  m_outputFolder->setObjectName(DialogItemName(kOutputFolderId));
  m_browse = new QPushButton(QStringLiteral("..."), this);
  m_browse->setObjectName(DialogItemName(kBrowseId));
  m_browse->setAutoDefault(false);
  // The button is as wide as its three dots in the current font plus 24 pixels, so dots 12 pixels
  // wide give a button of 36.
  m_browse->setFixedWidth(m_browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  connect(m_browse, &QPushButton::clicked, this, &CBatchSetupDialog::BrowseOutputFolder);

  m_start = new QPushButton(QStringLiteral("Start"), this);
  m_start->setObjectName(DialogItemName(1));
  m_start->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(DialogItemName(2));
  m_cancel->setAutoDefault(false);
  // Connected to the checking accept of this class, so pressing Start closes the dialog only when
  // nothing was refused.
  connect(m_start, &QPushButton::clicked, this, &CBatchSetupDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CBatchSetupDialog::reject);
}

// Has to be called once, at the end of a derived constructor: the tab order is gathered from the
// widgets that exist by then, and one made later would be missing from it.
void CBatchSetupDialog::FinishLayout() {
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(Caption("Files to be Converted", m_list, this));
  // The stretch here and on the list's column gives the extra space of an enlarged dialog to the
  // list.
  listColumn->addWidget(m_list, 1);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(m_outputFolder, 1);
  folderRow->addWidget(m_browse);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_start);
  buttons->addWidget(m_cancel);

  auto* controls = new QVBoxLayout;
  controls->addWidget(m_add);
  controls->addWidget(m_remove);
  controls->addSpacing(12);
  controls->addLayout(m_fields);
  controls->addSpacing(6);
  controls->addWidget(Caption("Output Folder", m_outputFolder, this));
  controls->addLayout(folderRow);
  controls->addStretch(1);
  controls->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(listColumn, 1);
  layout->addSpacing(8);
  layout->addLayout(controls);

  // Tab order as the controls read: the list and its buttons, the fields,
  // the folder, then Start and Cancel.
  QList<QWidget*> order{m_list, m_add, m_remove};
  // Direct children come in the order they were made, so the order of creation in the derived
  // constructor decides the tab order of its fields. Restricting the search to direct children
  // keeps the inner parts of a compound widget, such as a combo box, out of the chain.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // Labels take no focus and drop out here, as do the list and its two buttons, which already
    // lead the order.
    if (w->focusPolicy() == Qt::NoFocus || order.contains(w)) continue;
    // Held back so that they can follow the derived dialog's fields, although they were created
    // before them.
    if (w == m_outputFolder || w == m_browse || w == m_start || w == m_cancel) continue;
    order << w;
  }
  order << m_outputFolder << m_browse << m_start << m_cancel;
  // Links neighbours front to back, first to second and then second to third; each call builds on
  // the one before, so the sequence matters.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  m_add->setFocus(Qt::OtherFocusReason);
}

QString CBatchSetupDialog::OutputFolder() const { return m_outputFolder->text(); }

void CBatchSetupDialog::SetOutputFolder(const QString& folder) { m_outputFolder->setText(folder); }

// The derived dialog supplies the request, and with it the kinds of file on offer. An empty answer
// leaves both the list and the remembered folder untouched.
void CBatchSetupDialog::AddFiles() {
  const QStringList chosen = AskOpenImagePaths(this, AddFilesRequest(m_addFolder));
  if (chosen.isEmpty()) return;
  m_list->AddFiles(chosen);
  // The next request starts where the last file was found: choosing "/home/u/pics/a.png" makes it
  // "/home/u/pics". Until then it is the home folder.
  m_addFolder = QFileInfo(chosen.back()).absolutePath();
}

void CBatchSetupDialog::BrowseOutputFolder() {
  // Works on a local copy, so the text in the box changes only when the browser reports success.
  QString folder = OutputFolder();
  if (BrowseForFolder(QString::fromLatin1(kBrowseTitle), folder, this, folder)) {
    SetOutputFolder(folder);
  }
}

// Tells the user what is missing and then puts the focus on the field to correct. In a line edit
// the old text is selected as well, so typing replaces it; another kind of widget just gets the
// focus.
void CBatchSetupDialog::Refuse(const char* text, QWidget* field) {
  ShowAppMessageBox(this, QString::fromLatin1(text), MessageButtons::Ok, MessageIcon::None);
  field->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

// A refusal returns before QDialog::accept, which keeps the dialog open with everything typed
// still in place. The derived fields are checked first, so with a password and the folder both
// missing, only the password is reported.
void CBatchSetupDialog::accept() {
  if (!CheckFields()) return;
  if (OutputFolder().isEmpty()) {
    Refuse(kNeedOutputFolder, m_outputFolder);
    return;
  }
  // Taken only after all checks have passed, so m_files holds the list as it stood when Start
  // succeeded.
  m_files = m_list->Entries();
  QDialog::accept();
}

// ---- into KRN ------------------------------------------------------------------

CBatchToKrnDialog::CBatchToKrnDialog(bool managerActive, QWidget* parent)
    : CBatchSetupDialog(QString::fromLatin1(kToKrnCaption), managerActive, parent) {
  setObjectName(QStringLiteral("batchToKrnDialog"));
  // These three are created in the order in which Tab should visit them, since FinishLayout
  // follows the order of creation.
  m_password = MaskedEdit(kPasswordId, this);
  m_confirm = MaskedEdit(kConfirmPasswordId, this);
  m_addToManager = CheckBox("Add to Active Password Manager", kManagerId, this);
  Fields()->addWidget(Caption("Password for all Files in Batch", m_password, this));
  Fields()->addWidget(m_password);
  Fields()->addWidget(Caption("Confirm Password", m_confirm, this));
  Fields()->addWidget(m_confirm);
  Fields()->addWidget(m_addToManager);
  FinishLayout();
  // Without an active manager the box is greyed. It starts unticked, so AddToManager then stays
  // false.
  EnableDlgItem(this, kManagerId, ManagerActive());
}

QString CBatchToKrnDialog::Password() const { return m_password->text(); }

// Fills both boxes, because a password set in only one of them would be refused as a mismatch by
// CheckFields.
void CBatchToKrnDialog::SetPassword(const QString& password) {
  m_password->setText(password);
  m_confirm->setText(password);
}

bool CBatchToKrnDialog::AddToManager() const { return m_addToManager->isChecked(); }

FileDialogRequest CBatchToKrnDialog::AddFilesRequest(const QString& folder) const {
  return AddBatchSourcesRequest(folder);
}

bool CBatchToKrnDialog::CheckFields() {
  // Comes before the comparison, since two empty boxes would match each other and pass.
  if (m_password->text().isEmpty()) {
    Refuse(kNeedPassword, m_password);
    return false;
  }
  // Every file of the batch is locked with this password: a typing slip
  // nobody can see would lock them all away.
  if (m_confirm->text() != m_password->text()) {
    Refuse(kPasswordsDiffer, m_confirm);
    return false;
  }
  return true;
}

// ---- out of KRN ----------------------------------------------------------------

CBatchFromKrnDialog::CBatchFromKrnDialog(bool managerActive, QWidget* parent)
    : CBatchSetupDialog(QString::fromLatin1(kFromKrnCaption), managerActive, parent) {
  setObjectName(QStringLiteral("batchFromKrnDialog"));
  m_useManager = CheckBox("Use Active Password Manager", kManagerId, this);
  m_password = MaskedEdit(kPasswordId, this);
  m_format = new QComboBox(this);
  m_format->setObjectName(DialogItemName(kOutputFormatId));
  for (ImageTypeCode type : BatchOutputTypes()) {
    const ImageTypeInfo* info = FindImageType(type);
    // The name is given with its length, so it need not end in a null character.
    m_format->addItem(QString::fromLatin1(info->name.data(), static_cast<int>(info->name.size())),
                      static_cast<int>(type));
  }
  m_format->setCurrentIndex(0);
  m_prompt = CheckBox("Prompt for Passwords", kPromptForPasswordsId, this);
  m_prompt->setToolTip(
      QStringLiteral("Ask for the password of a file whose password does not fit; when off, such "
                     "a file is reported like any file that cannot be read"));
  m_prompt->setChecked(true);

  Fields()->addWidget(m_useManager);
  Fields()->addWidget(
      Caption("Second-chance Password to Use for Files not Found in the Active Password Manager",
              m_password, this));
  Fields()->addWidget(m_password);
  Fields()->addWidget(Caption("Output Format", m_format, this));
  Fields()->addWidget(m_format);
  Fields()->addWidget(m_prompt);
  FinishLayout();
  // As in the other dialog, the box can be ticked only while a manager is active; the
  // second-chance password stays available either way.
  EnableDlgItem(this, kManagerId, ManagerActive());
}

bool CBatchFromKrnDialog::UseManager() const { return m_useManager->isChecked(); }

QString CBatchFromKrnDialog::SecondChancePassword() const { return m_password->text(); }

void CBatchFromKrnDialog::SetSecondChancePassword(const QString& password) {
  m_password->setText(password);
}

bool CBatchFromKrnDialog::PromptForPasswords() const { return m_prompt->isChecked(); }

FileDialogRequest CBatchFromKrnDialog::AddFilesRequest(const QString& folder) const {
  return AddBatchKrnRequest(folder);
}

// Never refuses: the password may stay empty here. It is called from accept, so the output type is
// settled at the moment Start is pressed.
bool CBatchFromKrnDialog::CheckFields() {
  // The visible name doubles as an extension: an entry "BMP" is looked up as ".BMP". Names in the
  // list therefore have to be ones that ImageTypeFromExtension knows.
  m_outputType = ImageTypeFromExtension((QLatin1Char('.') + m_format->currentText()).toStdString());
  return true;
}
