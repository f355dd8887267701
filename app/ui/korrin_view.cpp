/*
 * Shows the document's display bitmap in a window, filling what lies around it with the background
 * colour. Hints from the document come in through OnUpdate, which resets the panning, runs the
 * slide timer or renews the brush, and asks for a repaint. Mouse and resize events change pan_,
 * and paintEvent reads its origin to place the bitmap. The print dialog, the preview and
 * PrintDirect all end in PrintOn, so a page is set up the same way on each route.
 */
#include "app/ui/korrin_view.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/core/image_object.h"
#include "app/core/settings_store.h"
#include "app/ui/command_ids.h"
#include "app/ui/dialog_exec.h"
#include "app/ui/korrin_doc.h"
#include "app/ui/startup_trace.h"
#include "app/ui/view_printing.h"
#include "app/ui/wait_cursor.h"
#include "app/ui/widget_prompts.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/display.h"
#include "platform/graphics/drawing_tools.h"
#include "platform/graphics/pixel_transfer.h"

namespace {

// Windows timers do not run faster than this.
constexpr int kShortestTimerMs = 10;

}  // namespace

CKorrinView::CKorrinView(CKorrinDoc* doc, ShellServices& services, QWidget* parent)
    : QWidget(parent), doc_(doc), services_(services) {
  setObjectName(QStringLiteral("view"));
  // Every paint covers what it is asked to (but the line left of and above a
  // new image), so nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The cursor follows the mouse over the image also while no button is down.
  setMouseTracking(true);
  // The hints, a new colour or a slide show's start among them, reach the view through this
  // connection.
  connect(doc_, &CKorrinDoc::viewsUpdated, this, &CKorrinView::OnUpdate);
}

CKorrinView::~CKorrinView() = default;

QSize CKorrinView::ImageSize() const {
  const ::ImageSize size = doc_->GetImage().GetSize();
  return QSize(size.cx, size.cy);
}

// Reads the colour from the settings, so a new colour must be stored before HINT_BKCOLOR_CHANGED
// is sent, as OnPreferences does.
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
      // The pan state must know the new sizes before the repaint, which draws at its origin.
      pan_.NewImage(ImageSize(), size());
      update();
      break;
    case HINT_SLIDESHOW_START: {
      // A start while the show is running replaces the timer; with two of them the older would
      // keep firing without its id being known here.
      if (slideTimer_ != 0) killTimer(slideTimer_);
      const long long period =
          static_cast<long long>(services_.GetSettings().GetSlideShowDelay()) * 1000;
      // The delay is in seconds: 5 gives 5000 ms and 0 is raised to 10 ms. The product is taken in
      // 64 bits, so 3000000 seconds becomes the largest int instead of overflowing.
      slideTimer_ = startTimer(static_cast<int>(
          std::clamp<long long>(period, kShortestTimerMs, std::numeric_limits<int>::max())));
      break;
    }
    case HINT_SLIDESHOW_STOP:
      if (slideTimer_ != 0) killTimer(slideTimer_);
      // Zero means no timer. A stale id could later match, or kill, another timer of this widget.
      slideTimer_ = 0;
      break;
    case HINT_BKCOLOR_CHANGED:
      MakeBackgroundBrush();
      update();
      break;
    default: break;
  }
}

// The ids named here and those acted on in OnCommand have to stay the same set.
bool CKorrinView::HandlesCommand(int commandId) const {
  return commandId == cmd::kFilePrint || commandId == cmd::kFilePrintPreview;
}

void CKorrinView::OnCommand(int commandId) {
  if (commandId == cmd::kFilePrint) OnFilePrint();
  if (commandId == cmd::kFilePrintPreview) OnFilePrintPreview();
}

// The document rules on printing.
std::optional<CommandUpdate> CKorrinView::OnUpdateCommand(int) const { return std::nullopt; }

