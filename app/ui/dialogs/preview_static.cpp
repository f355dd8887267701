/*
 * Loads a file into a thumbnail that fits the widget and paints it centred, or puts a stock
 * picture from the resources in its place when the file is protected or fails to load. A showing
 * starts by clearing the thumbnail and the recorded full size, and only a successful load records
 * a size again, so a placeholder leaves the size at (0, 0). Painting works from the thumbnail
 * alone and does not go back to the file.
 */
#include "app/ui/dialogs/preview_static.h"

#include <QApplication>
#include <QPainter>

#include "app/core/files/path_helpers.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "app/core/image/sealed_image_io.h"
#include "app/ui/desktop/bitmap_resources.h"
#include "app/ui/desktop/wait_cursor.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/display.h"

CPreviewStatic::CPreviewStatic(QWidget* parent)
    : QWidget(parent), thumbnail_(std::make_unique<CImageObject>()) {
  setObjectName(QStringLiteral("preview"));
  // Qt does not erase the background for this widget, so paintEvent must cover every pixel itself:
  // the border, then the white box.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here because the unique_ptr needs the complete CImageObject to delete it, and the header
// only declares that class.
CPreviewStatic::~CPreviewStatic() = default;

QRect CPreviewStatic::Box() const { return rect().adjusted(1, 1, -1, -1); }

bool CPreviewStatic::ShowPreview(const QString& path) {
  ClearPreview();
  const std::string file = path.toStdString();
  bool shown = false;
  if (ImageTypeFromExtension(GetExtension(file)) == kImageTypeKrn || IsSealedFile(file)) {
    // A protected file would need its password.
    shown = thumbnail_->LoadFromBitmapResource(resource::kProtectedPreview) == kErrNone;
  } else {
    WaitCursor wait;
    CImageObject image;
    PasswordKey key;
    KrnFileId id;
    const QRect box = Box();
    // The copy is tried only after a successful load; a failure of either step leads to the same
    // placeholder.
    if (image.LoadFile(file, key, id) != kErrNone ||
        thumbnail_->MakeFittedCopy(image, box.width(), box.height()) != kErrNone) {
      thumbnail_->LoadFromBitmapResource(resource::kUnreadablePreview);
    } else {
      fullSize_ = QSize(image.GetSize().cx, image.GetSize().cy);
      shown = true;
    }
  }
  // Paints at once, where the update() in ClearPreview only queues a paint for the event loop.
  repaint();
  return shown;
}

void CPreviewStatic::ClearPreview() {
  thumbnail_->Clear();
  fullSize_ = QSize(0, 0);
  update();
}

void CPreviewStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect box = Box();
  painter.fillRect(box, Qt::white);
  if (!thumbnail_->HasImage()) return;

  const platform::DisplayProfile display = platform::CurrentDisplay();
  auto dc = platform::DeviceContext::ForPainter(
      painter, {platform::DeviceKind::kWindow, width(), height(), display.dpiX, display.dpiY,
                display.bitsPerPixel, display.rasterCaps});
  if (!dc) return;
  const ImageSize size = thumbnail_->GetSize();
  // Centres within the box: in a widget 100 wide the box is 98 wide from x = 1, so a thumbnail 60
  // wide starts at (98 - 60) / 2 + 1 = 20.
  const int left = (box.width() - size.cx) / 2 + box.left();
  const int top = (box.height() - size.cy) / 2 + box.top();
  // Unscaled, and never beyond the box.
  const QRect target = QRect(left, top, size.cx, size.cy) & box;
  // The far edges are computed as start plus extent because QRect::right() and bottom() lie one
  // pixel short of that.
  thumbnail_->Draw(dc.get(), {target.left(), target.top(), target.left() + target.width(),
                              target.top() + target.height()});
}
