#include "app/ui/view/korrin_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/core/image/image_animation.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_prefetch.h"
#include "app/core/image/reduced_picture.h"
#include "app/core/settings/recent_files.h"
#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/desktop/wait_cursor.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/dialog_placement.h"
#include "app/ui/dialogs/widget_prompts.h"
#include "app/ui/shell/command_ids.h"
#include "app/ui/shell/korrin_doc.h"
#include "app/ui/shell/startup_trace.h"
#include "app/ui/view/animation_player.h"
#include "app/ui/view/view_printing.h"
#include "imagelib/core/decoded_rows.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/display.h"
#include "platform/graphics/drawing_tools.h"
#include "platform/graphics/pixel_transfer.h"

namespace {

// Windows timers do not run faster than this.
constexpr int kShortestTimerMs = 10;

// From this enlargement on, the pixels show as squares rather than blurred.
constexpr double kSharpFromScale = 4.0;

// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;

// The print preview's size in text widths and heights: its bar whole, and a
// page large enough to see.
constexpr int kPreviewColumns = 110;
constexpr int kPreviewLines = 40;

}  // namespace

CKorrinView::CKorrinView(CKorrinDoc* doc, ShellServices& services, QWidget* parent)
    : QWidget(parent), doc_(doc), services_(services) {
  setObjectName(QStringLiteral("view"));
  // Every paint covers what it is asked to (but the line left of and above a
  // new image), so nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The cursor follows the mouse over the image also while no button is down.
  setMouseTracking(true);
  connect(doc_, &CKorrinDoc::viewsUpdated, this, &CKorrinView::OnUpdate);
  connect(doc_, &CKorrinDoc::incomingRowsChanged, this, &CKorrinView::OnIncomingRows);
  connect(doc_, &CKorrinDoc::titleChanged, this, &CKorrinView::OnDocumentFileChanged);
  connect(doc_, &CKorrinDoc::imageOpened, this, &CKorrinView::OnImageOpened);
  connect(doc_, &CKorrinDoc::fileRemoved, this, &CKorrinView::OnFileRemoved);
  stepper_.SetOrder(GetFileOrder(services_.GetSettings()));
  // Left and Right step through the folder while the picture fits.
  setFocusPolicy(Qt::StrongFocus);
}

CKorrinView::~CKorrinView() = default;

QSize CKorrinView::ImageSize() const {
  const ::ImageSize size = doc_->GetImage().GetSize();
  return QSize(size.cx, size.cy);
}

