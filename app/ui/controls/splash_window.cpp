#include "app/ui/controls/splash_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>

#include "app/ui/desktop/bitmap_resources.h"

namespace {

bool g_splashEnabled = false;
QPointer<CSplashWindow> g_splash;

// The keys held down since a key press took the splash away. A shortcut is
// pressed as several keys (Ctrl, then O): the first takes the splash away,
// and the others, until every one of them is up again, go no further.
QList<int> g_keysHeld;
QElapsedTimer g_keysHeldSince;
// A release that never came (the focus went elsewhere) does not keep the
// keyboard swallowed for long.
constexpr qint64 kLongestHoldMs = 3000;

bool SwallowsHeldKey(QEvent* event) {
  if (g_keysHeld.isEmpty()) return false;
  if (g_keysHeldSince.elapsed() > kLongestHoldMs) {
    g_keysHeld.clear();
    return false;
  }
  switch (event->type()) {
    case QEvent::ShortcutOverride: event->accept(); return true;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (!g_keysHeld.contains(key)) g_keysHeld << key;
      return true;
    }
    case QEvent::KeyRelease: {
      const auto* release = static_cast<QKeyEvent*>(event);
      if (!release->isAutoRepeat()) g_keysHeld.removeAll(release->key());
      return true;
    }
    case QEvent::ApplicationDeactivate: g_keysHeld.clear(); return false;
    default: return false;
  }
}

}  // namespace

void CSplashWindow::EnableSplashScreen(bool enable) { g_splashEnabled = enable; }

bool CSplashWindow::IsSplashScreenEnabled() { return g_splashEnabled; }

CSplashWindow* CSplashWindow::Current() { return g_splash.data(); }

void CSplashWindow::ShowSplashScreen(QWidget* mainFrame) {
  if (!g_splashEnabled || g_splash) return;
  QImage bitmap = LoadBitmapImage(resource::kSplashBitmap);
  if (bitmap.isNull()) return;
  g_splash = new CSplashWindow(std::move(bitmap), mainFrame);
  g_splash->show();
  g_splash->update();
}

CSplashWindow::CSplashWindow(QImage bitmap, QWidget* owner)
    // Above the main window also where a window manager would raise the
    // newly activated main window over it.
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      bitmap_(std::move(bitmap)),
      owner_(owner) {
  setObjectName(QStringLiteral("splashWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::ArrowCursor);
  setFixedSize(bitmap_.size());
  // Centred on the owner once it is visible, else on its screen.
  QRect area;
  if (owner_ != nullptr && owner_->isVisible()) {
    area = owner_->frameGeometry();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->geometry();
  }
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  timerId_ = startTimer(kDisplayMilliseconds, Qt::PreciseTimer);
}

CSplashWindow::~CSplashWindow() {
  if (g_splash == this) g_splash = nullptr;
}

void CSplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, bitmap_);
}

void CSplashWindow::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timerId_) HideSplashScreen();
}

void CSplashWindow::HideSplashScreen() {
  if (timerId_ != 0) killTimer(timerId_);
  timerId_ = 0;
  QWidget* owner = owner_;
  g_splash = nullptr;
  hide();
  deleteLater();
  if (owner != nullptr) owner->update();
}

bool CSplashWindow::PreTranslateAppEvent(QEvent* event) {
  if (!g_splash) return SwallowsHeldKey(event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Accepted so that no shortcut fires; the key press that follows takes
      // the splash away and is swallowed.
      event->accept();
      return true;
    case QEvent::KeyPress:
      g_keysHeld = {static_cast<QKeyEvent*>(event)->key()};
      g_keysHeldSince.start();
      g_splash->HideSplashScreen();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: g_splash->HideSplashScreen(); return true;
    default: return false;
  }
}