void CKorrinView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == slideTimer_ && slideTimer_ != 0) {
    // The timer repeats, so slides keep coming until a stop hint kills it.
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

  const QSize image = ImageSize();
  const QRect imageRect(QPoint(0, 0), image);
  const QRect clip = event->rect().normalized();
  // The image is taken to cover its own size from the window's corner, whatever the pan origin. An
  // image at least as large as the window leaves no rest, and no background is drawn.
  const QRegion rest = QRegion(clip) - QRegion(imageRect.normalized());
  if (!rest.isEmpty()) {
    // The first paint can come before any colour hint, so the brush is made on demand.
    if (!m_bkBrush) MakeBackgroundBrush();
    // An 800x200 image in an 800x600 window leaves one strip, and only that is filled. A 300x200
    // image leaves an L of two rectangles, so the whole clip is filled and the image is drawn over
    // it; the fill must therefore come first.
    const QRect fill = rest.rectCount() == 1 ? rest.boundingRect() : clip;
    if (m_bkBrush) dc->FillRect(fill, *m_bkBrush);
  }

  platform::Bitmap* bitmap = doc_->GetDisplayBitmap();
  if (bitmap != nullptr) {
    std::optional<WaitCursor> wait;
    // The product is 64-bit because 60000 x 60000 pixels exceed an int. The optional keeps the
    // wait cursor up until the end of this block.
    if (static_cast<long long>(image.width()) * image.height() > kWaitCursorPixels) wait.emplace();
    std::unique_ptr<platform::DeviceContext> memory =
        platform::DeviceContext::CreateMemory(nullptr);
    platform::Bitmap* oldBitmap = memory ? memory->SelectBitmap(bitmap) : nullptr;
    // A null result means the bitmap was not selected, so there is nothing to copy or to restore.
    if (oldBitmap != nullptr) {
      platform::Palette* palette = doc_->GetImage().GetDisplayPaletteFor(*dc);
      platform::Palette* oldPalette = nullptr;
      if (palette != nullptr) {
        // The palette has to be selected and realized in the window's context before the copy, and
        // the old one goes back afterwards.
        oldPalette = dc->SelectPalette(palette, true);
        dc->RealizePalette();
      }
      // Only the part of the image that is to be painted is copied.
      const QPoint origin = pan_.Origin();
      // With the origin at (-100, -50), a 1000x800 image and a 400x300 clip at the corner, the
      // target is the whole clip and the copy starts at (100, 50) in the bitmap.
      const QRect shown = QRect(origin, image) & clip;
      if (!shown.isEmpty()) {
        platform::CopyArea(*dc, shown.x(), shown.y(), shown.width(), shown.height(), memory.get(),
                           shown.x() - origin.x(), shown.y() - origin.y(),
                           platform::kRopSourceCopy);
        NoteFirstImagePaint();
      }
      if (palette != nullptr) dc->SelectPalette(oldPalette, false);
      // The bitmap came from the document, so it is taken out of the memory context before that is
      // destroyed.
      memory->SelectBitmap(oldBitmap);
    }
  }
}

void CKorrinView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Passes on the new window size first, since the repaint asks pan_ where the image goes.
  pan_.Resize(ImageSize(), size());
  update();
}

// ---- panning -------------------------------------------------------------------

void CKorrinView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pan_.ButtonDown(event->position().toPoint());
  QWidget::mousePressEvent(event);
}

void CKorrinView::mouseMoveEvent(QMouseEvent* event) {
  const QSize image = ImageSize();
  // While the button is held Qt keeps sending this widget the mouse (the
  // capture), so a drag only has to be noted.
  const ViewPanState::MoveResult result =
      pan_.MouseMove(event->position().toPoint(), image, rect());
  setCursor(CursorShapeFor(pan_.CursorId()));
  // This is the rectangle that paintEvent counts as image, so a drag by itself triggers no
  // background fill.
  if (result.originMoved) update(QRect(QPoint(0, 0), image));
  QWidget::mouseMoveEvent(event);
}

void CKorrinView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pan_.ButtonUp();
  QWidget::mouseReleaseEvent(event);
}

// ---- printing ------------------------------------------------------------------

bool CKorrinView::PrintOn(QPrinter& printer) {
  // Common end of all print routes; the page range and the name are set before the image is handed
  // on.
  printer.setFromTo(1, 1);
  printer.setDocName(doc_->GetTitle());
  return PrintImageOn(printer, doc_->GetImage(), doc_->GetDisplayBitmap());
}

void CKorrinView::OnFilePrint() {
  QPrinter* printer = services_.GetPrinter();
  QPrintDialog dialog(printer, window());
  // One page, always.
  dialog.setMinMax(1, 1);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (ExecModalDialog(dialog) != QDialog::Accepted) return;
  PrintOn(*printer);
}

void CKorrinView::OnFilePrintPreview() {
  QPrintPreviewDialog dialog(services_.GetPrinter(), window());
  dialog.setObjectName(QStringLiteral("printPreviewDialog"));
  // A page is hard to see in the dialog's own small size.
  if (window()->isVisible()) dialog.resize(window()->size());
  // The preview emits this each time it needs its pages again, so PrintOn may run several times
  // for one dialog. It must be connected before the dialog is run.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { PrintOn(*printer); });
  ExecModalDialog(dialog);
}

// An empty name leaves the printer as it is set. An invalid printer and a failed print end in the
// same message and false.
bool CKorrinView::PrintDirect(const QString& printerName) {
  QPrinter* printer = services_.GetPrinter();
  if (!printerName.isEmpty()) printer->setPrinterName(printerName);
  if (printer->isValid() && PrintOn(*printer)) return true;
  ShowAppMessageBox(nullptr,
                    printerName.isEmpty()
                        ? QStringLiteral("The image could not be printed.")
                        : QStringLiteral("The image could not be printed on %1.").arg(printerName),
                    MessageButtons::Ok, MessageIcon::Exclamation);
  return false;
}
