// The open dialog's preview panel: thumbnails, placeholders, the size text,
// the "&Preview" box kept for the process, and case-blind filters.
#include <filesystem>
#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QTest>

#include "app/core/image/image_types.h"
#include "app/ui/desktop/bitmap_resources.h"
#include "app/ui/dialogs/image_file_dialogs.h"
#include "app/ui/dialogs/prev_file_dlg.h"
#include "app/ui/dialogs/preview_static.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Opens the file dialog on a scratch folder and checks what its preview panel shows for each kind
// of entry. SetUp() writes the entries, OpenDialog() waits until the file model has listed them,
// and Select() moves the list's current index, which makes the panel load a thumbnail. The model
// lists a folder in the background, so nothing can be selected before that wait is over. Tests
// then read the thumbnail, the size text and the painted pixels. The preview switch is static and
// shared by all dialogs, so the fixture turns it on before and after each test.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Polls every 10 ms, at most 500 times with the default limit. QTest::qWait() handles events in
// between, which the background listing needs in order to arrive. The time spent in `condition`
// itself is not counted, and one last check follows the final wait.
bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
  for (int waited = 0; waited < ms; waited += 10) {
    if (condition()) return true;
    QTest::qWait(10);
  }
  return condition();
}

// Whether the thumbnail holds exactly the pixels of bitmap `number`.
bool ShowsBitmap(const CPreviewStatic& preview, int number) {
  const QImage expected = LoadBitmapImage(number).convertToFormat(QImage::Format_RGB888);
  // Locking is not a const operation, though the pixels are only read here.
  auto& thumbnail = const_cast<CImageObject&>(preview.Thumbnail());
  // The sizes must agree before any bytes are compared, or the loop below could read past the end
  // of the smaller picture.
  if (expected.isNull() || thumbnail.GetSize() != ImageSize{expected.width(), expected.height()})
    return false;
  const std::uint8_t* p = thumbnail.LockPixels();
  bool same = p != nullptr;
  for (int y = 0; same && y < expected.height(); ++y) {
    // Compared row by row because QImage pads each line to a multiple of four bytes, while the
    // thumbnail's rows follow each other without a gap. At a width of 5, a row has 15 bytes of
    // pixels but takes 16 in the QImage.
    same = std::memcmp(p + static_cast<size_t>(y) * expected.width() * 3, expected.constScanLine(y),
                       static_cast<size_t>(expected.width()) * 3) == 0;
  }
  thumbnail.UnlockPixels();
  return same;
}

class PreviewDialogTest : public AppUiTest {
 protected:
  void SetUp() override {
    AppUiTest::SetUp();
    // A test that unticks the box changes the switch for the whole process, so each test sets its
    // own starting point.
    CPrevFileDlg::SetPreviewEnabled(true);
    jpg_ = scratch_.file("photo.jpg");
    // The size texts and the thumbnail's expected height in the tests follow from these 640 x 480
    // pixels.
    uitest::WriteImageFile(jpg_, 640, 480, kImageTypeJpeg);
    uitest::WriteImageFile(scratch_.file("locked.krn"), 8, 8, kImageTypeKrn, "pw");
    uitest::WriteImageFile(scratch_.file("other.png"), 8, 8, kImageTypePng);
    // The name says JPEG but the content does not, so the file is listed like a photo and fails
    // only when it is read. The temporary stream closes at the end of the statement, which writes
    // the text out.
    std::ofstream(scratch_.file("broken.jpg")) << "this is no JPEG";
    std::filesystem::create_directory(scratch_.path() / "folder");
  }
  void TearDown() override {
    CPrevFileDlg::SetPreviewEnabled(true);
    AppUiTest::TearDown();
  }

  // A shown dialog on the scratch folder, its listing loaded.
  std::unique_ptr<CPrevFileDlg> OpenDialog() {
    auto dialog = std::make_unique<CPrevFileDlg>();
    ApplyFileDialogRequest(*dialog, OpenImageRequest(Q(scratch_.path().string())));
    // The last filter is chosen so that the PNG, the KRN file and the JPEGs are all listed. The
    // row count awaited below depends on it.
    dialog->selectNameFilter(dialog->nameFilters().back());
    dialog->show();
    auto* model = dialog->findChild<QFileSystemModel*>();
    EXPECT_TRUE(model != nullptr && WaitFor([&] {
                  // Four files and one folder make five rows. The count grows while the model is
                  // still reading the folder.
                  return model->rowCount(model->index(Q(scratch_.path().string()))) >= 5;
                }))
        << "the folder was listed";
    return dialog;
  }

