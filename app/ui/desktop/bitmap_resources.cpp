#include "app/ui/desktop/bitmap_resources.h"

#include <string>

#include <QFileInfo>
#include <QPixmap>

#include "app/ui/shell/command_table.h"
#include "platform/graphics/bitmap_resources.h"

// Resources of this library are compiled into a static library, so they are
// registered by hand before their first use.
static void EnsureResources() {
  static const bool once = [] {
    Q_INIT_RESOURCE(korrin_ui);
    return true;
  }();
  (void)once;
}

QString BitmapResourcePath(int number) {
  return QString::fromStdString(
      platform::BitmapResourcePath(platform::ResourceModule::Application(), number));
}

QString IconResourcePath(int number, int size) {
  EnsureResources();
  return QStringLiteral(":/icons/%1_%2.png").arg(number).arg(size);
}

QImage LoadBitmapImage(int number) {
  EnsureResources();
  QImage image(BitmapResourcePath(number), "BMP");
  return image;
}

QIcon LoadIconResource(int number) {
  EnsureResources();
  QIcon icon;
  for (int size : {16, 32, 48}) {
    const QString path = IconResourcePath(number, size);
    if (QFileInfo::exists(path)) icon.addFile(path, QSize(size, size));
  }
  return icon;
}

namespace {

// A toolbar strip of `count` pictures, each `size` device pixels square, with
// the light grey made transparent; a null image when it is missing or too small.
QImage ToolbarStrip(const QString& path, int size, int count) {
  EnsureResources();
  QImage strip(path, "BMP");
  if (strip.isNull() || strip.width() < size * count || strip.height() < size) return QImage();
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  // Light grey marks the pixels where the button face shows through.
  const QRgb transparent = qRgb(192, 192, 192);
  for (int y = 0; y < strip.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x) {
      if ((row[x] & 0xFFFFFF) == (transparent & 0xFFFFFF)) row[x] = 0;
    }
  }
  return strip;
}

}  // namespace

QString HighDensityBitmapResourcePath(int number) {
  return QString::fromStdString(
      platform::BitmapResourcePath(platform::ResourceModule::Application(),
                                   platform::ResourceId(std::to_string(number) + "@2x")));
}

QList<QIcon> LoadToolbarIcons(int count) {
  QList<QIcon> icons;
  const int size = kToolbarButtonSize;
  const QImage strip = ToolbarStrip(BitmapResourcePath(resource::kToolbarBitmap), size, count);
  if (strip.isNull()) return icons;
  const QImage fine =
      ToolbarStrip(HighDensityBitmapResourcePath(resource::kToolbarBitmap), size * 2, count);
  for (int i = 0; i < count; ++i) {
    QIcon icon(QPixmap::fromImage(strip.copy(i * size, 0, size, size)));
    if (!fine.isNull()) {
      // Drawn at twice the size for screens of twice the density.
      QPixmap pixmap = QPixmap::fromImage(fine.copy(i * size * 2, 0, size * 2, size * 2));
      pixmap.setDevicePixelRatio(2);
      icon.addPixmap(pixmap);
    }
    icons.append(icon);
  }
  return icons;
}
