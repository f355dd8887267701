/*
 * Draws a progress bar by hand on top of QProgressBar. The class keeps its own range and position,
 * which Paint uses, and passes a corrected copy to the base class. Each setter that changes the
 * picture asks for a repaint, and both paintEvent and Render go through Paint, so screen and image
 * agree.
 */
#include "app/ui/percent_progress_ctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "app/ui/system_metrics.h"

CPercentProgressCtrl::CPercentProgressCtrl(QWidget* parent) : QProgressBar(parent) {
  setObjectName(QStringLiteral("percentProgress"));
  setTextVisible(false);
  QProgressBar::setRange(m_lower, m_upper);
  QProgressBar::setValue(m_position);
  setMinimumHeight(18);
}

void CPercentProgressCtrl::SetRange(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  // An upper bound below the lower one is raised for the base class only, which also keeps the
  // clamp in SetPos valid.
  QProgressBar::setRange(lower, std::max(lower, upper));
  update();
}

void CPercentProgressCtrl::SetPos(int position) {
  // The position is kept unclamped here; only the base class gets the clamped value.
  m_position = position;
  QProgressBar::setValue(std::clamp(position, minimum(), maximum()));
  update();
}

void CPercentProgressCtrl::SetStep(int step) { m_step = step; }

// With step 10 and upper bound 100, position 95 goes to 100, not 105.
void CPercentProgressCtrl::StepIt() { SetPos(std::min(m_position + m_step, m_upper)); }

void CPercentProgressCtrl::SetShowText(bool show) {
  m_showText = show;
  update();
}

void CPercentProgressCtrl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  Paint(painter);
}

QImage CPercentProgressCtrl::Render() const {
  QImage image(size(), QImage::Format_RGB32);
  QPainter painter(&image);
  Paint(painter);
  return image;
}

void CPercentProgressCtrl::Paint(QPainter& painter) const {
  const QColor background = GetSystemColour(SystemColour::ButtonFace);
  const int width = this->width();
  const int height = this->height();
  // At or beyond either bound only the background is drawn. The test for zero guards the divisions
  // below when the range is, say, -10 to 0.
  if (m_position <= m_lower || m_position >= m_upper || m_upper == 0) {
    painter.fillRect(0, 0, width, height, background);
    return;
  }

  const double barEnd = static_cast<double>(m_position) / m_upper * width;
  const int dr = m_endColour.red() - m_startColour.red();
  const int dg = m_endColour.green() - m_startColour.green();
  const int db = m_endColour.blue() - m_startColour.blue();
  // One band for each step of the colour component that changes most: red to blue gives 255.
  const int bands = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
  if (bands > 0) {
    const double bandWidth = static_cast<double>(width) / bands;
    for (int i = 1; i <= bands; ++i) {
      // Each band starts where the previous one ended, so rounding leaves no gaps. In a narrow
      // control some bands have no width.
      const int left = static_cast<int>(bandWidth * (i - 1));
      const int right = static_cast<int>(bandWidth * i);
      const QColor colour(m_startColour.red() + (i - 1) * dr / bands,
                          m_startColour.green() + (i - 1) * dg / bands,
                          m_startColour.blue() + (i - 1) * db / bands);
      painter.fillRect(left, 0, right - left, height, colour);
      // The bar ends on a band's edge: at 50 of 100 and width 510, barEnd is 255 and band 128 ends
      // at 256, where the background begins.
      if (barEnd < bandWidth * i) {
        painter.fillRect(right, 0, width - right, height, background);
        break;
      }
    }
  }

  if (m_showText) {
    painter.setPen(m_textColour);
    painter.setFont(font());
    const QString text =
        QString::asprintf("%.0f%%", static_cast<double>(m_position) * 100.0 / m_upper);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter | Qt::TextSingleLine, text);
  }
}
