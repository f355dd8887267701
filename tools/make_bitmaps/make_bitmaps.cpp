// Paints the viewer's own pictures and writes them as files: the application
// icon in six sizes, the splash bitmap, the toolbar strip (and the same at
// twice the size for high-density screens), the two preview
// placeholders and a sample photograph-like image. Run by hand when a picture
// changes; its output is committed under app/ui/resources and app/ui/samples.
//
//   korrin_make_bitmaps OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/resources/{bitmaps,icons}/... and OUTPUT_FOLDER/samples/.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr QRgb kToolbarTransparent = 0xFFC0C0C0;  // light grey: the button face shows

const QColor kInk(32, 32, 40);
const QColor kFrameBlue(38, 86, 160);
const QColor kSky(120, 180, 235);
const QColor kHill(60, 150, 80);
const QColor kSun(250, 200, 60);
const QColor kGold(230, 170, 40);
const QColor kRed(200, 40, 40);
const QColor kGreen(40, 160, 60);

bool Save(const QImage& image, const QString& path, const char* format) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!image.save(path, format)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("wrote %s (%dx%d)\n", qPrintable(path), image.width(), image.height());
  return true;
}

// A padlock whose body fills `r` (the shackle rises above it).
void DrawPadlock(QPainter& p, const QRectF& r, const QColor& body) {
  const qreal w = r.width();
  QPen shackle(QColor(90, 90, 100), std::max(1.0, w * 0.16));
  shackle.setCapStyle(Qt::FlatCap);
  p.setPen(shackle);
  p.setBrush(Qt::NoBrush);
  const QRectF arc(r.left() + w * 0.2, r.top() - w * 0.45, w * 0.6, w * 0.8);
  QPainterPath path;
  path.moveTo(arc.left(), r.top() + 1);
  path.lineTo(arc.left(), arc.center().y());
  path.arcTo(arc, 180, -180);
  path.lineTo(arc.right(), r.top() + 1);
  p.drawPath(path);
  p.setPen(QPen(body.darker(160), std::max(1.0, w * 0.06)));
  p.setBrush(body);
  p.drawRoundedRect(r, w * 0.12, w * 0.12);
  p.setPen(Qt::NoPen);
  p.setBrush(body.darker(250));
  const QPointF c(r.center().x(), r.top() + r.height() * 0.42);
  p.drawEllipse(c, w * 0.11, w * 0.11);
  p.drawRect(QRectF(c.x() - w * 0.045, c.y(), w * 0.09, r.height() * 0.3));
}

// A framed landscape in `r`: sky, sun and hills.
void DrawLandscape(QPainter& p, const QRectF& r, qreal frame) {
  p.setPen(Qt::NoPen);
  p.setBrush(kFrameBlue);
  p.drawRoundedRect(r, frame, frame);
  const QRectF inner = r.adjusted(frame, frame, -frame, -frame);
  QLinearGradient sky(inner.topLeft(), inner.bottomLeft());
  sky.setColorAt(0, kSky.lighter(110));
  sky.setColorAt(1, QColor(200, 230, 250));
  p.setBrush(sky);
  p.drawRect(inner);
  p.save();
  p.setClipRect(inner);
  p.setBrush(kSun);
  p.drawEllipse(QPointF(inner.left() + inner.width() * 0.72, inner.top() + inner.height() * 0.3),
                inner.width() * 0.13, inner.width() * 0.13);
  QPainterPath hills;
  hills.moveTo(inner.bottomLeft());
  hills.lineTo(inner.left(), inner.top() + inner.height() * 0.7);
  hills.quadTo(inner.left() + inner.width() * 0.3, inner.top() + inner.height() * 0.35,
               inner.left() + inner.width() * 0.55, inner.top() + inner.height() * 0.68);
  hills.quadTo(inner.left() + inner.width() * 0.8, inner.top() + inner.height() * 0.5,
               inner.right(), inner.top() + inner.height() * 0.62);
  hills.lineTo(inner.bottomRight());
  hills.closeSubpath();
  p.setBrush(kHill);
  p.drawPath(hills);
  p.restore();
}

