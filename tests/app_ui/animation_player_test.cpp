// The animation player on frames of its own making (delays, passes, pause and
// step, the frames it keeps within its budget), and the view playing an
// animated file: the frames on screen, the keys, and a turned picture that
// is no longer the animation's.
#include "app/ui/view/animation_player.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>

#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/view/korrin_view.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/wait_until.h"

namespace {

// Frames whose every pixel is the frame's number, with the delays given.
class CountedFrames final : public AnimationFrames {
 public:
  // The counters belong to the caller, so a test can still read them once the player owns this
  // object. They must outlive it.
  CountedFrames(std::vector<int> delays, int plays, int* decoded, int* rewound)
      : delays_(std::move(delays)), plays_(plays), decoded_(decoded), rewound_(rewound) {}
  [[nodiscard]] int width() const override { return 2; }
  [[nodiscard]] int height() const override { return 1; }
  [[nodiscard]] int frameCount() const override { return static_cast<int>(delays_.size()); }
  [[nodiscard]] int plays() const override { return plays_; }
  // Writes one frame of 2 x 1 pixels at three bytes each, hence the 6, and hands out the delay
  // exactly as given, so that a floor seen by a test is the player's work.
  ImageError Next(std::uint8_t* rgb, int* delayMs) override {
    // Starts over by itself after the last frame without touching rewound_, which therefore counts
    // only explicit Rewind() calls.
    if (next_ == delays_.size()) next_ = 0;
    std::fill(rgb, rgb + 6, static_cast<std::uint8_t>(next_));
    *delayMs = delays_[next_++];
    ++*decoded_;
    return kErrNone;
  }
  void Rewind() override {
    next_ = 0;
    ++*rewound_;
  }

 private:
  std::vector<int> delays_;
  int plays_;
  std::size_t next_ = 0;
  int* decoded_;
  int* rewound_;
};

class AnimationPlayerTest : public ::testing::Test {
 protected:
  // Builds a player over CountedFrames that count into this fixture's members. With keptBytes left
  // at 0, three of these small frames are all kept, so 0 does not mean that nothing is kept.
  std::unique_ptr<AnimationPlayer> Play(std::vector<int> delays, int plays,
                                        std::size_t keptBytes = 0) {
    return std::make_unique<AnimationPlayer>(
        std::make_unique<CountedFrames>(std::move(delays), plays, &decoded_, &rewound_),
        std::vector<std::uint8_t>(), keptBytes);
  }
  // Red, green and blue all hold the frame's number, so red alone tells which frame is painted.
  static int Shown(const AnimationPlayer& player) { return qRed(player.Frame().pixel(0, 0)); }

  int decoded_ = 0;
  int rewound_ = 0;
};

// Delays of 0 and 10 ms are shown for 100 ms, while 11 and 250 stay as they are: the floor
// replaces values up to 10 and does not lift 11.
TEST_F(AnimationPlayerTest, DelaysHaveTheFloorAndTheFilesPassesAreKept) {
  std::unique_ptr<AnimationPlayer> player = Play({0, 10, 11, 250}, 2);
  QSignalSpy through(player.get(), &AnimationPlayer::playedThrough);
  const struct {
    int frame;
    int delay;
  } expected[] = {{0, 100}, {1, 100}, {2, 11}, {3, 250}};
  // The test ends each delay by hand and runs no event loop, so it does not wait for real time.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& e : expected) {
      SCOPED_TRACE(::testing::Message() << "pass " << pass << " frame " << e.frame);
      EXPECT_EQ(player->FrameIndex(), e.frame);
      EXPECT_EQ(Shown(*player), e.frame);
      EXPECT_EQ(player->ShownDelay(), e.delay);
      // Asked before the delay ends, so even the last frame of the second pass is not yet the end;
      // the eighth FrameDelayEnded() makes it so.
      EXPECT_FALSE(player->Ended());
      player->FrameDelayEnded();
    }
    EXPECT_EQ(through.count(), 1) << "told once, after the first pass";
    EXPECT_TRUE(player->PlayedThrough());
  }
  EXPECT_TRUE(player->Ended()) << "two plays";
  EXPECT_EQ(player->FrameIndex(), 3) << "the last frame stays";
  // Space after the end plays it again.
  player->TogglePause();
  player->TogglePause();
  // Pausing and resuming after the end starts again from frame 0.
  EXPECT_FALSE(player->Ended());
  EXPECT_EQ(player->FrameIndex(), 0);
}

TEST_F(AnimationPlayerTest, FramesAreKeptWhileTheyFitElseDecodedOnEveryPass) {
  {
    std::unique_ptr<AnimationPlayer> player = Play({50, 50, 50}, 0);
    // Nine steps over three frames make three whole passes, back to frame 0.
    for (int i = 0; i < 9; ++i) player->FrameDelayEnded();
    EXPECT_EQ(player->KeptFrames(), 3u);
    EXPECT_EQ(decoded_, 3) << "later passes show the kept frames";
    EXPECT_EQ(player->FrameIndex(), 0);
    EXPECT_FALSE(player->Ended()) << "plays for ever";
  }
  // Both players count into the same members. Only decoded_ is cleared, so the rewinds checked
  // below are those of both blocks together.
  decoded_ = 0;
  {
    // Room for one frame of 2 x 1 RGB32 pixels, not three.
    std::unique_ptr<AnimationPlayer> player = Play({50, 50, 50}, 0, 8);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(Shown(*player), i % 3);
      player->FrameDelayEnded();
    }
    // Nothing stays kept once the frames do not all fit, not even the one there is room for.
    EXPECT_EQ(player->KeptFrames(), 0u);
    // The frame shown at the start and one for each of the nine steps.
    EXPECT_EQ(decoded_, 10);
    EXPECT_EQ(rewound_, 3) << "each pass decodes from the first frame";
  }
}

