// The strip of the folder's pictures: its order, its mark, its click, the
// lock of a protected file, and that it writes nothing anywhere.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "app/core/settings/viewer_settings.h"
#include "app/ui/shell/command_ids.h"
#include "app/ui/view/thumbnail_strip.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Saves a blank 64 by 48 picture at `path`. Without a password the key stays as constructed; with
// one, the key is made from its text, which is how the tests get a locked KRN file. A failed
// ASSERT leaves only this function, not the test that called it.
void WritePicture(const std::string& path, ImageTypeCode type, const std::string& password = {}) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(64, 48), 0);
  PasswordKey key;
  if (!password.empty()) key.SetFromText(password);
  KrnFileId id;
  ASSERT_TRUE(id.Generate(path, "tester"));
  ASSERT_EQ(image.SaveFile(path, type, key, id), 0) << path;
}

// Every file and folder under `root` with its size and time of change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(
    const fs::path& root) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> seen;
  // The error_code forms do not throw. A root that cannot be read gives an empty map, and a failed
  // step ends the walk with what was seen so far.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const bool file = it->is_regular_file(ec);
    // Folders count with size 0, but their time of change moves when an entry is added or removed,
    // so even a file written and deleted again between two snapshots can show.
    seen[it->path().string()] = {file ? it->file_size(ec) : 0, it->last_write_time(ec)};
  }
  return seen;
}

// Points an environment variable at a folder of the test's own while it lives.
class EnvironmentFolder {
 public:
  EnvironmentFolder(const char* name, fs::path folder) : name_(name), folder_(std::move(folder)) {
    // Copied into a string at once, because the setenv below may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv(name)) old_ = old;
    fs::create_directories(folder_);
    ::setenv(name, folder_.c_str(), 1);
  }
  ~EnvironmentFolder() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, so copying is ruled out.
  EnvironmentFolder(const EnvironmentFolder&) = delete;
  EnvironmentFolder& operator=(const EnvironmentFolder&) = delete;
  [[nodiscard]] const fs::path& folder() const { return folder_; }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  fs::path folder_;
  // Empty if the variable was not set before. The destructor then unsets it instead of leaving it
  // set to an empty text.
  std::optional<std::string> old_;
};

class ThumbnailStripTest : public AppUiTest {
 protected:
  // Needs a main window, so call it after Start. The cast gives null for a widget of another type,
  // which the tests check.
  ThumbnailStrip* Strip() const { return qobject_cast<ThumbnailStrip*>(Frame()->ThumbnailStrip()); }
};