QImage Icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  DrawLandscape(p, QRectF(s * 0.03, s * 0.08, s * 0.84, s * 0.7), std::max(1.0, s * 0.07));
  DrawPadlock(p, QRectF(s * 0.56, s * 0.56, s * 0.4, s * 0.36), kGold);
  return image;
}

QImage Splash() {
  const int w = 420, h = 260;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient bg(0, 0, w, h);
  bg.setColorAt(0, QColor(16, 32, 72));
  bg.setColorAt(1, QColor(24, 110, 140));
  p.fillRect(image.rect(), bg);
  // A faint ring pattern behind the text.
  p.setPen(QPen(QColor(255, 255, 255, 22), 2));
  for (int i = 1; i < 9; ++i) p.drawEllipse(QPointF(w * 0.82, h * 0.2), i * 22.0, i * 22.0);
  p.drawImage(QRectF(28, 62, 112, 112), Icon(112));
  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPixelSize(58);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(255, 255, 255));
  p.drawText(QRectF(158, 60, 250, 72), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Korrin"));
  QFont sub(QStringLiteral("DejaVu Sans"));
  sub.setPixelSize(17);
  p.setFont(sub);
  p.setPen(QColor(200, 225, 240));
  p.drawText(QRectF(160, 128, 250, 48), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("Images that stay private"));
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  p.drawLine(QPointF(28, 210), QPointF(w - 28, 210));
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(12);
  p.setFont(small);
  p.setPen(QColor(170, 200, 220));
  p.drawText(QRectF(28, 216, w - 56, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("BMP  GIF  JPEG  PCX  PNG  TGA  TIFF  WMF  KRN"));
  return image;
}

// Toolbar pictures, drawn at 23 x 23 on transparency.
using Picture = std::function<void(QPainter&)>;

void Page(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(250, 250, 250));
  QPainterPath path;
  const qreal fold = r.width() * 0.3;
  path.moveTo(r.topLeft());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.bottomRight());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.drawPath(path);
}

void Floppy(QPainter& p, const QRectF& r, const QColor& body) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(body);
  p.drawRoundedRect(r, 1.5, 1.5);
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.38));
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55, r.width() * 0.7,
                    r.height() * 0.45));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const qreal a = std::atan2(to.y() - from.y(), to.x() - from.x());
  const qreal l = 4.5;
  QPolygonF head;
  head << to << QPointF(to.x() - l * std::cos(a - 0.6), to.y() - l * std::sin(a - 0.6))
       << QPointF(to.x() - l * std::cos(a + 0.6), to.y() - l * std::sin(a + 0.6));
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(head);
}

void Key(QPainter& p, const QColor& c) {
  p.setPen(QPen(c.darker(170), 1));
  p.setBrush(c);
  p.drawEllipse(QPointF(7, 8), 4.5, 4.5);
  p.drawRect(QRectF(10.5, 6.8, 10, 2.6));
  p.drawRect(QRectF(16, 9, 2, 3.5));
  p.drawRect(QRectF(19, 9, 2, 3));
  p.setBrush(QColor(192, 192, 192));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(6, 8), 1.5, 1.5);
}

