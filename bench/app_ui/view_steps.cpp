// Times the view's per-frame work on a large picture: one step of a drag
// (the picture moved by ten pixels and the window painted) and one step of
// the zoom (a scale up or down the ladder and the window painted), each at
// a scale where the picture is shrunk, so that the reduced copy is what is
// drawn. Prints medians in milliseconds; a frame at 60 per second has 16.7.
//
//   QT_QPA_PLATFORM=offscreen bench_view_steps [IMAGE] [STEPS]
// Without IMAGE a 6000 x 4000 gradient is made.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/core/image/image_object.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/shell/command_line.h"
#include "app/ui/shell/korrin_app.h"
#include "app/ui/shell/korrin_doc.h"
#include "app/ui/shell/main_frame.h"
#include "app/ui/view/korrin_view.h"

namespace {

struct Timing {
  double median = 0;
  double slowest = 0;
};

Timing Summary(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  if (values.empty()) return {};
  return {values[values.size() / 2], values.back()};
}

template <typename Step>
Timing TimeSteps(int steps, QWidget* view, Step step) {
  QImage canvas(view->size(), QImage::Format_RGB32);
  std::vector<double> ms;
  for (int i = 0; i < steps; ++i) {
    const auto start = std::chrono::steady_clock::now();
    step(i);
    view->render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  return Summary(ms);
}

void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(view, &event);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("KORRIN_HOME", home.path().toLocal8Bit());
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  CKorrinApp app(qtArgc, qtArgv);
  const int steps = argc > 2 ? std::max(3, std::atoi(argv[2])) : 30;

  std::string image = argc > 1 ? argv[1] : std::string();
  if (image.empty()) {
    image = QDir(home.path()).filePath(QStringLiteral("large.bmp")).toStdString();
    CImageObject gradient;
    if (gradient.CreateBlank(6000, 4000) != 0) return 1;
    std::uint8_t* p = gradient.LockPixels();
    for (int y = 0; y < 4000; ++y) {
      for (int x = 0; x < 6000; ++x) {
        *p++ = static_cast<std::uint8_t>(x);
        *p++ = static_cast<std::uint8_t>(y);
        *p++ = static_cast<std::uint8_t>(x ^ y);
      }
    }
    gradient.UnlockPixels();
    PasswordKey key;
    KrnFileId id;
    if (gradient.SaveFile(image, kImageTypeBmp, key, id) != 0) return 1;
  }

  if (app.InitInstance(ParseCommandLine({QStringLiteral("/dde")})) !=
      CKorrinApp::StartResult::Run) {
    return 1;
  }
  CMainFrame* frame = app.GetMainFrame();
  frame->resize(1600, 1000);
  QApplication::processEvents();
  CKorrinView* view = app.GetView();
  if (!app.GetDocument()->OpenImageFile(QString::fromStdString(image))) return 1;
  const QSize size = view->ShownSize();

  const auto trigger = [frame](const char* name) {
    frame->findChild<QAction*>(QString::fromLatin1(name))->trigger();
  };
  // 50%: shrunk, and larger than the window both ways.
  trigger("viewActualSize");
  trigger("viewZoomOut");
  trigger("viewZoomOut");
  const double scale = view->Zoom().Scale();
  QImage canvas(view->size(), QImage::Format_RGB32);
  view->render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());

  const QPoint middle(view->width() / 2, view->height() / 2);
  Mouse(view, QEvent::MouseButtonPress, middle, Qt::LeftButton);
  Mouse(view, QEvent::MouseMove, middle, Qt::LeftButton);
  const Timing pan = TimeSteps(steps, view, [&](int i) {
    // Back and forth, so the picture never reaches its edge.
    const int dx = (i % 20 < 10 ? -10 : 10) * (i % 10 + 1);
    Mouse(view, QEvent::MouseMove, middle + QPoint(dx, dx / 2), Qt::LeftButton);
  });
  Mouse(view, QEvent::MouseButtonRelease, middle, Qt::NoButton);

  const Timing zoom =
      TimeSteps(steps, view, [&](int i) { trigger(i % 2 == 0 ? "viewZoomOut" : "viewZoomIn"); });
  trigger("viewFitToWindow");
  const Timing fit = TimeSteps(1, view, [](int) {});

  std::printf("picture %d x %d, window %d x %d, drawn at %.0f%%\n", size.width(), size.height(),
              view->width(), view->height(), scale * 100);
  std::printf("pan step (10-pixel drag and paint): median %.2f ms, slowest %.2f ms\n", pan.median,
              pan.slowest);
  std::printf("zoom step (between 50%% and 33%%, and paint): median %.2f ms, slowest %.2f ms\n",
              zoom.median, zoom.slowest);
  std::printf("first paint after Fit to Window: %.2f ms\n", fit.median);
  std::printf("frame budget at 60 per second: 16.67 ms\n");
  app.ExitInstance();
  return 0;
}
