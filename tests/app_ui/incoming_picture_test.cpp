// A picture that is still being read when it is opened: its top rows show as
// they come in, nothing else of the document changes until the open ends,
// and a picture found damaged part-way ends as any damaged file does. The
// read is held part-way through the prefetcher's progress hook.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/core/image/image_prefetch.h"
#include "app/core/image/reduced_picture.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/view/korrin_view.h"
#include "imagelib/core/decoded_rows.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// The reads of the prefetcher wait at the row past `allowedRows` until
// allowed further.
std::mutex holdLock;
std::condition_variable holdMoved;
int allowedRows = INT_MAX;

int HoldRows(unsigned current, int) {
  std::unique_lock<std::mutex> guard(holdLock);
  // A test that never lets go fails rather than hangs.
  if (!holdMoved.wait_for(guard, std::chrono::seconds(10),
                          [current] { return static_cast<int>(current) < allowedRows; })) {
    allowedRows = INT_MAX;
  }
  return 1;
}

void AllowRows(int rows) {
  {
    std::lock_guard<std::mutex> guard(holdLock);
    allowedRows = rows;
  }
  holdMoved.notify_all();
}

const QColor kBackground(0x40, 0x40, 0x40);

QImage Painted(QWidget* view) {
  QImage image(view->size(), QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  view->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// What the window system was last given of the view, not a fresh paint.
QImage OnScreen(QWidget* view) {
  QWidget* window = view->window();
  const QPoint at = view->mapTo(window, QPoint(0, 0));
  return view->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), view->width(), view->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The pixel of the test gradient at (x, y): red x, green y, blue 128.
QColor GradientAt(int x, int y) { return QColor(x % 256, y % 256, 128); }

class IncomingPictureTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // Start reads the settings again.
    SetFitToWindow(theSettings, false);
    theSettings.Save();
    // Each test's reads go through a prefetcher of its own.
    app_->AdoptPrefetcher(std::make_unique<ImagePrefetcher>(ImagePrefetcher::DefaultBudget()));
  }
  void TearDown() override {
    AllowRows(INT_MAX);
    poll_.reset();
    SetFitToWindow(theSettings, false);
    AppUiTest::TearDown();
    app_->AdoptPrefetcher(nullptr);
  }

  QString Write(const char* name, int width, int height) {
    const std::string path = scratch_.file(name);
    uitest::WriteImageFile(path, width, height, kImageTypePng);
    return QString::fromStdString(path);
  }
  // Changes compressed bytes of the file well past its top rows.
  static void Damage(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (qsizetype i = bytes.size() * 7 / 10, n = 0; n < 64; ++i, ++n) bytes[i] ^= 0x5A;
    file.seek(0);
    file.write(bytes);
  }

  // Has the prefetcher read `path` held after `rows` rows, and calls `look`
  // once, from within the open, when those rows are in.
  void HoldReadAt(const QString& path, int rows, std::function<void()> look) {
    HoldReadUntil(
        path, rows,
        [this, rows] {
          const DecodedRows* incoming = Doc() != nullptr ? Doc()->IncomingRows() : nullptr;
          return incoming != nullptr && incoming->RowsDone() >= rows;
        },
        std::move(look));
  }
  // The same, `look` called once `shown` says what it waits for shows.
  void HoldReadUntil(const QString& path, int rows, std::function<bool()> shown,
                     std::function<void()> look) {
    ImagePrefetcher* prefetcher = app_->GetPrefetcher();
    ASSERT_NE(prefetcher, nullptr);
    prefetcher->SetReadProgressForTesting(&HoldRows);
    AllowRows(rows);
    prefetcher->Want({path.toStdString()});
    look_ = std::move(look);
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(2);
    QObject::connect(poll_.get(), &QTimer::timeout, [this, shown, sightings = 0]() mutable {
      if (!look_ || !shown()) return;
      // The document looks at the picture on a timer of its own: a tick
      // later it has passed it on to the window and the view, however busy
      // the machine is.
      if (++sightings < 2) return;
      // One idle pass first, as the window would have had.
      Frame()->UpdateCommandUI();
      std::function<void()> once = std::move(look_);
      look_ = nullptr;
      once();
      AllowRows(INT_MAX);
    });
    poll_->start();
  }

  bool Enabled(const char* name) const {
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action != nullptr && action->isEnabled();
  }

  testpaths::ScratchDir scratch_;
  std::function<void()> look_;
  std::unique_ptr<QTimer> poll_;
};

