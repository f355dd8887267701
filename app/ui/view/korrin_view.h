// The view of the document: the display bitmap drawn at a movable origin over
// the background colour, panned by dragging with the left button, fitted to
// the window or zoomed, the slide show's timer, and printing, print preview
// and printing without a dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

#include "app/core/files/folder_stepping.h"
#include "app/ui/shell/command_router.h"
#include "app/ui/shell/shell_services.h"
#include "app/ui/view/scaled_image_cache.h"
#include "app/ui/view/view_pan.h"
#include "app/ui/view/view_zoom.h"
#include "platform/colour_types.h"

class AnimationPlayer;
class CKorrinDoc;
class DecodedRows;
class ReducedPicture;
class QPrinter;

namespace platform {
class Brush;
class DeviceContext;
}  // namespace platform

class CKorrinView : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  // Images of more pixels show the wait cursor while they are drawn.
  static constexpr long long kWaitCursorPixels = 10'000'000;

  // `services` outlives the view.
  CKorrinView(CKorrinDoc* doc, ShellServices& services, QWidget* parent = nullptr);
  ~CKorrinView() override;

  [[nodiscard]] CKorrinDoc* GetDocument() const { return doc_; }

  // Prints the document on `printerName` (the default printer when empty)
  // without a dialog, as the print switches of the command line ask; false
  // when nothing was printed.
  virtual bool PrintDirect(const QString& printerName);
  // Prints the document's image on one page of `printer`; false when nothing
  // was printed.
  bool PrintOn(QPrinter& printer);

  [[nodiscard]] const ViewPanState& Pan() const { return pan_; }
  [[nodiscard]] const ViewZoom& Zoom() const { return zoom_; }
  [[nodiscard]] const FolderStepper& Stepper() const { return stepper_; }
  // The image's size on the screen, in the widget's units.
  [[nodiscard]] QSize ShownSize() const;
  [[nodiscard]] COLORREF BackgroundColour() const { return m_bkColor; }
  [[nodiscard]] bool SlideTimerRunning() const { return slideTimer_ != 0; }
  // The animation of the picture on screen; null when it has none.
  [[nodiscard]] AnimationPlayer* Animation() const { return player_.get(); }

  // Opens `path`, one of the folder's files, as a step to it would (a click
  // in the thumbnail strip); nothing while the document is busy.
  void OpenListed(const std::string& path);

  // The Qt cursor that stands for a system cursor number.
  [[nodiscard]] static Qt::CursorShape CursorShapeFor(int cursorId);

  // CommandTarget.
  [[nodiscard]] bool HandlesCommand(int commandId) const override;
  void OnCommand(int commandId) override;
  [[nodiscard]] std::optional<CommandUpdate> OnUpdateCommand(int commandId) const override;

 signals:
  // The folder's listing or the place of the current file in it changed.
  void folderChanged();

 public slots:
  void OnUpdate(int hint);
  // More of the picture being opened is in: the rows the view shows of it
  // are painted.
  void OnIncomingRows();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  virtual void OnFilePrint();
  virtual void OnFilePrintPreview();

 private:
  [[nodiscard]] QSize ImageSize() const;
  [[nodiscard]] QSize DeviceClientSize() const;
  void MakeBackgroundBrush();
  // Draws the image at the zoom's scale (or, on a high-density screen, at
  // its own size in device pixels).
  void PaintScaled(QPainter& painter, const QRect& clip);
  // Fills what of `clip` lies outside `image` with the background.
  void FillAround(platform::DeviceContext& dc, const QRect& clip, const QRect& image);
  // The rows of the picture being opened that are in, at its own size at
  // the top left, and the background around them.
  void PaintIncoming(QPainter& painter, platform::DeviceContext& dc, const DecodedRows& incoming,
                     const QRect& clip);
  // The picture being opened read smaller, fitted where the full-size one
  // will be, and the background around it.
  void PaintReduced(QPainter& painter, platform::DeviceContext& dc, const ReducedPicture& picture,
                    const QRect& clip);
  // The display bitmap's pixels as the scaled drawing takes them.
  [[nodiscard]] const QImage& ScaledSource();
  // Puts the image where the zoom rules say after its scale changed, and
  // tells the status bar.
  void PlaceImage();
  // A picture smaller than the view goes to its middle: in full screen,
  // during a slide show, or when the user chose it for the window.
  [[nodiscard]] bool CentresSmallPictures() const;
  // The wheel without Ctrl: it scrolls a picture larger than the view and
  // steps through the pictures otherwise (unless the user turned that off).
  void WheelWithoutControl(const QWheelEvent& event);
  // One step in or out about `anchor` (widget coordinates).
  void ZoomAbout(QPointF anchor, bool in);
  [[nodiscard]] QPointF ZoomAnchor() const;
  void ShowZoom();
  // Opens the picture a step goes to; the position moves there also when it
  // cannot be shown, so that the next step goes past it.
  void StepTo(FolderStep step);
  void OpenStepTarget(const std::string& target);
  // The document's file changed (an open, a drop, a recent file).
  void OnDocumentFileChanged();
  void OnImageOpened(const QString& path);
  void OnFileRemoved(const QString& path);
  // Lists the folder again in `order`, which is kept for the next start.
  void SortFolder(FileOrder order);
  void ShowPosition();
  // The pictures one step away are read while this one shows.
  void ReadNeighboursAhead();
  // Plays the animation of the file just opened, if it has one
  // (animation_player.h); a picture changed since (turned, closed) stops it.
  void StartAnimation(const QString& path);
  void StopAnimationOfOtherPixels();
  // Space and the frame step key; false when there is no animation.
  bool AnimationKey(const QKeyEvent& event);
  // The slide show's next picture, which waited for the animation to end.
  void OnAnimationPlayedThrough();

  CKorrinDoc* doc_;
  ShellServices& services_;
  ViewPanState pan_;
  ViewZoom zoom_;
  ScaledImageCache reduced_;
  FolderStepper stepper_;
  // Set while a step opens its picture, which places the position itself.
  bool stepping_ = false;
  // The display bitmap as RGB32 when it is not (a palette display's).
  QImage rgb32_;
  // What a fine-grained wheel turned short of a notch.
  int wheelRest_ = 0;
  // Made from "General\\BkColor" at the first paint and when it changes.
  std::unique_ptr<platform::Brush> m_bkBrush;
  COLORREF m_bkColor = 0;
  int slideTimer_ = 0;
  std::unique_ptr<AnimationPlayer> player_;
  // The image object's pixel generation the animation plays over.
  std::uint64_t playerGeneration_ = 0;
  // The slide show's delay is over while the animation has not played through.
  bool slideWaitsForAnimation_ = false;
  // The rows of the incoming picture asked to be painted so far, and where
  // the picture goes: where a new picture is put, unless the window was
  // resized since (as a first window is when it shows).
  int incomingRowsAsked_ = 0;
  QPoint incomingOrigin_ = ViewPanState::kNewImageOrigin;
};
