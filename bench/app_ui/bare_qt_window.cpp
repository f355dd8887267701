// The smallest Qt Widgets program that shows a window of the viewer's size and
// reports its first paint the way the viewer does: the floor against which the
// viewer's start-up is measured.
#include <cstdio>

#include <QApplication>
#include <QMainWindow>
#include <QPainter>

namespace {

class Surface : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(64, 64, 64));
    static bool done = false;
    if (!done) {
      done = true;
      std::fputs("korrin: first paint\n", stderr);
      std::fflush(stderr);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new Surface);
  window.resize(800, 600);
  window.show();
  return app.exec();
}