QSize CKorrinView::DeviceClientSize() const {
  const qreal ratio = devicePixelRatioF();
  return QSize(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
}

QSize CKorrinView::ShownSize() const {
  const QSize device = zoom_.ScaledSize(ImageSize());
  const qreal ratio = devicePixelRatioF();
  if (ratio == 1.0) return device;
  return QSize(static_cast<int>(std::ceil(device.width() / ratio)),
               static_cast<int>(std::ceil(device.height() / ratio)));
}

void CKorrinView::MakeBackgroundBrush() {
  m_bkColor = services_.GetSettings().GetBkColor();
  m_bkBrush = platform::Brush::CreateSolid(m_bkColor);
}

Qt::CursorShape CKorrinView::CursorShapeFor(int cursorId) {
  switch (cursorId) {
    case cursor_id::kSizeAll: return Qt::SizeAllCursor;
    case cursor_id::kSizeWE: return Qt::SizeHorCursor;
    case cursor_id::kSizeNS: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
  }
}

// ---- hints and commands --------------------------------------------------------

void CKorrinView::OnUpdate(int hint) {
  switch (hint) {
    case HINT_NEW_IMAGE:
      StopAnimationOfOtherPixels();
      reduced_.Clear();
      rgb32_ = QImage();
      zoom_.NewImage(GetFitToWindow(services_.GetSettings()), ImageSize(), DeviceClientSize());
      pan_.NewImage(ShownSize(), size());
      // A picture whose top rows showed while it came in stays where they are.
      if (incomingRowsAsked_ > 0 && zoom_.GetMode() == ViewZoom::Mode::kActualSize) {
        pan_.Place(ShownSize(), size(), incomingOrigin_);
      }
      incomingRowsAsked_ = 0;
      if (zoom_.GetMode() != ViewZoom::Mode::kActualSize || CentresSmallPictures()) PlaceImage();
      ShowZoom();
      update();
      break;
    case HINT_SLIDESHOW_START: {
      if (slideTimer_ != 0) killTimer(slideTimer_);
      const long long period =
          static_cast<long long>(services_.GetSettings().GetSlideShowDelay()) * 1000;
      slideTimer_ = startTimer(static_cast<int>(
          std::clamp<long long>(period, kShortestTimerMs, std::numeric_limits<int>::max())));
      break;
    }
    case HINT_SLIDESHOW_STOP:
      if (slideTimer_ != 0) killTimer(slideTimer_);
      slideTimer_ = 0;
      // The folder's place again, once the show has ended.
      QMetaObject::invokeMethod(this, &CKorrinView::ShowPosition, Qt::QueuedConnection);
      break;
    case HINT_BKCOLOR_CHANGED:
      MakeBackgroundBrush();
      update();
      break;
    default: break;
  }
}

void CKorrinView::OnIncomingRows() {
  if (!doc_->IncomingFittedSize().isEmpty()) {
    update();
    return;
  }
  const DecodedRows* incoming = doc_->IncomingRows();
  if (incoming == nullptr) {
    // The picture did not come: none of it stays on the screen.
    incomingRowsAsked_ = 0;
    if (isVisible()) repaint();
    return;
  }
  const int rows = incoming->RowsDone();
  if (rows <= incomingRowsAsked_) return;
  if (incomingRowsAsked_ == 0) incomingOrigin_ = ViewPanState::kNewImageOrigin;
  const qreal ratio = devicePixelRatioF();
  const int top = static_cast<int>(std::floor(incomingRowsAsked_ / ratio));
  const int bottom = static_cast<int>(std::ceil(rows / ratio));
  incomingRowsAsked_ = rows;
  const QRect band = QRect(0, incomingOrigin_.y() + top, width(), bottom - top + 1) & rect();
  if (!band.isEmpty()) update(band);
}

bool CKorrinView::HandlesCommand(int commandId) const {
  switch (commandId) {
    case cmd::kFilePrint:
    case cmd::kFilePrintPreview:
    case cmd::kViewFitToWindow:
    case cmd::kViewActualSize:
    case cmd::kViewZoomIn:
    case cmd::kViewZoomOut:
    case cmd::kViewNextImage:
    case cmd::kViewPreviousImage:
    case cmd::kViewFirstImage:
    case cmd::kViewLastImage:
    case cmd::kViewWheelSteps:
    case cmd::kViewCentreSmall:
    case cmd::kViewSortByName:
    case cmd::kViewSortByDate:
    case cmd::kViewSortBySize: return true;
    default: return false;
  }
}

void CKorrinView::OnCommand(int commandId) {
  switch (commandId) {
    case cmd::kFilePrint: OnFilePrint(); break;
    case cmd::kFilePrintPreview: OnFilePrintPreview(); break;
    case cmd::kViewFitToWindow:
      if (zoom_.IsFit()) {
        SetFitToWindow(services_.GetSettings(), false);
        zoom_.SetActualSize();
        pan_.NewImage(ShownSize(), size());
        ShowZoom();
        update();
      } else {
        SetFitToWindow(services_.GetSettings(), true);
        zoom_.SetFit(ImageSize(), DeviceClientSize());
        PlaceImage();
      }
      break;
    case cmd::kViewActualSize:
      // The picture as it first shows: its own size at the top left.
      SetFitToWindow(services_.GetSettings(), false);
      zoom_.SetActualSize();
      pan_.NewImage(ShownSize(), size());
      ShowZoom();
      update();
      break;
    case cmd::kViewZoomIn: ZoomAbout(ZoomAnchor(), true); break;
    case cmd::kViewZoomOut: ZoomAbout(ZoomAnchor(), false); break;
    case cmd::kViewNextImage:
      if (doc_->m_slideShowRunning) {
        doc_->StepSlide(true);
      } else {
        StepTo(FolderStep::kNext);
      }
      break;
    case cmd::kViewPreviousImage:
      if (doc_->m_slideShowRunning) {
        doc_->StepSlide(false);
      } else {
        StepTo(FolderStep::kPrevious);
      }
      break;
    case cmd::kViewFirstImage: StepTo(FolderStep::kFirst); break;
    case cmd::kViewLastImage: StepTo(FolderStep::kLast); break;
    case cmd::kViewSortByName: SortFolder(FileOrder::kName); break;
    case cmd::kViewSortByDate: SortFolder(FileOrder::kDate); break;
    case cmd::kViewSortBySize: SortFolder(FileOrder::kSize); break;
    case cmd::kViewWheelSteps:
      SetWheelStepsPictures(services_.GetSettings(),
                            !GetWheelStepsPictures(services_.GetSettings()));
      break;
    case cmd::kViewCentreSmall:
      SetCentreSmallPictures(services_.GetSettings(),
                             !GetCentreSmallPictures(services_.GetSettings()));
      if (CentresSmallPictures()) {
        PlaceImage();
      } else if (zoom_.GetMode() == ViewZoom::Mode::kActualSize) {
        pan_.NewImage(ShownSize(), size());
        update();
      }
      break;
    default: break;
  }
}

// The document rules on printing; the zoom's rules are the view's.
std::optional<CommandUpdate> CKorrinView::OnUpdateCommand(int commandId) const {
  ViewCommandState state;
  state.imageShown = doc_->HasDisplayBitmap();
  state.fit = zoom_.IsFit();
  state.canZoomIn = ViewZoom::StepAbove(zoom_.Scale()) != zoom_.Scale();
  state.canZoomOut = ViewZoom::StepBelow(zoom_.Scale()) != zoom_.Scale();
  state.idle = doc_->IsIdle();
  state.slideShowRunning = doc_->m_slideShowRunning && !doc_->m_batchRunning;
  state.wheelSteps = GetWheelStepsPictures(services_.GetSettings());
  state.centreSmall = GetCentreSmallPictures(services_.GetSettings());
  state.order = stepper_.Order();
  state.hasNext = stepper_.Target(FolderStep::kNext).has_value();
  state.hasPrevious = stepper_.Target(FolderStep::kPrevious).has_value();
  state.hasFolder = stepper_.Count() > 0;
  const std::optional<ViewCommandRule> rule = ViewCommandEnabled(commandId, state);
  if (!rule) return std::nullopt;
  return CommandUpdate{rule->enabled, rule->checked};
}

// ---- zoom ----------------------------------------------------------------------

void CKorrinView::PlaceImage() {
  const QSize shown = ShownSize();
  pan_.Place(shown, size(), ViewZoom::PlacedOrigin(pan_.Origin(), shown, size()));
  ShowZoom();
  update();
}

QPointF CKorrinView::ZoomAnchor() const {
  // Keys zoom about the pointer when it is over the picture, else about the
  // middle of the window.
  const QPoint pointer = mapFromGlobal(QCursor::pos());
  if (rect().contains(pointer)) return QPointF(pointer);
  return QPointF(width() / 2.0, height() / 2.0);
}

void CKorrinView::ZoomAbout(QPointF anchor, bool in) {
  if (!doc_->HasDisplayBitmap()) return;
  const double before = zoom_.Scale();
  if (!(in ? zoom_.ZoomIn() : zoom_.ZoomOut())) return;
  SetFitToWindow(services_.GetSettings(), false);
  pan_.Place(ShownSize(), size(),
             ViewZoom::ZoomedOrigin(pan_.Origin(), anchor, before, zoom_.Scale()));
  PlaceImage();
}

void CKorrinView::ShowZoom() {
  services_.SetZoomText(doc_->HasDisplayBitmap() ? zoom_.ScaleText() : QString());
}

// ---- stepping through the folder -------------------------------------------------

void CKorrinView::StepTo(FolderStep step) {
  const std::optional<std::string> target = stepper_.Target(step);
  if (target) OpenStepTarget(*target);
}

void CKorrinView::OpenListed(const std::string& path) {
  if (!doc_->IsIdle()) return;
  OpenStepTarget(path);
}

void CKorrinView::OpenStepTarget(const std::string& target) {
  stepping_ = true;
  const bool opened = doc_->OpenImageFile(QString::fromStdString(target));
  if (!opened) {
    // What shows matches the position: nothing, for a file that could not
    // be shown (its error box has said why) or whose password was not given.
    // The window keeps its title, as after an Open that failed.
    doc_->GetImage().Clear();
    doc_->RebuildDisplayBitmap();
  }
  stepping_ = false;
  stepper_.SetCurrent(target);
  ReadNeighboursAhead();
  ShowPosition();
}

void CKorrinView::OnDocumentFileChanged() {
  if (stepping_) return;
  const QString path = doc_->GetPathName();
  if (path.isEmpty()) {
    stepper_.Clear();
  } else {
    stepper_.SetCurrent(path.toStdString());
  }
  // A slide show has an order of its own; the folder's neighbours are read
  // ahead only for stepping.
  if (doc_->IsIdle()) ReadNeighboursAhead();
  ShowPosition();
}

void CKorrinView::OnFileRemoved(const QString& path) {
  // The next picture of the folder shows, or the one before the last.
  std::optional<std::string> next = stepper_.Target(FolderStep::kNext);
  if (!next) next = stepper_.Target(FolderStep::kPrevious);
  stepper_.Clear();
  stepping_ = true;
  const bool opened =
      next && *next != path.toStdString() && doc_->OpenImageFile(QString::fromStdString(*next));
  stepping_ = false;
  // A file that is gone is nobody's path: Save must not bring it back.
  if (!opened) doc_->OnNewDocument();
  if (opened) stepper_.SetCurrent(*next);
  ShowPosition();
}

void CKorrinView::SortFolder(FileOrder order) {
  SetFileOrder(services_.GetSettings(), order);
  stepper_.SetOrder(order);
  const QString path = doc_->GetPathName();
  stepper_.Clear();
  if (!path.isEmpty()) stepper_.SetCurrent(path.toStdString());
  if (doc_->IsIdle()) ReadNeighboursAhead();
  ShowPosition();
}

void CKorrinView::OnImageOpened(const QString& path) {
  // Files opened by name are remembered; those stepped to, or shown by a
  // slide show, are not, nor are the files saved, or they would push the
  // files opened out of the list.
  if (!stepping_ && doc_->IsIdle()) AddRecentFile(services_.GetSettings(), path.toStdString());
  StartAnimation(path);
}

// ---- animation -----------------------------------------------------------------

void CKorrinView::StartAnimation(const QString& path) {
  player_.reset();
  slideWaitsForAnimation_ = false;
  // A palette display shows the image's own palette, not frames.
  if ((platform::CurrentDisplay().rasterCaps & platform::RC_PALETTE) != 0) return;
  const std::string file = path.toStdString();
  std::unique_ptr<AnimationFrames> frames = OpenImageAnimation(file, ImageTypeOfFile(file));
  // A canvas other than the picture's (a GIF whose first image is smaller
  // than its screen) would not fit the view's place for it.
  if (!frames || QSize(frames->width(), frames->height()) != ImageSize()) return;
  auto player =
      std::make_unique<AnimationPlayer>(std::move(frames), doc_->GetImage().GetColourProfile());
  if (player->Frame().isNull()) return;
  connect(player.get(), &AnimationPlayer::frameChanged, this, [this] {
    reduced_.Clear();
    update();
  });
  // Queued: the next slide replaces the player that tells of its end.
  connect(player.get(), &AnimationPlayer::playedThrough, this,
          &CKorrinView::OnAnimationPlayedThrough, Qt::QueuedConnection);
  player_ = std::move(player);
  playerGeneration_ = doc_->GetImage().PixelsGeneration();
}

void CKorrinView::StopAnimationOfOtherPixels() {
  if (player_ && doc_->GetImage().PixelsGeneration() != playerGeneration_) {
    player_.reset();
    slideWaitsForAnimation_ = false;
  }
}

bool CKorrinView::AnimationKey(const QKeyEvent& event) {
  if (!player_ || event.modifiers() != Qt::NoModifier) return false;
  if (event.key() == Qt::Key_Space) {
    player_->TogglePause();
  } else if (event.key() == Qt::Key_Period) {
    player_->StepFrame();
  } else {
    return false;
  }
  services_.SetStatusText(player_->Paused()
                              ? QCoreApplication::translate("View", "Frame %1 of %2, paused")
                                    .arg(player_->FrameIndex() + 1)
                                    .arg(player_->FrameCount())
                              : QString());
  return true;
}

void CKorrinView::OnAnimationPlayedThrough() {
  if (!slideWaitsForAnimation_) return;
  slideWaitsForAnimation_ = false;
  if (doc_->m_slideShowRunning && slideTimer_ != 0) doc_->ShowNextSlide();
}

void CKorrinView::ReadNeighboursAhead() {
  if (ImagePrefetcher* prefetcher = doc_->GetPrefetcher()) prefetcher->Want(stepper_.Neighbours());
}

void CKorrinView::ShowPosition() {
  emit folderChanged();
  // A running show tells its own place in the show.
  if (doc_->m_slideShowRunning) return;
  services_.SetPositionText(QString::fromStdString(stepper_.PositionText()));
}

void CKorrinView::keyPressEvent(QKeyEvent* event) {
  if (AnimationKey(*event)) {
    event->accept();
    return;
  }
  const bool fits = !pan_.CanPanX() && !pan_.CanPanY();
  if (fits && event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
    const int id = event->key() == Qt::Key_Right ? cmd::kViewNextImage : cmd::kViewPreviousImage;
    const std::optional<CommandUpdate> rule = OnUpdateCommand(id);
    if (rule && rule->enabled) OnCommand(id);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CKorrinView::wheelEvent(QWheelEvent* event) {
  if ((event->modifiers() & Qt::ControlModifier) == 0) {
    WheelWithoutControl(*event);
    event->accept();
    return;
  }
  // Fine-grained wheels send parts of a notch; a step is taken per notch.
  wheelRest_ += event->angleDelta().y();
  while (wheelRest_ >= kWheelNotch) {
    wheelRest_ -= kWheelNotch;
    ZoomAbout(event->position(), true);
  }
  while (wheelRest_ <= -kWheelNotch) {
    wheelRest_ += kWheelNotch;
    ZoomAbout(event->position(), false);
  }
  event->accept();
}

void CKorrinView::WheelWithoutControl(const QWheelEvent& event) {
  if (pan_.CanPanX() || pan_.CanPanY()) {
    // A picture larger than the window scrolls: up and down, or sideways
    // where it is only wider (or with Shift, or a wheel that tilts).
    QPoint delta = event.pixelDelta().isNull() ? event.angleDelta() / 2 : event.pixelDelta();
    if (!pan_.CanPanY() || (event.modifiers() & Qt::ShiftModifier) != 0) {
      delta = QPoint(delta.x() + delta.y(), 0);
    }
    const QPoint before = pan_.Origin();
    const QSize shown = ShownSize();
    // Within the picture's bounds, as a drag moves it.
    const QPoint origin(
        pan_.CanPanX() ? std::clamp(before.x() + delta.x(), width() - shown.width(), 0)
                       : before.x(),
        pan_.CanPanY() ? std::clamp(before.y() + delta.y(), height() - shown.height(), 0)
                       : before.y());
    if (origin == before) return;
    pan_.Place(shown, size(), origin);
    update();
    return;
  }
  if (!GetWheelStepsPictures(services_.GetSettings())) return;
  // A picture that fits: a notch away steps to the next picture, towards
  // the user to the previous one.
  wheelRest_ += event.angleDelta().y();
  while (wheelRest_ >= kWheelNotch || wheelRest_ <= -kWheelNotch) {
    const bool back = wheelRest_ > 0;
    wheelRest_ += back ? -kWheelNotch : kWheelNotch;
    const int id = back ? cmd::kViewPreviousImage : cmd::kViewNextImage;
    const std::optional<CommandUpdate> rule = OnUpdateCommand(id);
    if (rule && rule->enabled) OnCommand(id);
  }
}

void CKorrinView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == slideTimer_ && slideTimer_ != 0) {
    // An animation runs through once before the show moves on.
    if (player_ && !player_->PlayedThrough() && !player_->Paused()) {
      slideWaitsForAnimation_ = true;
      return;
    }
    doc_->ShowNextSlide();
    return;
  }
  QWidget::timerEvent(event);
}

// ---- painting ------------------------------------------------------------------

void CKorrinView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const platform::DisplayProfile display = platform::CurrentDisplay();
  auto dc = platform::DeviceContext::ForPainter(
      painter, {platform::DeviceKind::kWindow, width(), height(), display.dpiX, display.dpiY,
                display.bitsPerPixel, display.rasterCaps});
  if (!dc) return;

  const QRect clip = event->rect().normalized();
  if (const ReducedPicture* reduced = doc_->IncomingReduced()) {
    PaintReduced(painter, *dc, *reduced, clip);
    return;
  }
  if (!doc_->IncomingFittedSize().isEmpty()) {
    // Its reduced copy is still being read: the window's background.
    FillAround(*dc, clip, QRect());
    return;
  }
  if (const DecodedRows* incoming = doc_->IncomingRows()) {
    PaintIncoming(painter, *dc, *incoming, clip);
    return;
  }

  const QSize image = ShownSize();
  const bool scaled = zoom_.Scale() != 1.0 || devicePixelRatioF() != 1.0;
  // A new image at its own size leaves the line left of and above it alone;
  // anywhere else (scaled, or moved into the middle) an image covers its own
  // rectangle only, and the background goes where it was before.
  const bool newImagePlace = !scaled && pan_.Origin() == ViewPanState::kNewImageOrigin;
  const QRect imageRect = newImagePlace ? QRect(QPoint(0, 0), image) : QRect(pan_.Origin(), image);
  FillAround(*dc, clip, imageRect);

  platform::Bitmap* bitmap = doc_->GetDisplayBitmap();
  if (bitmap != nullptr && (scaled || player_)) {
    PaintScaled(painter, clip);
  } else if (bitmap != nullptr) {
    std::optional<WaitCursor> wait;
    if (static_cast<long long>(image.width()) * image.height() > kWaitCursorPixels) wait.emplace();
    std::unique_ptr<platform::DeviceContext> memory =
        platform::DeviceContext::CreateMemory(nullptr);
    platform::Bitmap* oldBitmap = memory ? memory->SelectBitmap(bitmap) : nullptr;
    if (oldBitmap != nullptr) {
      platform::Palette* palette = doc_->GetImage().GetDisplayPaletteFor(*dc);
      platform::Palette* oldPalette = nullptr;
      if (palette != nullptr) {
        oldPalette = dc->SelectPalette(palette, true);
        dc->RealizePalette();
      }
      // Only the part of the image that is to be painted is copied.
      const QPoint origin = pan_.Origin();
      const QRect shown = QRect(origin, image) & clip;
      if (!shown.isEmpty()) {
        platform::CopyArea(*dc, shown.x(), shown.y(), shown.width(), shown.height(), memory.get(),
                           shown.x() - origin.x(), shown.y() - origin.y(),
                           platform::kRopSourceCopy);
        NoteFirstImagePaint();
      }
      if (palette != nullptr) dc->SelectPalette(oldPalette, false);
      memory->SelectBitmap(oldBitmap);
    }
  }
}

