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

  [[nodiscard]] int GetLower() const { return m_lower; }
  [[nodiscard]] int GetUpper() const { return m_upper; }
  [[nodiscard]] int GetPos() const { return m_position; }
  [[nodiscard]] int GetStep() const { return m_step; }
  [[nodiscard]] bool GetShowText() const { return m_showText; }

  // The picture of the control at its current size and state.
  [[nodiscard]] QImage Render() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Paint(QPainter& painter) const;

  int m_lower = 0;
  int m_upper = 100;
  int m_step = 10;
  int m_position = 0;
  QColor m_startColour{255, 0, 0};
  QColor m_endColour{0, 0, 255};
  QColor m_textColour{255, 255, 255};
  bool m_showText = false;
};