const Picture kPictures[] = {
    // Open: an opening folder.
    [](QPainter& p) {
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(230, 190, 80));
      p.drawRect(QRectF(2.5, 6.5, 16, 12));
      p.drawRect(QRectF(2.5, 4.5, 6, 2));
      p.setBrush(QColor(250, 215, 110));
      QPolygonF lid;
      lid << QPointF(5.5, 10.5) << QPointF(21.5, 10.5) << QPointF(18.5, 18.5) << QPointF(2.5, 18.5);
      p.drawPolygon(lid);
    },
    // Save As: a disk with a pencil.
    [](QPainter& p) {
      Floppy(p, QRectF(2.5, 2.5, 14, 14), QColor(60, 90, 170));
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 200, 60));
      QPolygonF pencil;
      pencil << QPointF(12, 19) << QPointF(20, 11) << QPointF(22, 13) << QPointF(14, 21)
             << QPointF(11.5, 21.5);
      p.drawPolygon(pencil);
    },
    // Save As KRN: a disk with a padlock.
    [](QPainter& p) {
      Floppy(p, QRectF(2.5, 2.5, 14, 14), QColor(60, 90, 170));
      DrawPadlock(p, QRectF(12.5, 14, 9, 7.5), kGold);
    },
    // Batch to KRN: pages going into a padlock.
    [](QPainter& p) {
      Page(p, QRectF(1.5, 1.5, 8, 10));
      Page(p, QRectF(4.5, 4.5, 8, 10));
      Arrow(p, QPointF(9, 17), QPointF(15, 12), kGreen);
      DrawPadlock(p, QRectF(13, 15, 9, 7), kGold);
    },
    // Batch from KRN: a padlock giving pages.
    [](QPainter& p) {
      DrawPadlock(p, QRectF(1.5, 5, 9, 7), kGold);
      Arrow(p, QPointF(7, 16), QPointF(12, 19), kGreen);
      Page(p, QRectF(11.5, 4.5, 8, 10));
      Page(p, QRectF(14.5, 9.5, 8, 11));
    },
    // Enable the password manager: a key with a tick.
    [](QPainter& p) {
      Key(p, kGold);
      p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      QPolygonF tick;
      tick << QPointF(10, 16.5) << QPointF(13.5, 20) << QPointF(20.5, 13);
      p.drawPolyline(tick);
    },
    // Disable the password manager: a key with a cross.
    [](QPainter& p) {
      Key(p, kGold);
      p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(12, 13.5), QPointF(19.5, 21));
      p.drawLine(QPointF(19.5, 13.5), QPointF(12, 21));
    },
    // Begin the slide show.
    [](QPainter& p) {
      p.setPen(QPen(kGreen.darker(150), 1));
      p.setBrush(kGreen);
      QPolygonF play;
      play << QPointF(6, 3.5) << QPointF(19.5, 11.5) << QPointF(6, 19.5);
      p.drawPolygon(play);
    },
    // Stop the slide show.
    [](QPainter& p) {
      p.setPen(QPen(kRed.darker(150), 1));
      p.setBrush(kRed);
      p.drawRoundedRect(QRectF(5.5, 5.5, 12, 12), 1.5, 1.5);
    },
    // Print: a printer with a page.
    [](QPainter& p) {
      Page(p, QRectF(6.5, 1.5, 10, 8));
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(170, 170, 180));
      p.drawRoundedRect(QRectF(2.5, 8.5, 18, 8), 1.5, 1.5);
      p.setBrush(QColor(250, 250, 250));
      p.drawRect(QRectF(6.5, 14.5, 10, 6));
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawEllipse(QPointF(17.5, 11), 1, 1);
    },
};

// The strip of all pictures on the toolbar's transparent grey, `scale` device
// pixels to a picture's pixel (2 for high-density screens): anti-aliased edges
// are resolved to either the picture or the grey, so that no half-grey fringe
// stays when the grey is made transparent.
QImage ToolbarStrip(int scale) {
  const int size = 23 * scale;
  const int count = static_cast<int>(std::size(kPictures));
  QImage strip(size * count, size, QImage::Format_RGB32);
  strip.fill(kToolbarTransparent);
  for (int i = 0; i < count; ++i) {
    QImage cell(size, size, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    {
      QPainter p(&cell);
      p.setRenderHint(QPainter::Antialiasing);
      p.scale(scale, scale);
      kPictures[i](p);
    }
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb c = cell.pixel(x, y);
        if (qAlpha(c) < 110) continue;
        QRgb opaque = qRgb(qRed(c), qGreen(c), qBlue(c));
        // A picture pixel that happens to be the transparent grey is nudged.
        if ((opaque & 0xFFFFFF) == (kToolbarTransparent & 0xFFFFFF)) opaque = qRgb(191, 191, 191);
        strip.setPixel(i * size + x, y, opaque);
      }
    }
  }
  return strip;
}

