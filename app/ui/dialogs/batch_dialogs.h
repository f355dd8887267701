// The setup dialogs of the two batch conversions: "Setup to Convert To Krn
// Format" and "Batch Convert Files From Krn". Both hold the list of files to
// convert (added through an open dialog, removed by selection), the output
// folder with its folder chooser, and Start and Cancel; each adds the
// password fields and choices of its direction.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "app/core/image/image_types.h"
#include "app/ui/dialogs/image_file_dialogs.h"

class CBatchFileList;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CBatchSetupDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFileListId = 1010;
  static constexpr int kAddFilesId = 1011;
  static constexpr int kRemoveId = 1012;
  static constexpr int kPasswordId = 1013;
  static constexpr int kManagerId = 1014;
  static constexpr int kOutputFolderId = 1015;
  static constexpr int kBrowseId = 1016;
  static constexpr int kConfirmPasswordId = 1023;
  static constexpr int kOutputFormatId = 1022;
  static constexpr int kPromptForPasswordsId = 1024;
  static constexpr int kSealedTargetsId = 1025;

  // The files, in list order, once Start was pressed.
  [[nodiscard]] const QStringList& Files() const { return files_; }
  [[nodiscard]] QString OutputFolder() const;
  void SetOutputFolder(const QString& folder);

  [[nodiscard]] CBatchFileList* FileList() const { return list_; }
  [[nodiscard]] QLineEdit* OutputFolderEdit() const { return outputFolder_; }
  [[nodiscard]] QPushButton* StartButton() const { return start_; }

  // "Add Files": the open dialog; the chosen files join the list.
  void AddFiles();
  // "...": the folder chooser for the output folder.
  void BrowseOutputFolder();

  // "Start": the checks of the dialog (the output folder must exist), then
  // the files are taken.
  void accept() override;

 protected:
  // `managerActive`: a password manager user is logged in.
  CBatchSetupDialog(const QString& caption, bool managerActive, QWidget* parent);

  // Puts the common controls in place around the fields of the direction,
  // which the subclass has added to `Fields()`.
  void FinishLayout();
  [[nodiscard]] QVBoxLayout* Fields() const { return fields_; }
  [[nodiscard]] bool ManagerActive() const { return managerActive_; }

  // The open dialog of "Add Files", starting in `folder`.
  [[nodiscard]] virtual FileDialogRequest AddFilesRequest(const QString& folder) const = 0;
  // The checks of the direction before the common one of the output folder;
  // false when one refused (it has said why and placed the focus).
  virtual bool CheckFields() = 0;
  // Refuses Start with `text` and puts the focus in `field`.
  void Refuse(const char* text, QWidget* field);
  void Refuse(const QString& text, QWidget* field);

 private:
  bool managerActive_;
  QStringList files_;
  // Where the next "Add Files" starts: the folder of the last file added.
  QString addFolder_;
  CBatchFileList* list_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* remove_ = nullptr;
  QVBoxLayout* fields_ = nullptr;
  QLineEdit* outputFolder_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Setup of the conversion into KRN: one password for all files, typed twice
// since the box does not show it, and whether the password manager records
// each new file.
class CBatchToKrnDialog : public CBatchSetupDialog {
  Q_OBJECT

 public:
  explicit CBatchToKrnDialog(bool managerActive, QWidget* parent = nullptr);

  [[nodiscard]] QString Password() const;
  // Fills both password boxes.
  void SetPassword(const QString& password);
  [[nodiscard]] bool AddToManager() const;
  // Sealed files are written in place of KRN files; KRN and sealed files may
  // then be among the sources.
  [[nodiscard]] bool SealedTargets() const;

  [[nodiscard]] QLineEdit* PasswordEdit() const { return password_; }
  [[nodiscard]] QLineEdit* ConfirmEdit() const { return confirm_; }
  [[nodiscard]] QCheckBox* ManagerBox() const { return addToManager_; }
  [[nodiscard]] QCheckBox* SealedBox() const { return sealed_; }

 protected:
  [[nodiscard]] FileDialogRequest AddFilesRequest(const QString& folder) const override;
  bool CheckFields() override;

 private:
  QLineEdit* password_ = nullptr;
  QLineEdit* confirm_ = nullptr;
  QCheckBox* addToManager_ = nullptr;
  QCheckBox* sealed_ = nullptr;
};

// Setup of the conversion out of KRN: whether the password manager is asked,
// the second-chance password, the output format, and whether a password that
// does not fit is asked for again.
class CBatchFromKrnDialog : public CBatchSetupDialog {
  Q_OBJECT

 public:
  explicit CBatchFromKrnDialog(bool managerActive, QWidget* parent = nullptr);

  [[nodiscard]] bool UseManager() const;
  [[nodiscard]] QString SecondChancePassword() const;
  void SetSecondChancePassword(const QString& password);
  // The type of the chosen format, worked out when Start was pressed.
  [[nodiscard]] ImageTypeCode OutputType() const { return outputType_; }
  [[nodiscard]] bool PromptForPasswords() const;

  [[nodiscard]] QCheckBox* ManagerBox() const { return useManager_; }
  [[nodiscard]] QLineEdit* PasswordEdit() const { return password_; }
  [[nodiscard]] QComboBox* FormatList() const { return format_; }
  [[nodiscard]] QCheckBox* PromptBox() const { return prompt_; }

 protected:
  [[nodiscard]] FileDialogRequest AddFilesRequest(const QString& folder) const override;
  bool CheckFields() override;

 private:
  QCheckBox* useManager_ = nullptr;
  QLineEdit* password_ = nullptr;
  QComboBox* format_ = nullptr;
  QCheckBox* prompt_ = nullptr;
  ImageTypeCode outputType_ = kImageTypeUnknown;
};
