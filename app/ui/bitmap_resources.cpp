/*
 * Finds bitmaps and icons by number among the compiled-in resources and turns them into Qt images
 * and icons. The loaders register the resources before they look anything up, and a missing
 * picture shows up as a null image, an empty icon or an empty list.
 */
#include "app/ui/bitmap_resources.h"

#include <QFileInfo>
#include <QPixmap>

#include "app/ui/command_table.h"
#include "platform/graphics/bitmap_resources.h"

// Resources of this library are compiled into a static library, so they are
// registered by hand before their first use.
static void EnsureResources() {
  // The static initialiser runs once, even with several threads arriving together. The function
  // stays outside any namespace because Q_INIT_RESOURCE does not work inside one.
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
    // Sizes without a file are left out, and Qt scales from those present.
    if (QFileInfo::exists(path)) icon.addFile(path, QSize(size, size));
  }
  return icon;
}

QList<QIcon> LoadToolbarIcons(int count) {
  QList<QIcon> icons;
  QImage strip = LoadBitmapImage(resource::kToolbarBitmap);
  const int size = kToolbarButtonSize;
  // The strip must hold all the buttons side by side: ten of 16 pixels need a width of 160.
  // Otherwise no icons are returned at all, rather than some of them.
  if (strip.isNull() || strip.width() < size * count || strip.height() < size) return icons;
  // The loop below reads each row as 32-bit pixels and writes alpha, which this format guarantees.
  strip = strip.convertToFormat(QImage::Format_ARGB32);
  // Light grey marks the pixels where the button face shows through.
  const QRgb transparent = qRgb(192, 192, 192);
  for (int y = 0; y < strip.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x) {
      // The mask ignores alpha, so only the colour 0xC0C0C0 counts. Writing 0 makes the pixel
      // fully transparent.
      if ((row[x] & 0xFFFFFF) == (transparent & 0xFFFFFF)) row[x] = 0;
    }
  }
  for (int i = 0; i < count; ++i) {
    icons.append(QIcon(QPixmap::fromImage(strip.copy(i * size, 0, size, size))));
  }
  return icons;
}
