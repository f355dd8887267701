#include "app/ui/dialogs/overwrite_dialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/folder_browser.h"
#include "app/ui/dialogs/widget_prompts.h"

namespace {

constexpr const char* kCaption = QT_TRANSLATE_NOOP("OverwriteDialog", "Overwrite Confirmation");
constexpr const char* kExplanation = QT_TRANSLATE_NOOP(
    "OverwriteDialog",
    "A file with this name already exists. &Enter a new name or press Overwrite to overwrite this "
    "file.");

}  // namespace

COverwriteDialog::COverwriteDialog(const QString& fileName, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("overwriteDialog"));
  setWindowTitle(QCoreApplication::translate("OverwriteDialog", kCaption));
  // No close box: the answers are the ways out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  fileName_ = new QLabel(fileName, this);
  fileName_->setObjectName(DialogItemName(kFileNameId));
  fileName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileName_->setWordWrap(true);
  auto* explanation =
      new QLabel(QCoreApplication::translate("OverwriteDialog", kExplanation), this);
  explanation->setWordWrap(true);
  newName_ = new QLineEdit(fileName, this);
  newName_->setObjectName(DialogItemName(kNewNameId));
  newName_->setMinimumWidth(420);
  explanation->setBuddy(newName_);

  auto* buttons = new QGridLayout;
  struct Answer {
    const char* text;
    int id;
    OverwriteAnswer answer;
    int row, column;
  };
  for (const Answer& a : {Answer{QT_TRANSLATE_NOOP("OverwriteDialog", "Use &New Name"),
                                 kUseNewNameId, OverwriteAnswer::UseNewName, 0, 0},
                          Answer{QT_TRANSLATE_NOOP("OverwriteDialog", "&Overwrite"), kOverwriteId,
                                 OverwriteAnswer::Overwrite, 0, 1},
                          Answer{QT_TRANSLATE_NOOP("OverwriteDialog", "S&kip This File"),
                                 kSkipThisFileId, OverwriteAnswer::SkipThisFile, 0, 2},
                          Answer{QT_TRANSLATE_NOOP("OverwriteDialog", "Overwrite &All"),
                                 kOverwriteAllId, OverwriteAnswer::OverwriteAll, 1, 0},
                          Answer{QT_TRANSLATE_NOOP("OverwriteDialog", "&Skip All"), kSkipAllId,
                                 OverwriteAnswer::SkipAll, 1, 1},
                          Answer{QT_TRANSLATE_NOOP("OverwriteDialog", "A&bort"), kAbortId,
                                 OverwriteAnswer::Abort, 1, 2}}) {
    buttons->addWidget(AddAnswer(a.text, a.id, a.answer), a.row, a.column);
  }
  QPushButton* useNewName = Button(OverwriteAnswer::UseNewName);
  useNewName->setDefault(true);
  // There is no file without a name to write.
  connect(newName_, &QLineEdit::textChanged, useNewName,
          [useNewName](const QString& text) { useNewName->setEnabled(!text.trimmed().isEmpty()); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileName_);
  layout->addWidget(explanation);
  layout->addWidget(newName_);
  layout->addLayout(buttons);
  newName_->setFocus(Qt::OtherFocusReason);
  newName_->selectAll();
}

QPushButton* COverwriteDialog::AddAnswer(const char* text, int id, OverwriteAnswer answer) {
  auto* button = new QPushButton(QCoreApplication::translate("OverwriteDialog", text), this);
  button->setObjectName(DialogItemName(id));
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this, answer] {
    if (answer == OverwriteAnswer::Abort) {
      reject();
      return;
    }
    result_ = answer;
    accept();
  });
  return button;
}

QPushButton* COverwriteDialog::Button(OverwriteAnswer answer) const {
  int id = kAbortId;
  switch (answer) {
    case OverwriteAnswer::SkipThisFile: id = kSkipThisFileId; break;
    case OverwriteAnswer::Abort: id = kAbortId; break;
    case OverwriteAnswer::Overwrite: id = kOverwriteId; break;
    case OverwriteAnswer::UseNewName: id = kUseNewNameId; break;
    case OverwriteAnswer::OverwriteAll: id = kOverwriteAllId; break;
    case OverwriteAnswer::SkipAll: id = kSkipAllId; break;
  }
  return findChild<QPushButton*>(DialogItemName(id));
}

QString COverwriteDialog::NewName() const {
  // A bare name goes beside the file it replaces, not into the working folder.
  const QString name = newName_->text();
  if (QFileInfo(name).isAbsolute()) return name;
  return QFileInfo(fileName_->text()).absolutePath() + QLatin1Char('/') + name;
}

void COverwriteDialog::reject() {
  result_ = OverwriteAnswer::Abort;
  QDialog::reject();
}

OverwriteAnswer AskOverwriteConfirmation(QWidget* parent, const std::string& existing,
                                         std::string& newName) {
  COverwriteDialog dialog(QString::fromStdString(existing),
                          parent != nullptr ? parent : DefaultDialogParent());
  ExecModalDialog(dialog);
  const OverwriteAnswer answer = dialog.Result();
  if (answer == OverwriteAnswer::UseNewName) newName = dialog.NewName().toStdString();
  return answer;
}