TEST_F(IncomingPictureTest, TopRowsShowAsTheyComeAndTheEndIsAsBefore) {
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  Frame()->resize(700, 500);
  RunIdle(20);
  CKorrinView* view = app_->GetView();
  const QString path = Write("tall.png", 300, 2000);
  constexpr int kHeld = 100;

  QImage early;
  std::vector<std::pair<const char*, bool>> enabledWhileComing;
  HoldReadAt(path, kHeld, [&] {
    early = Painted(view);
    for (const char* name :
         {"fileSave", "fileOpen", "filePrint", "viewZoomIn", "viewNextImage", "slideShowBegin"}) {
      enabledWhileComing.emplace_back(name, Enabled(name));
    }
  });
  ASSERT_TRUE(Doc()->OpenImageFile(path));
  ASSERT_FALSE(early.isNull()) << "the open waited for the held rows";

  // The rows that were in show where the picture goes; nothing below them.
  const QPoint at = ViewPanState::kNewImageOrigin;
  EXPECT_EQ(early.pixelColor(at.x() + 10, at.y() + 5), GradientAt(10, 5));
  EXPECT_EQ(early.pixelColor(at.x() + 250, at.y() + kHeld - 1), GradientAt(250, kHeld - 1));
  for (int y : {kHeld + 2, 200, view->height() - 1}) {
    EXPECT_EQ(early.pixelColor(at.x() + 10, y), kBackground) << "row " << y << " was not in";
  }
  EXPECT_EQ(early.pixelColor(400, 20), kBackground) << "right of the picture";
  for (const auto& [name, enabled] : enabledWhileComing) {
    EXPECT_FALSE(enabled) << name << " while the picture comes in";
  }
  EXPECT_EQ(Doc()->IncomingRows(), nullptr);
  EXPECT_TRUE(Doc()->HasDisplayBitmap());
  EXPECT_EQ(Doc()->GetTitle(), "tall.png");
  RunIdle();
  EXPECT_TRUE(Enabled("fileSave"));
  EXPECT_TRUE(Enabled("fileOpen"));
  const QImage whole = Painted(view);
  EXPECT_EQ(whole.pixelColor(at.x() + 10, at.y() + 300), GradientAt(10, 300));
  for (int y = at.y(); y < at.y() + kHeld; y += 7) {
    EXPECT_EQ(whole.pixelColor(at.x() + 120, y), early.pixelColor(at.x() + 120, y))
        << "the early rows were final";
  }

  // The same file opened with nothing read ahead paints the same.
  Doc()->GetImage().Clear();
  Doc()->RebuildDisplayBitmap();
  app_->GetPrefetcher()->Want({});
  ASSERT_TRUE(Doc()->OpenImageFile(path));
  EXPECT_EQ(Painted(view), whole);
}

TEST_F(IncomingPictureTest, AFittedPictureShowsOnlyWhenWhole) {
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  Frame()->resize(700, 500);
  RunIdle(20);
  SetFitToWindow(theSettings, true);
  const QString path = Write("fitted.png", 300, 2000);
  bool sawRows = false;
  HoldReadAt(path, 100, [&] { sawRows = true; });
  // The open waits for the whole picture, so the read is let go from here.
  std::thread release([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    AllowRows(INT_MAX);
  });
  const bool opened = Doc()->OpenImageFile(path);
  release.join();
  ASSERT_TRUE(opened);
  EXPECT_FALSE(sawRows) << "no rows of a fitted picture before it is whole";
  EXPECT_TRUE(app_->GetView()->Zoom().IsFit());
}

// A JPEG of four flat quarters, red, green, blue and yellow from the top left.
QString WriteQuarters(const std::string& path, int width, int height) {
  CImageObject image;
  EXPECT_EQ(image.CreateBlank(width, height), 0);
  std::uint8_t* p = image.LockPixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 3) {
      const int quarter = (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
      static constexpr std::uint8_t kColours[4][3] = {
          {220, 30, 30}, {30, 200, 40}, {40, 60, 220}, {240, 220, 40}};
      std::copy(kColours[quarter], kColours[quarter] + 3, p);
    }
  }
  image.UnlockPixels();
  KrnFileId id;
  EXPECT_EQ(image.SaveFile(path, kImageTypeJpeg, PasswordKey(), id), 0);
  return QString::fromStdString(path);
}

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
         std::abs(a.blue() - b.blue()) <= 12;
}

