/*
 * Holds one scale and the mode that chose it. Fitting and actual size derive the scale, while
 * ZoomIn, ZoomOut and SetScale switch to kZoomed, after which Resize leaves the scale alone. The
 * static functions work on their arguments only: ZoomedOrigin finds the corner that keeps a point
 * still, and PlacedOrigin corrects a corner to suit the window.
 */
#include "app/ui/view/view_zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each step is about 1.5 times the last, and every power of two is on it.
constexpr std::array kLadder{1.0 / 32, 1.0 / 24, 1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4,
                             1.0 / 3,  1.0 / 2,  2.0 / 3,  1.0,      1.5,     2.0,     3.0,
                             4.0,      6.0,      8.0,      12.0,     16.0,    24.0,    32.0};

// Scales that differ by less are the same step (a fitted scale just below a
// step is not a step of its own).
constexpr double kSameStep = 1e-6;

int Place(int origin, int scaled, int client) {
  // A width of 600 in 800 is placed at 100; one of 1000 is held between -200 and 0. Taking the
  // smaller case first also keeps the bounds of std::clamp in order.
  if (scaled <= client) return (client - scaled) / 2;
  return std::clamp(origin, client - scaled, 0);
}

}  // namespace

void ViewZoom::NewImage(bool fit, QSize image, QSize client) {
  if (fit) {
    SetFit(image, client);
  } else {
    SetActualSize();
  }
}

void ViewZoom::Resize(QSize image, QSize client) {
  if (mode_ == Mode::kFit) scale_ = FitScale(image, client);
}

void ViewZoom::SetActualSize() {
  mode_ = Mode::kActualSize;
  scale_ = 1.0;
}

void ViewZoom::SetFit(QSize image, QSize client) {
  mode_ = Mode::kFit;
  scale_ = FitScale(image, client);
}

bool ViewZoom::ZoomIn() {
  const double next = StepAbove(scale_);
  // The exact comparison works because StepAbove hands back the same value at the top; the mode
  // then stays as it was too.
  if (next == scale_) return false;
  mode_ = Mode::kZoomed;
  scale_ = next;
  return true;
}

bool ViewZoom::ZoomOut() {
  const double next = StepBelow(scale_);
  if (next == scale_) return false;
  mode_ = Mode::kZoomed;
  scale_ = next;
  return true;
}

void ViewZoom::SetScale(double scale) {
  mode_ = Mode::kZoomed;
  // std::clamp would let a NaN through, so anything not finite becomes 1.0, infinity included.
  scale_ = std::isfinite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : 1.0;
}

QSize ViewZoom::ScaledSize(QSize image) const {
  if (image.isEmpty()) return QSize(0, 0);
  const auto scaled = [this](int extent) {
    // An extent of 10 at 1/32 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(extent * scale_)));
  };
  return QSize(scaled(image.width()), scaled(image.height()));
}

QString ViewZoom::ScaleText() const {
  const double percent = scale_ * 100;
  // Below 10% a whole number says too little.
  if (percent < 10) return QStringLiteral("%1%").arg(percent, 0, 'f', 1);
  return QStringLiteral("%1%").arg(std::lround(percent));
}

double ViewZoom::FitScale(QSize image, QSize client) {
  if (image.isEmpty() || client.isEmpty()) return 1.0;
  const double fit = std::min(static_cast<double>(client.width()) / image.width(),
                              static_cast<double>(client.height()) / image.height());
  // An image over 32 times the window's size stops at kMinScale and still overhangs.
  return std::clamp(fit, kMinScale, 1.0);
}

double ViewZoom::StepAbove(double scale) {
  for (double step : kLadder) {
    // From a fitted 0.4 the next step is 0.5, but 0.4999999 counts as 0.5 already and goes to 2/3.
    // The search relies on kLadder ascending.
    if (step > scale + kSameStep) return step;
  }
  return std::max(scale, kLadder.back());
}

double ViewZoom::StepBelow(double scale) {
  for (auto it = kLadder.rbegin(); it != kLadder.rend(); ++it) {
    if (*it < scale - kSameStep) return *it;
  }
  return std::min(scale, kLadder.front());
}

QPoint ViewZoom::ZoomedOrigin(QPoint origin, QPointF anchor, double before, double after) {
  if (before <= 0) return origin;
  const double ratio = after / before;
  // With the anchor at 100 and the origin at 20, going from scale 1 to 2 doubles the distance of
  // 80 to 160, so the origin becomes -60.
  const QPointF moved = anchor - (anchor - QPointF(origin)) * ratio;
  return QPoint(static_cast<int>(std::lround(moved.x())), static_cast<int>(std::lround(moved.y())));
}

QPoint ViewZoom::PlacedOrigin(QPoint origin, QSize scaled, QSize client) {
  return QPoint(Place(origin.x(), scaled.width(), client.width()),
                Place(origin.y(), scaled.height(), client.height()));
}