// The preview placeholders: a page with a sign, 65 x 72.
QImage Placeholder(bool protectedFile) {
  QImage image(65, 72, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Page(p, QRectF(8.5, 4.5, 48, 62));
  if (protectedFile) {
    DrawPadlock(p, QRectF(19, 32, 27, 22), kGold);
  } else {
    p.setPen(QPen(kRed, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 24), QPointF(43, 49));
    p.drawLine(QPointF(43, 24), QPointF(22, 49));
  }
  return image;
}

// A colourful scene of 640 x 480 to open when no file is named.
QImage Sample() {
  const int w = 640, h = 480;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, h * 0.62);
  sky.setColorAt(0, QColor(40, 20, 90));
  sky.setColorAt(0.55, QColor(220, 90, 90));
  sky.setColorAt(1, QColor(255, 190, 90));
  p.fillRect(image.rect(), sky);
  QRadialGradient sun(QPointF(w * 0.62, h * 0.56), 90);
  sun.setColorAt(0, QColor(255, 245, 200));
  sun.setColorAt(0.45, QColor(255, 220, 120));
  sun.setColorAt(1, QColor(255, 190, 90, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(w * 0.62, h * 0.56), 90, 90);
  const QColor ridges[] = {QColor(120, 60, 120), QColor(80, 40, 100), QColor(40, 25, 70)};
  for (int layer = 0; layer < 3; ++layer) {
    QPainterPath path;
    const qreal base = h * (0.55 + layer * 0.11);
    path.moveTo(0, h);
    path.lineTo(0, base);
    for (int x = 0; x <= w; x += 8) {
      const qreal y = base - 28 * std::sin(x / (70.0 + layer * 25) + layer * 1.7) -
                      14 * std::sin(x / (23.0 + layer * 9) + layer);
      path.lineTo(x, y);
    }
    path.lineTo(w, h);
    path.closeSubpath();
    p.setBrush(ridges[layer]);
    p.drawPath(path);
  }
  // Water with the sun's reflection.
  QLinearGradient water(0, h * 0.82, 0, h);
  water.setColorAt(0, QColor(60, 60, 130));
  water.setColorAt(1, QColor(20, 20, 60));
  p.setBrush(water);
  p.drawRect(QRectF(0, h * 0.82, w, h * 0.18));
  p.setBrush(QColor(255, 210, 130, 150));
  for (int i = 0; i < 7; ++i) {
    const qreal y = h * 0.84 + i * 10;
    const qreal half = 60 - i * 7;
    p.drawRoundedRect(QRectF(w * 0.62 - half, y, half * 2, 3), 1.5, 1.5);
  }
  // Colour swatches along the bottom, handy for checking colours on screen.
  const QColor swatches[] = {Qt::red,     Qt::green,  Qt::blue,  Qt::cyan,
                             Qt::magenta, Qt::yellow, Qt::white, Qt::black};
  for (int i = 0; i < 8; ++i) {
    p.setBrush(swatches[i]);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.drawRect(QRectF(16 + i * 26, h - 30, 20, 18));
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString bitmaps = out + QStringLiteral("/resources/bitmaps/");
  const QString icons = out + QStringLiteral("/resources/icons/");
  bool ok = true;
  // 16 to 48 are the window icons; all of them are installed for the desktop.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    ok &= Save(Icon(size), icons + QStringLiteral("128_%1.png").arg(size), "PNG");
  }
  ok &= Save(Splash().convertToFormat(QImage::Format_RGB888), bitmaps + "102.bmp", "BMP");
  ok &= Save(ToolbarStrip(1).convertToFormat(QImage::Format_RGB888), bitmaps + "128.bmp", "BMP");
  ok &= Save(ToolbarStrip(2).convertToFormat(QImage::Format_RGB888), bitmaps + "128@2x.bmp", "BMP");
  ok &= Save(Placeholder(false).convertToFormat(QImage::Format_RGB888), bitmaps + "132.bmp", "BMP");
  ok &= Save(Placeholder(true).convertToFormat(QImage::Format_RGB888), bitmaps + "133.bmp", "BMP");
  ok &= Save(Sample(), out + QStringLiteral("/samples/sample.png"), "PNG");
  return ok ? 0 : 1;
}