  // Selects `path` in the dialog's list as a click would.
  static void Select(CPrevFileDlg& dialog, const std::string& path) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    const QModelIndex index = model->index(Q(path));
    ASSERT_TRUE(index.isValid()) << path;
    // Sets the current and the selected entry in one step through the selection model, so no mouse
    // position or scrolled row is involved.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  }

  testpaths::ScratchDir scratch_;
  std::string jpg_;
};

TEST_F(PreviewDialogTest, APhotoFillsTheBoxWidthAndItsSizeShows) {
  auto dialog = OpenDialog();
  // Nothing has been selected yet, so this is the panel's starting text.
  EXPECT_EQ(dialog->SizeText()->text(), "No Image");
  EXPECT_TRUE(dialog->PreviewBox()->isChecked());
  EXPECT_EQ(dialog->PreviewBox()->text(), "&Preview");

  Select(*dialog, jpg_);
  const QRect box = dialog->Preview()->Box();
  const ImageSize thumb = dialog->Preview()->Thumbnail().GetSize();
  EXPECT_EQ(thumb.cx, box.width());
  // The width sets the scale and the height follows, cut to a whole number. For a box 150 wide,
  // the scale is 640 / 150 = 4.267 and 480 / 4.267 = 112.5 becomes 112.
  EXPECT_EQ(thumb.cy, static_cast<int>(480 / (640.0 / box.width())));
  EXPECT_EQ(dialog->SizeText()->text(), "640 x 480\nPixels");
  EXPECT_EQ(dialog->Preview()->FullImageSize(), QSize(640, 480));

  // The panel sits right of the dialog's own controls.
  auto* files = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
  const QWidget* panel = dialog->findChild<QWidget*>(QStringLiteral("previewPanel"));
  ASSERT_NE(files, nullptr);
  ASSERT_NE(panel, nullptr);
  // Both positions are mapped into the dialog's coordinates, because the two widgets need not
  // share a parent. The panel's left edge may touch the right edge of the splitter but not overlap
  // it.
  EXPECT_GE(panel->mapTo(dialog.get(), QPoint(0, 0)).x(),
            files->mapTo(dialog.get(), QPoint(files->width(), 0)).x());

  // The picture as painted: white around the centred thumbnail.
  const QImage shot = dialog->Preview()->grab().toImage();
  // First row of the centred thumbnail. In a box 150 high, a thumbnail of 112 rows leaves (150 -
  // 112) / 2 = 19 white rows above it.
  const int top = (box.height() - thumb.cy) / 2 + box.top();
  EXPECT_EQ(shot.pixelColor(box.left() + 2, box.top() + 1), QColor(Qt::white));
  EXPECT_NE(shot.pixelColor(box.left() + 2, top + thumb.cy / 2), QColor(Qt::white));
  // Just below the last thumbnail row, so a picture drawn too low or too tall would be caught
  // here.
  EXPECT_EQ(shot.pixelColor(box.left() + 2, top + thumb.cy + 1), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(box.right() - 1, box.bottom() - 1), QColor(Qt::white));
}

TEST_F(PreviewDialogTest, PlaceholdersForProtectedAndUnreadableFiles) {
  auto dialog = OpenDialog();
  Select(*dialog, scratch_.file("locked.krn"));
  EXPECT_TRUE(ShowsBitmap(*dialog->Preview(), resource::kProtectedPreview));
  // A placeholder is a picture too, but its own size must not be shown as that of the file.
  EXPECT_EQ(dialog->SizeText()->text(), "No Image");
  // Centred on white.
  const QImage shot = dialog->Preview()->grab().toImage();
  const QRect box = dialog->Preview()->Box();
  EXPECT_EQ(shot.pixelColor(box.right() - 1, box.bottom() - 1), QColor(Qt::white));
  // White in two opposite corners means that the placeholder was not stretched over the box.
  EXPECT_EQ(shot.pixelColor(box.left() + 1, box.top() + 1), QColor(Qt::white));
  EXPECT_TRUE(dialogs_.empty()) << "no password is asked for a preview";
  EXPECT_TRUE(messages_.empty());

  // Selected straight after the protected file, so the new placeholder has to replace the old one.
  Select(*dialog, scratch_.file("broken.jpg"));
  EXPECT_TRUE(ShowsBitmap(*dialog->Preview(), resource::kUnreadablePreview));
  EXPECT_EQ(dialog->SizeText()->text(), "No Image");
  EXPECT_TRUE(messages_.empty()) << "a preview reports nothing";
}

