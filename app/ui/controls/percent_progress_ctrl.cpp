/*
 * Paints a percentage bar itself while keeping the QProgressBar underneath in step. The range and
 * position are held twice: as given, for painting and the getters, and in a form the base class
 * accepts, for whatever reads its value. The setters update both and ask for a repaint; the widget
 * and Render share one Paint.
 */
#include "app/ui/controls/percent_progress_ctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "app/ui/desktop/system_metrics.h"

CPercentProgressCtrl::CPercentProgressCtrl(QWidget* parent) : QProgressBar(parent) {
  setObjectName(QStringLiteral("percentProgress"));
  setTextVisible(false);
  QProgressBar::setRange(lower_, upper_);
  QProgressBar::setValue(position_);
  setMinimumHeight(18);
}

void CPercentProgressCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  // The base gets a range that is never reversed: 10 to 5 becomes 10 to 10. SetPos relies on this,
  // as std::clamp needs its lower bound not to exceed the upper.
  QProgressBar::setRange(lower, std::max(lower, upper));
  update();
}

void CPercentProgressCtrl::SetPos(int position) {
  position_ = position;
  // QProgressBar ignores a value outside its range, so 120 of 100 is passed on as 100 while
  // position_ keeps 120.
  QProgressBar::setValue(std::clamp(position, minimum(), maximum()));
  update();
}

void CPercentProgressCtrl::SetStep(int step) { step_ = step; }

void CPercentProgressCtrl::StepIt() { SetPos(std::min(position_ + step_, upper_)); }

void CPercentProgressCtrl::SetShowText(bool show) {
  showText_ = show;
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

// Must cover the whole area, since Render hands it an image with uninitialised pixels.
void CPercentProgressCtrl::Paint(QPainter& painter) const {
  const QColor background = GetSystemColour(SystemColour::ButtonFace);
  const int width = this->width();
  const int height = this->height();
  // At either end of the range only the background shows, without text: a finished bar is empty,
  // not full. The test for 0 also protects the divisions by upper_ below.
  if (position_ <= lower_ || position_ >= upper_ || upper_ == 0) {
    painter.fillRect(0, 0, width, height, background);
    return;
  }

  // The colours span the full width and the position only decides where they stop. At 50 of 100
  // and width 510, barEnd is 255 and the 255 bands are 2 wide; band 128 covers 254 to 256 in
  // colour (128, 0, 127), ends past barEnd and is the last. Background follows from 256.
  const double barEnd = static_cast<double>(position_) / upper_ * width;
  const int dr = endColour_.red() - startColour_.red();
  const int dg = endColour_.green() - startColour_.green();
  const int db = endColour_.blue() - startColour_.blue();
  const int bands = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
  // Where the coloured part ends: the text is white over it (the bands are
  // strong colours) and dark over the light background after it.
  int filledRight = 0;
  if (bands > 0) {
    const double bandWidth = static_cast<double>(width) / bands;
    for (int i = 1; i <= bands; ++i) {
      // Each band starts at the rounded end of the one before, so no gaps appear; in a narrow bar
      // some bands are 0 wide.
      const int left = static_cast<int>(bandWidth * (i - 1));
      const int right = static_cast<int>(bandWidth * i);
      const QColor colour(startColour_.red() + (i - 1) * dr / bands,
                          startColour_.green() + (i - 1) * dg / bands,
                          startColour_.blue() + (i - 1) * db / bands);
      painter.fillRect(left, 0, right - left, height, colour);
      filledRight = right;
      if (barEnd < bandWidth * i) {
        painter.fillRect(right, 0, width - right, height, background);
        break;
      }
    }
  }

  if (showText_) {
    painter.setFont(font());
    const QString text =
        QString::asprintf("%.0f%%", static_cast<double>(position_) * 100.0 / upper_);
    const QRect whole(0, 0, width, height);
    const std::pair<QRect, QColor> parts[] = {{QRect(0, 0, filledRight, height), textColour_},
                                              {QRect(filledRight, 0, width - filledRight, height),
                                               GetSystemColour(SystemColour::ButtonText)}};
    // The same text is drawn twice at the same place, each time clipped to one part, so a digit
    // lying across the edge changes colour there.
    for (const auto& [part, colour] : parts) {
      if (part.isEmpty()) continue;
      painter.save();
      painter.setClipRect(part);
      painter.setPen(colour);
      painter.drawText(whole, Qt::AlignCenter | Qt::TextSingleLine, text);
      painter.restore();
    }
  }
}