TEST_F(ThumbnailStripTest, ListsTheFolderInOrderMarksTheCurrentOpensOnClickAndWritesNothing) {
  testpaths::ScratchDir dir;
  const std::string img1 = dir.file("img1.png");
  const std::string img2 = dir.file("img2.jpg");
  const std::string img10 = dir.file("img10.bmp");
  const std::string locked = dir.file("a.krn");
  // Written in another order than the expected one, so the order of creation cannot pass for
  // sorting.
  WritePicture(img2, kImageTypeJpeg);
  WritePicture(img10, kImageTypeBmp);
  WritePicture(img1, kImageTypePng);
  WritePicture(locked, kImageTypeKrn, "secret");
  // Set before Start, so the application sees these folders from the beginning. Being declared
  // after `dir`, both objects restore their variables before the scratch folder object is
  // destroyed.
  const EnvironmentFolder cache("XDG_CACHE_HOME", dir.path() / "cache");
  const EnvironmentFolder temporary("TMPDIR", dir.path() / "tmp");

  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  ThumbnailStrip* strip = Strip();
  ASSERT_NE(strip, nullptr);
  RunIdle();
  QAction* toggle = Frame()->Action(cmd::kViewThumbnailStrip);
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(toggle->isEnabled());
  EXPECT_EQ(toggle->isChecked(), strip->isVisible());
  // Whether the strip starts out visible depends on the settings. Hiding it first gives each later
  // trigger a known result.
  if (strip->isVisible()) toggle->trigger();
  EXPECT_FALSE(strip->isVisible());
  EXPECT_FALSE(GetShowThumbnailStrip(theSettings));
  toggle->trigger();
  EXPECT_TRUE(strip->isVisible());
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_TRUE(GetShowThumbnailStrip(theSettings)) << "kept for the next start";

  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(img2)));
  // The settings the open changed (the recent files) are written by now.
  RunIdle(50);
  const fs::path home = std::getenv("HOME");
  const auto homeBefore = Snapshot(home);
  const auto folderBefore = Snapshot(dir.path());

  // As plain text img10.bmp would come before img2.jpg; by number 2 comes before 10. The indexes
  // used below follow from this order: locked 0, img1 1, img2 2, img10 3.
  EXPECT_EQ(strip->Files(), (std::vector<std::string>{locked, img1, img2, img10}))
      << "the view's order: by name, numbers as numbers";
  EXPECT_EQ(strip->CurrentIndex(), 2);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return strip->StateOf(img1) == ThumbnailStrip::ItemState::kPicture; }));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return strip->StateOf(img10) == ThumbnailStrip::ItemState::kPicture; }));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return strip->StateOf(locked) == ThumbnailStrip::ItemState::kLocked; }));
  ASSERT_NE(strip->Maker(), nullptr);
  // The list of decoded files is final only when the maker has no work left; a count taken earlier
  // could miss a late decode.
  strip->Maker()->WaitUntilIdle();
  const std::vector<std::string> decoded = strip->Maker()->DecodedFilesForTesting();
  EXPECT_EQ(std::count(decoded.begin(), decoded.end(), locked), 0)
      << "a KRN file without its key is not decoded";
  EXPECT_EQ(strip->StateOf(img2), ThumbnailStrip::ItemState::kPicture) << "the current one too";

  EXPECT_TRUE(strip->rect().contains(strip->ItemRect(2))) << "the marked one in sight";
  // A click opens the picture as a step would, and the mark follows.
  QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->ItemRect(3).center());
  EXPECT_EQ(Doc()->GetPathName().toStdString(), img10);
  EXPECT_EQ(strip->CurrentIndex(), 3);
  // A click on the locked one asks for its password; cancelled, nothing opens.
  dialogActions_.push_back(uitest::Cancel());
  QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->ItemRect(0).center());
  // The answer was queued before the click, because the dialog opens while the click is being
  // handled. One dialog in all means that the click on img10 asked nothing.
  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(strip->StateOf(locked), ThumbnailStrip::ItemState::kLocked);
  // Gives delayed writes time to happen, so that the comparisons below would see them.
  RunIdle(50);

  EXPECT_EQ(Snapshot(home), homeBefore) << "nothing written under HOME";
  EXPECT_EQ(Snapshot(dir.path()), folderBefore) << "nor beside the pictures";
  EXPECT_TRUE(fs::is_empty(cache.folder())) << "nor in the cache folder";
  EXPECT_TRUE(fs::is_empty(temporary.folder())) << "nor in the temporary folder";

  // Full screen shows the picture alone.
  Frame()->SetFullScreen(true);
  EXPECT_FALSE(strip->isVisible());
  Frame()->SetFullScreen(false);
  // Leaving full screen brings back the state from before it: the strip was on, so it returns.
  EXPECT_TRUE(strip->isVisible());
  toggle->trigger();
  EXPECT_FALSE(strip->isVisible());
  EXPECT_FALSE(GetShowThumbnailStrip(theSettings));

  // The picture keeps its room: the window grows by the strip and shrinks back.
  Frame()->setGeometry(QRect(QPoint(20, 20), QSize(420, 300)));
  RunIdle(20);
  // The height without the strip, read after the new geometry has settled. Showing the strip must
  // add at least its preferred height, and hiding it must come back to exactly this value.
  const int low = Frame()->height();
  toggle->trigger();
  RunIdle(20);
  EXPECT_GE(Frame()->height(), low + strip->sizeHint().height());
  toggle->trigger();
  RunIdle(20);
  EXPECT_EQ(Frame()->height(), low);
}

TEST_F(ThumbnailStripTest, ALockedFileOpensInTheStripOnceItsKeyIsAtHand) {
  testpaths::ScratchDir dir;
  const std::string shown = dir.file("a.png");
  const std::string krn = dir.file("b.krn");
  WritePicture(shown, kImageTypePng);
  WritePicture(krn, kImageTypeKrn, "secret");
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  ThumbnailStrip* strip = Strip();
  ASSERT_NE(strip, nullptr);
  // The command toggles, so sending it while the strip is visible would hide it.
  if (!strip->isVisible()) Frame()->RouteCommand(cmd::kViewThumbnailStrip);
  ASSERT_TRUE(strip->isVisible());
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(shown)));
  // Locked first, so that the change to a picture further down must come from the key.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return strip->StateOf(krn) == ThumbnailStrip::ItemState::kLocked; }));

  // Logged in, the file opened once with its password: its key is kept, and
  // the strip may read it now.
  SetLoggedIn(true);
  // Has to come after Start, which turns the manager off.
  app_->SetPasswordManagerDisabled(false);
  dialogActions_.push_back(uitest::AnswerFilePassword("secret"));
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(krn)));
  // With a.png open again the KRN file is no longer the current picture, yet its item must show
  // one.
  ASSERT_TRUE(Doc()->OpenImageFile(QString::fromStdString(shown)));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return strip->StateOf(krn) == ThumbnailStrip::ItemState::kPicture; }));
  // Hides the strip again, since the command also changes theSettings, which outlives this test.
  Frame()->RouteCommand(cmd::kViewThumbnailStrip);
}

}  // namespace