TEST_F(AnimationPlayerTest, PauseHoldsTheFrameAndStepGoesOnByOne) {
  std::unique_ptr<AnimationPlayer> player = Play({40, 40, 40}, 0);
  player->TogglePause();
  EXPECT_TRUE(player->Paused());
  // Two steps lead from frame 0 to 2 and leave the player paused.
  player->StepFrame();
  player->StepFrame();
  EXPECT_EQ(player->FrameIndex(), 2);
  EXPECT_TRUE(player->Paused());
  player->StepFrame();
  EXPECT_EQ(player->FrameIndex(), 0) << "after the last, the first";
  player->TogglePause();
  EXPECT_FALSE(player->Paused());
  // The timer goes on from the frame stepped to.
  ASSERT_TRUE(uitest::WaitUntil([&] { return player->FrameIndex() == 1; }, 5000));
}

class AnimatedViewTest : public AppUiTest {
 protected:
  // Fit to window is off so that a picture pixel covers one view pixel, which the comparison of
  // painted pixels relies on. The view is fetched last, since Start() has to succeed first.
  void SetUp() override {
    AppUiTest::SetUp();
    SetFitToWindow(theSettings, false);
    ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
    Frame()->resize(600, 400);
    RunIdle(20);
    view_ = app_->GetView();
  }
  // Sent straight to the view, so the keyboard focus does not matter. The text suits Space and
  // Period, the keys used here.
  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : ".");
    QApplication::sendEvent(view_, &press);
  }
  static QString Fixture(const char* name) {
    return QString::fromStdString((testpaths::Fixtures() / "modern" / name).string());
  }
  CKorrinView* view_ = nullptr;
};

TEST_F(AnimatedViewTest, AnAnimatedFilePlaysAndTheKeysHoldAndStepIt) {
  ASSERT_TRUE(Doc()->OpenImageFile(Fixture("animated.webp")));
  AnimationPlayer* player = view_->Animation();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->FrameCount(), 2);
  EXPECT_EQ(player->Frame().size(), QSize(48, 32));
  // The frames follow each other on their own.
  ASSERT_TRUE(uitest::WaitUntil([&] { return player->FrameIndex() == 1; }, 5000));

  Key(Qt::Key_Space);
  EXPECT_TRUE(player->Paused());
  // The timer may have moved on before the key arrived, so the held frame can be either of the two
  // and the step is checked relative to it.
  const int held = player->FrameIndex();
  Key(Qt::Key_Period);
  EXPECT_EQ(player->FrameIndex(), (held + 1) % 2);
  EXPECT_TRUE(Frame()->StatusTextPane()->text().startsWith(QStringLiteral("Frame ")));
  // What the view paints is the frame on screen.
  QImage shot(view_->size(), QImage::Format_RGB32);
  // The image has the view's size, so a point in the view is the same point in the image; adding
  // the pan origin leads to the picture's own pixel.
  view_->render(&shot);
  const QPoint origin = view_->Pan().Origin();
  EXPECT_EQ(shot.pixel(origin + QPoint(5, 5)), player->Frame().pixel(5, 5));
  Key(Qt::Key_Space);
  EXPECT_FALSE(player->Paused());

  // A turned picture is no longer the animation's frames.
  auto* turn = Frame()->findChild<QAction*>(QStringLiteral("imageRotateRight"));
  ASSERT_NE(turn, nullptr);
  RunIdle();
  turn->trigger();
  // The view has given up its player, so the pointer fetched earlier must not be used from here
  // on.
  EXPECT_EQ(view_->Animation(), nullptr);
  // Nor is a still picture.
  ASSERT_TRUE(Doc()->OpenImageFile(Fixture("animated.webp")));
  // Opening the file again brings the animation back, so the null after the still picture is due
  // to that picture and not to the turn.
  EXPECT_NE(view_->Animation(), nullptr);
  ASSERT_TRUE(Doc()->OpenImageFile(Fixture("blocks.webp")));
  EXPECT_EQ(view_->Animation(), nullptr);
  // AVIF sequences and JPEG XL animations play too.
  for (const char* name : {"animated.avif", "animated.jxl"}) {
    ASSERT_TRUE(Doc()->OpenImageFile(Fixture(name))) << name;
    // Stops the test here on null, before the next line goes through the pointer.
    ASSERT_NE(view_->Animation(), nullptr) << name;
    EXPECT_EQ(view_->Animation()->FrameCount(), 2) << name;
  }
}

}  // namespace
