// The progress bar of the busy dialog: a band of colours running from the
// start colour to the end colour up to the position, the background colour
// after it, and the percentage written over the middle.
#pragma once

#include <QColor>
#include <QProgressBar>

class CPercentProgressCtrl : public QProgressBar {
  Q_OBJECT

 public:
  explicit CPercentProgressCtrl(QWidget* parent = nullptr);

  void SetRange(int lower, int upper);
  void SetPos(int position);
  void SetStep(int step);
  // Advances the position by the step, no further than the upper bound.
  void StepIt();
  void SetShowText(bool show);

  [[nodiscard]] int GetLower() const { return lower_; }
  [[nodiscard]] int GetUpper() const { return upper_; }
  [[nodiscard]] int GetPos() const { return position_; }
  [[nodiscard]] int GetStep() const { return step_; }
  [[nodiscard]] bool GetShowText() const { return showText_; }

  // The picture of the control at its current size and state.
  [[nodiscard]] QImage Render() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Paint(QPainter& painter) const;

  int lower_ = 0;
  int upper_ = 100;
  int step_ = 10;
  int position_ = 0;
  QColor startColour_{255, 0, 0};
  QColor endColour_{0, 0, 255};
  QColor textColour_{255, 255, 255};
  bool showText_ = false;
};
