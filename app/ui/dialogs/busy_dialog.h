// "Korrin is Busy...": the modeless dialog a batch conversion shows while it
// runs, with what it is doing, the file it is doing it to, a percentage bar
// and Cancel, which asks the owner window to cancel the operation.
#pragma once

#include <QDialog>
#include <QString>

class CPercentProgressCtrl;
class QLabel;
class QPushButton;

class CBusyDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kActionTextId = 1020;
  static constexpr int kFileTextId = 1018;
  static constexpr int kProgressId = 1021;

  // `owner` is the main window: it owns the dialog and gets the cancel
  // request.
  explicit CBusyDialog(QWidget* owner);

  // Makes the controls; the dialog stays hidden until shown.
  bool Create();

  // Each stores its text and shows it at once.
  void SetActionText(const QString& text);
  void SetFileText(const QString& text);
  [[nodiscard]] const QString& GetActionText() const { return actionText_; }
  [[nodiscard]] const QString& GetFileText() const { return fileText_; }

  // Progress 0 ... upper, step 1, position 0.
  void SetRange(int upper);
  void Step();

  [[nodiscard]] CPercentProgressCtrl* Progress() const { return progress_; }
  [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

  // Cancel (also Escape and the close box): posts the cancel request to the
  // owner and hides the dialog.
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFileText();

  QWidget* owner_;
  QString actionText_;
  QString fileText_;
  QLabel* actionLabel_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  CPercentProgressCtrl* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