TEST_F(PreviewDialogTest, UntickingClearsAndIsKeptForTheNextDialog) {
  auto dialog = OpenDialog();
  Select(*dialog, jpg_);
  ASSERT_TRUE(dialog->Preview()->Thumbnail().HasImage());
  dialog->PreviewBox()->click();
  EXPECT_FALSE(dialog->Preview()->Thumbnail().HasImage()) << "cleared at once";
  EXPECT_EQ(dialog->SizeText()->text(), "No Image");
  EXPECT_FALSE(CPrevFileDlg::IsPreviewEnabled());
  // Selecting another file takes the path that normally loads a thumbnail, so the switch must be
  // respected there as well as on the click.
  Select(*dialog, scratch_.file("other.png"));
  EXPECT_FALSE(dialog->Preview()->Thumbnail().HasImage()) << "no preview while unticked";

  // The first dialog still exists. The new one gets its state from the static switch and not from
  // that dialog.
  auto next = OpenDialog();
  EXPECT_FALSE(next->PreviewBox()->isChecked()) << "the next opening starts unticked";
  Select(*next, jpg_);
  EXPECT_FALSE(next->Preview()->Thumbnail().HasImage());
  // No new selection is made: ticking the box has to load the entry that was selected while the
  // preview was off.
  next->PreviewBox()->click();
  EXPECT_TRUE(next->Preview()->Thumbnail().HasImage()) << "ticking shows the selected file";
  EXPECT_EQ(next->SizeText()->text(), "640 x 480\nPixels");
}

TEST_F(PreviewDialogTest, EnteringAFolderClears) {
  auto dialog = OpenDialog();
  Select(*dialog, jpg_);
  ASSERT_TRUE(dialog->Preview()->Thumbnail().HasImage());
  auto* model = dialog->findChild<QFileSystemModel*>();
  auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
  // Sends what a double click or Enter on the folder would send, without needing its place on the
  // screen.
  emit list->activated(model->index(Q((scratch_.path() / "folder").string())));
  // Gives the dialog time to handle the events that follow the change of folder.
  QTest::qWait(50);
  EXPECT_EQ(dialog->directory().absolutePath(), Q((scratch_.path() / "folder").string()));
  EXPECT_FALSE(dialog->Preview()->Thumbnail().HasImage());
  EXPECT_EQ(dialog->SizeText()->text(), "No Image");
}

TEST_F(PreviewDialogTest, FiltersMatchWhateverTheCase) {
  auto dialog = OpenDialog();
  auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->itemText(3), "JPEG Files (*.JPG)") << "the system's text as it stands";
  EXPECT_EQ(combo->itemText(15), "All files (*.*)");

  // The filter is written *.JPG while the files end in .jpg, so a comparison by exact case would
  // hide both photos.
  dialog->selectNameFilter(dialog->nameFilters()[3]);
  auto* model = dialog->findChild<QFileSystemModel*>();
  const QModelIndex root = model->index(Q(scratch_.path().string()));
  QStringList shown;
  // The new filter takes effect in the background, so the names are collected afresh on each try.
  // Without the clear, "other.png" would stay in the list from an earlier try and the wait could
  // never succeed.
  ASSERT_TRUE(WaitFor([&] {
    shown.clear();
    for (int row = 0; row < model->rowCount(root); ++row) {
      shown << model->index(row, 0, root).data().toString();
    }
    // The PNG's disappearance shows that the filter is active. Only then does finding the two .jpg
    // names prove that they match it.
    return !shown.contains("other.png");
  }));
  EXPECT_TRUE(shown.contains("photo.jpg")) << shown.join(' ').toStdString();
  EXPECT_TRUE(shown.contains("broken.jpg"));
}

}  // namespace
