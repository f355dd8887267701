// The view's zoom rules without a widget: how large the image is drawn (its
// own size, fitted into the window, or a step of the zoom ladder), where a
// zoom about a point puts it, and where a scaled image sits in the window.
// Scales are device pixels per image pixel; the view turns them into its own
// units on high-density screens.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

class ViewZoom {
 public:
  enum class Mode {
    kActualSize,  // one image pixel to one device pixel, placed as the pan rules say
    kFit,         // shrunk to fit the window (never enlarged), centred
    kZoomed,      // a step of the ladder chosen by the user, centred where it fits
  };

  // The ends of the ladder.
  static constexpr double kMinScale = 1.0 / 32;
  static constexpr double kMaxScale = 32.0;

  [[nodiscard]] Mode GetMode() const { return mode_; }
  [[nodiscard]] double Scale() const { return scale_; }
  [[nodiscard]] bool IsFit() const { return mode_ == Mode::kFit; }

  // The mode a new image starts in; the scale follows from it.
  void NewImage(bool fit, QSize image, QSize client);
  // The window changed size: a fitted image is fitted again.
  void Resize(QSize image, QSize client);
  void SetActualSize();
  void SetFit(QSize image, QSize client);
  // One step up or down the ladder from the current scale; false (and no
  // change) at its end.
  bool ZoomIn();
  bool ZoomOut();
  // A scale the user chose by other means (a wheel); clamped to the ladder's ends.
  void SetScale(double scale);

  // The image's size at the current scale, at least one pixel each way.
  [[nodiscard]] QSize ScaledSize(QSize image) const;

  // "50%", "100%", "1600%".
  [[nodiscard]] QString ScaleText() const;

  // The largest scale at which `image` fits `client`, at most 1.
  [[nodiscard]] static double FitScale(QSize image, QSize client);
  // The ladder's next step above (below) `scale`; `scale` itself at the end.
  [[nodiscard]] static double StepAbove(double scale);
  [[nodiscard]] static double StepBelow(double scale);

  // Where the image's top-left corner goes when its scale changes from
  // `before` to `after` so that the image point under `anchor` stays there.
  [[nodiscard]] static QPoint ZoomedOrigin(QPoint origin, QPointF anchor, double before,
                                           double after);
  // `origin` corrected along each axis: centred where the scaled image fits
  // `client`, else kept so that no background shows beside it.
  [[nodiscard]] static QPoint PlacedOrigin(QPoint origin, QSize scaled, QSize client);

 private:
  Mode mode_ = Mode::kActualSize;
  double scale_ = 1.0;
};