void CKorrinView::FillAround(platform::DeviceContext& dc, const QRect& clip, const QRect& image) {
  const QRegion rest = QRegion(clip) - QRegion(image.normalized());
  if (rest.isEmpty()) return;
  if (!m_bkBrush) MakeBackgroundBrush();
  const QRect fill = rest.rectCount() == 1 ? rest.boundingRect() : clip;
  if (m_bkBrush) dc.FillRect(fill, *m_bkBrush);
}

void CKorrinView::PaintIncoming(QPainter& painter, platform::DeviceContext& dc,
                                const DecodedRows& incoming, const QRect& clip) {
  const qreal ratio = devicePixelRatioF();
  // After the reader let go of the pixels and before the open shows the
  // whole picture, what is on the screen stays: nothing is painted.
  (void)incoming.LookAtRows([&](const std::uint8_t* pixels, int width, int, int rows) {
    // Only whole rows of the widget are shown; what is below them is not in.
    const QRect in(incomingOrigin_, QSize(static_cast<int>(std::ceil(width / ratio)),
                                          static_cast<int>(std::floor(rows / ratio))));
    FillAround(dc, clip, in);
    const QRect part = in & clip;
    if (part.isEmpty()) return;
    const QImage picture(pixels, width, rows, static_cast<qsizetype>(width) * 3,
                         QImage::Format_RGB888);
    const QRectF from(QPointF(part.topLeft() - incomingOrigin_) * ratio,
                      QSizeF(part.size()) * ratio);
    painter.drawImage(QRectF(part), picture, from & QRectF(picture.rect()));
    NoteFirstImagePaint();
  });
}