// A fitted JPEG far larger than the screen shows whole, read smaller, while
// its full-size picture is still being read; nothing acts on the smaller
// one, and the open ends in the pixels of a plain full-size read.
TEST_F(IncomingPictureTest, AFittedJpegShowsWholeReducedFirstAndEndsInItsFullPixels) {
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  Frame()->resize(700, 500);
  RunIdle(20);
  SetFitToWindow(theSettings, true);
  const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
  const int width = screen.width() * 5 / 2;
  const int height = screen.height() * 5 / 2;
  const QString path = WriteQuarters(scratch_.file("large.jpg"), width, height);
  CKorrinView* view = app_->GetView();

  QImage early;
  QSize reducedSize;
  bool imageWhileReduced = true;
  std::vector<std::pair<const char*, bool>> enabledWhileReduced;
  HoldReadUntil(
      path, 16, [this] { return Doc() != nullptr && Doc()->IncomingReduced() != nullptr; },
      [&] {
        early = Painted(view);
        const ReducedPicture* reduced = Doc()->IncomingReduced();
        reducedSize = QSize(reduced->Width(), reduced->Height());
        imageWhileReduced = Doc()->GetImage().HasImage();
        for (const char* name : {"fileSave", "fileSaveAs", "filePrint", "editCopy",
                                 "viewActualSize", "viewZoomIn", "viewNextImage"}) {
          enabledWhileReduced.emplace_back(name, Enabled(name));
        }
      });
  ASSERT_TRUE(Doc()->OpenImageFile(path));
  ASSERT_FALSE(early.isNull()) << "the open waited for the full-size picture";
  EXPECT_LE(reducedSize.width(), width / 2);
  EXPECT_FALSE(imageWhileReduced) << "the document holds no picture until the full one is in";
  for (const auto& [name, enabled] : enabledWhileReduced) {
    EXPECT_FALSE(enabled) << name << " while the reduced picture shows";
  }
  EXPECT_EQ(Doc()->IncomingReduced(), nullptr);

  // The document's picture is the file read at its full size.
  CImageObject plain;
  KrnFileId id;
  ASSERT_EQ(plain.LoadFile(path.toStdString(), PasswordKey(), id), 0);
  CImageObject& shown = Doc()->GetImage();
  ASSERT_EQ(shown.GetSize(), plain.GetSize());
  EXPECT_EQ(shown.GetSize(), (ImageSize{width, height}));
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
  EXPECT_EQ(std::memcmp(shown.LockPixels(), plain.LockPixels(), bytes), 0);
  shown.UnlockPixels();
  plain.UnlockPixels();

  // The reduced picture stood where the full one shows, in its colours.
  RunIdle();
  ASSERT_TRUE(view->Zoom().IsFit());
  const QImage whole = Painted(view);
  const double scale = view->Zoom().Scale() / view->devicePixelRatioF();
  const int shownWidth = static_cast<int>(width * scale);
  const int shownHeight = static_cast<int>(height * scale);
  const QPoint origin((view->width() - shownWidth) / 2, (view->height() - shownHeight) / 2);
  for (auto [fx, fy] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
    const QPoint at = origin + QPoint(shownWidth * fx / 4, shownHeight * fy / 4);
    EXPECT_TRUE(Near(early.pixelColor(at), whole.pixelColor(at)))
        << at.x() << "," << at.y() << ": " << early.pixelColor(at).name().toStdString() << " then "
        << whole.pixelColor(at).name().toStdString();
    EXPECT_NE(whole.pixelColor(at), kBackground);
  }
  for (const QPoint at : {origin - QPoint(1, 1), QPoint(view->width() - 1, view->height() - 1)}) {
    if (!view->rect().contains(at) || QRect(origin, QSize(shownWidth, shownHeight)).contains(at)) {
      continue;
    }
    EXPECT_EQ(early.pixelColor(at), kBackground) << at.x() << "," << at.y();
  }

  // Saving writes the full-size picture.
  const QString saved = QString::fromStdString(scratch_.file("saved.png"));
  ASSERT_TRUE(Doc()->SaveImageToPath(saved));
  CImageObject back;
  ASSERT_EQ(back.LoadFile(saved.toStdString(), PasswordKey(), id), 0);
  EXPECT_EQ(back.GetSize(), (ImageSize{width, height}));
}

TEST_F(IncomingPictureTest, APictureDamagedPartWayEndsAsADamagedFile) {
  const QString path = Write("damaged.png", 300, 3000);
  Damage(path);
  QImage early;
  // More rows than the first window (of at most 80% of the screen) shows.
  HoldReadAt(path, QApplication::primaryScreen()->availableGeometry().height(), [&] {
    ASSERT_TRUE(Frame()->isVisible()) << "the window shows the rows it can";
    // Its paints so far reach the screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    early = OnScreen(app_->GetView());
  });
  QImage whenTold;
  SetMessageBoxHandlerForTesting([&](const QString& text, MessageButtons, MessageIcon) {
    messages_.push_back({text, MessageButtons::Ok, MessageIcon::Information, false});
    whenTold = OnScreen(app_->GetView());
    return MessageAnswer::Ok;
  });
  ASSERT_EQ(Start({path}), CKorrinApp::StartResult::Run);
  ASSERT_FALSE(early.isNull());
  const QPoint at(10, 20);
  EXPECT_EQ(early.pixelColor(at), GradientAt(at.x(), at.y())) << "its top rows showed";

  ASSERT_EQ(messages_.size(), 1u);
  ASSERT_FALSE(whenTold.isNull());
  EXPECT_EQ(whenTold.pixelColor(at), kBackground) << "none of it is left when the error shows";
  EXPECT_FALSE(Doc()->HasDisplayBitmap());
  EXPECT_EQ(Doc()->GetTitle(), "Untitled");
  EXPECT_TRUE(Frame()->isVisible());
  EXPECT_EQ(Painted(app_->GetView()).pixelColor(at), kBackground);

  // The error is the one the file gives when read with nothing ahead.
  const QString told = messages_.front().text;
  messages_.clear();
  app_->GetPrefetcher()->Want({});
  EXPECT_FALSE(Doc()->OpenImageFile(path));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_.front().text, told);
}

}  // namespace
