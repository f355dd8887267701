// "Slide Show Options": the formats the show includes, the delay between
// images, whether load errors are shown during a show, and whether the
// source folder's sub-folders are scanned.
#pragma once

#include <QDialog>

#include "app/core/files/slide_show.h"

class CFormatCheckList;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CSlideShowOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 134;
  static constexpr int kDelayId = 1005;
  static constexpr int kFormatListId = 1006;
  static constexpr int kNoErrorsId = 1007;
  static constexpr int kRecurseId = 1008;
  static constexpr int kMinDelay = 1;
  static constexpr int kMaxDelay = 1000;

  explicit CSlideShowOptionsDialog(const SlideShowOptions& options, QWidget* parent = nullptr);

  // The values taken on OK; those given before that.
  [[nodiscard]] const SlideShowOptions& Options() const { return options_; }

  [[nodiscard]] CFormatCheckList* FormatList() const { return formats_; }
  [[nodiscard]] QLineEdit* DelayEdit() const { return delay_; }
  [[nodiscard]] QCheckBox* NoErrorsBox() const { return noErrors_; }
  [[nodiscard]] QCheckBox* RecurseBox() const { return recurse_; }
  [[nodiscard]] QPushButton* OkButton() const { return ok_; }

  // Takes the controls' values and closes; a delay that is not a whole
  // number from 1 to 1000 is refused with a message, and the dialog stays.
  void accept() override;

 private:
  SlideShowOptions options_;
  CFormatCheckList* formats_ = nullptr;
  QLineEdit* delay_ = nullptr;
  QCheckBox* noErrors_ = nullptr;
  QCheckBox* recurse_ = nullptr;
  QPushButton* ok_ = nullptr;
};