void CKorrinView::PaintReduced(QPainter& painter, platform::DeviceContext& dc,
                               const ReducedPicture& picture, const QRect& clip) {
  const QSize full(picture.FullWidth(), picture.FullHeight());
  ViewZoom fitted;
  fitted.SetFit(full, DeviceClientSize());
  const QSize device = fitted.ScaledSize(full);
  const qreal ratio = devicePixelRatioF();
  const QSize shown(static_cast<int>(std::ceil(device.width() / ratio)),
                    static_cast<int>(std::ceil(device.height() / ratio)));
  const QRect place(ViewZoom::PlacedOrigin(QPoint(0, 0), shown, size()), shown);
  FillAround(dc, clip, place);
  if ((place & clip).isEmpty()) return;
  const QImage pixels(picture.Pixels(), picture.Width(), picture.Height(),
                      static_cast<qsizetype>(picture.Width()) * 3, QImage::Format_RGB888);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRectF(place), pixels);
  NoteFirstImagePaint();
  doc_->NoteReducedPainted();
}

const QImage& CKorrinView::ScaledSource() {
  if (player_) return player_->Frame();
  const platform::Bitmap* bitmap = doc_->GetDisplayBitmap();
  const QImage& pixels = bitmap->pixels();
  if (pixels.format() == QImage::Format_RGB32 || pixels.format() == QImage::Format_RGB888) {
    return pixels;
  }
  if (rgb32_.isNull()) rgb32_ = bitmap->ToRgb32();
  return rgb32_;
}

