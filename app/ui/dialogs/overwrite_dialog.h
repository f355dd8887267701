// "Overwrite Confirmation": asked when a batch conversion's target already
// exists. Six answers; Escape is Abort, and the dialog has no close box.
#pragma once

#include <QDialog>
#include <QString>

#include "app/core/prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

class COverwriteDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFileNameId = 1018;
  static constexpr int kNewNameId = 1001;
  static constexpr int kUseNewNameId = 3;
  static constexpr int kOverwriteId = 1;
  static constexpr int kSkipThisFileId = 1017;
  static constexpr int kAbortId = 2;
  static constexpr int kOverwriteAllId = 4;
  static constexpr int kSkipAllId = 1019;

  // `fileName` is the file in the way; the new name starts as it.
  explicit COverwriteDialog(const QString& fileName, QWidget* parent = nullptr);

  [[nodiscard]] OverwriteAnswer Result() const { return result_; }
  // The edited name, for UseNewName; a name without a folder is taken in the
  // folder of the file in the way.
  [[nodiscard]] QString NewName() const;

  [[nodiscard]] QLineEdit* NewNameEdit() const { return newName_; }
  [[nodiscard]] QPushButton* Button(OverwriteAnswer answer) const;

  void reject() override;

 private:
  QPushButton* AddAnswer(const char* text, int id, OverwriteAnswer answer);

  QLabel* fileName_ = nullptr;
  QLineEdit* newName_ = nullptr;
  // Abort until another answer is given, so that closing the dialog any other
  // way stops the batch rather than writing over the file.
  OverwriteAnswer result_ = OverwriteAnswer::Abort;
};

// Shows the dialog for `existing`; for UseNewName `newName` gets the edited
// name.
OverwriteAnswer AskOverwriteConfirmation(QWidget* parent, const std::string& existing,
                                         std::string& newName);