void CKorrinView::PaintScaled(QPainter& painter, const QRect& clip) {
  const QImage& source = ScaledSource();
  const QSize device = zoom_.ScaledSize(ImageSize());
  const qreal ratio = devicePixelRatioF();
  const QRectF target(QPointF(pan_.Origin()), QSizeF(device) / ratio);
  const QRectF visible = target & QRectF(clip);
  if (visible.isEmpty()) return;
  if (zoom_.Scale() < 1.0) {
    // Shrunk: the reduced copy has one pixel per device pixel.
    const QImage& reduced = reduced_.Reduced(source, device);
    if (reduced.isNull()) return;
    const QRectF from((visible.topLeft() - target.topLeft()) * ratio, visible.size() * ratio);
    painter.drawImage(visible, reduced, from);
  } else {
    // Enlarged (or at its own size on a high-density screen): only the
    // visible part of the image is scaled.
    const double perPixel = zoom_.Scale() / ratio;
    const QRectF from((visible.topLeft() - target.topLeft()) / perPixel, visible.size() / perPixel);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_.Scale() < kSharpFromScale);
    painter.drawImage(visible, source, from);
  }
  NoteFirstImagePaint();
}

void CKorrinView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // As the pan state's origin goes back to the corner (below).
  if (doc_->IncomingRows() != nullptr) incomingOrigin_ = QPoint(0, 0);
  const QPoint before = pan_.Origin();
  zoom_.Resize(ImageSize(), DeviceClientSize());
  pan_.Resize(ShownSize(), size());
  if (zoom_.GetMode() == ViewZoom::Mode::kZoomed && event->oldSize().isValid()) {
    // A zoomed picture keeps what was in the middle of the window there.
    const QSize grown = size() - event->oldSize();
    pan_.Place(ShownSize(), size(), before + QPoint(grown.width() / 2, grown.height() / 2));
  }
  if (zoom_.GetMode() != ViewZoom::Mode::kActualSize || CentresSmallPictures()) PlaceImage();
  update();
}

bool CKorrinView::CentresSmallPictures() const {
  return doc_->m_slideShowRunning || window()->isFullScreen() ||
         GetCentreSmallPictures(services_.GetSettings());
}

// ---- panning -------------------------------------------------------------------

void CKorrinView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pan_.ButtonDown(event->position().toPoint());
  QWidget::mousePressEvent(event);
}

void CKorrinView::mouseMoveEvent(QMouseEvent* event) {
  const QSize image = ShownSize();
  // While the button is held Qt keeps sending this widget the mouse (the
  // capture), so a drag only has to be noted.
  const ViewPanState::MoveResult result =
      pan_.MouseMove(event->position().toPoint(), image, rect());
  setCursor(CursorShapeFor(pan_.CursorId()));
  if (result.originMoved) {
    if (zoom_.GetMode() == ViewZoom::Mode::kActualSize) {
      update(QRect(QPoint(0, 0), image));
    } else {
      update();
    }
  }
  QWidget::mouseMoveEvent(event);
}

void CKorrinView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pan_.ButtonUp();
  QWidget::mouseReleaseEvent(event);
}

// ---- printing ------------------------------------------------------------------

bool CKorrinView::PrintOn(QPrinter& printer) {
  printer.setFromTo(1, 1);
  printer.setDocName(doc_->GetTitle());
  const CSettingsStore& settings = services_.GetSettings();
  return PrintImageOn(printer, doc_->GetImage(), doc_->GetDisplayBitmap(),
                      platform::kTrueColourRasterCaps,
                      {GetPrintFitToPage(settings), GetPrintCentre(settings)});
}

void CKorrinView::OnFilePrint() {
  QPrinter* printer = services_.GetPrinter();
  QPrintDialog dialog(printer, window());
  // One page, always.
  dialog.setMinMax(1, 1);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  // Where the picture goes on the page, kept for the next print and the
  // preview.
  auto* options = new QWidget;
  options->setObjectName(QStringLiteral("printPlacement"));
  options->setWindowTitle(QCoreApplication::translate("View", "Picture"));
  auto* fit = new QCheckBox(QCoreApplication::translate("View", "&Fit to page"), options);
  fit->setObjectName(QStringLiteral("printFitToPage"));
  fit->setChecked(GetPrintFitToPage(services_.GetSettings()));
  auto* centre = new QCheckBox(QCoreApplication::translate("View", "C&entre on the page"), options);
  centre->setObjectName(QStringLiteral("printCentre"));
  centre->setChecked(GetPrintCentre(services_.GetSettings()));
  auto* layout = new QVBoxLayout(options);
  layout->addWidget(fit);
  layout->addWidget(centre);
  layout->addStretch(1);
  dialog.setOptionTabs({options});
  if (ExecModalDialog(dialog) != QDialog::Accepted) return;
  SetPrintFitToPage(services_.GetSettings(), fit->isChecked());
  SetPrintCentre(services_.GetSettings(), centre->isChecked());
  PrintOn(*printer);
}

void CKorrinView::OnFilePrintPreview() {
  QPrintPreviewDialog dialog(services_.GetPrinter(), window());
  dialog.setObjectName(QStringLiteral("printPreviewDialog"));
  // A page is hard to see in the dialog's own small size, and its bar's
  // print and close buttons would hide behind its overflow menu.
  const QFontMetrics metrics = dialog.fontMetrics();
  const QSize usable(metrics.averageCharWidth() * kPreviewColumns,
                     metrics.height() * kPreviewLines);
  GrowToUsableSize(dialog, window()->isVisible() ? usable.expandedTo(window()->size()) : usable);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { PrintOn(*printer); });
  ExecModalDialog(dialog);
}

bool CKorrinView::PrintDirect(const QString& printerName) {
  QPrinter* printer = services_.GetPrinter();
  if (!printerName.isEmpty()) printer->setPrinterName(printerName);
  if (printer->isValid() && PrintOn(*printer)) return true;
  ShowAppMessageBox(
      nullptr,
      printerName.isEmpty()
          ? QCoreApplication::translate("View", "The image could not be printed.")
          : QCoreApplication::translate("View", "The image could not be printed on %1.")
                .arg(printerName),
      MessageButtons::Ok, MessageIcon::Exclamation);
  return false;
}
