// Printing at physical size: the mapping onto a device of known resolution,
// the capability branches, a PDF page, print preview, the Print command and
// printing from the command line.
#include <cstdlib>
#include <filesystem>

#include <QAction>
#include <QCheckBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include "app/core/image/image_types.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/view/korrin_view.h"
#include "app/ui/view/view_printing.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/graphics_faults.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Checks printing from the drawing routine up to the commands. The ViewPrinting tests first draw
// on a QImage that poses as a printer of chosen resolution and abilities, and InkBounds() measures
// where the picture landed; another prints a PDF and turns it back into pixels with pdftoppm.
// PrintCommandsTest directs the application's own printer to a PDF file, so the file's existence
// tells whether anything was printed. That redirection comes before Start(), because printing from
// the command line happens inside it.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The smallest rectangle holding every pixel that is not white.
QRect InkBounds(const QImage& page) {
  const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
  // The bounds start inside out, so the first coloured pixel sets all four. If `right` is still -1
  // at the end, the page was blank.
  int left = rgb.width(), top = rgb.height(), right = -1, bottom = -1;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      // The mask drops the top byte, which holds no colour in this format.
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Both corners belong to the rectangle: ink from 0 to 599 in each direction gives QRect(0, 0,
  // 600, 600).
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A 300 x 300 image that says 300 dots per inch, with its display bitmap.
struct InchImage {
  // 300 pixels at 300 dots per inch make exactly one inch, so the expected print size in device
  // pixels equals the device's dots per inch.
  InchImage() {
    uitest::MakeGradient(image, 300, 300);
    image.SetResolutionFromFile(kImageTypeJpeg, 300, 300, 1);
    EXPECT_EQ(image.MakeDDB(bitmap), 0);
  }
  CImageObject image;
  std::unique_ptr<platform::Bitmap> bitmap;
};

// One kind of device: what it claims to support in `caps`, whether selecting the bitmap is made to
// fail all the same, and whether a picture is expected.
struct CapsCase {
  const char* name;
  unsigned caps;
  bool failSelection;
  bool drawn;
};

TEST(ViewPrinting, AnImagePrintsAtItsPhysicalSize) {
  InchImage inch;
  // Every expected size below rests on this resolution, so the test stops here if the image did
  // not take it over.
  ASSERT_EQ(inch.image.GetResolution(), (ImageSize{300, 300}));
  const CapsCase cases[] = {
      {"block transfer", platform::kTrueColourRasterCaps, false, true},
      {"bitmap refused: stretched instead", platform::kTrueColourRasterCaps, true, true},
      {"stretching only", platform::RC_STRETCHDIB, false, true},
      {"neither", platform::RC_DI_BITMAP, false, false},
  };
  for (const CapsCase& c : cases) {
    // A page of 600 dots per inch.
    QImage page(1000, 1000, QImage::Format_RGB32);
    page.fill(Qt::white);
    // Declared outside the block so that it outlives the painter, which must be finished before
    // the page is examined.
    bool drawn = false;
    {
      QPainter painter(&page);
      auto dc = platform::DeviceContext::ForPainter(
          painter, {platform::DeviceKind::kPrinter, 1000, 1000, 600, 600, 32, c.caps});
      ASSERT_NE(dc, nullptr);
      // Armed right before the drawing and cleared right after it, so the forced failure meets
      // this call and cannot carry over into the next case.
      if (c.failSelection)
        platform::FailGraphicsCallForTesting(platform::GraphicsCall::kSelectBitmap);
      drawn = DrawImageForPrinter(*dc, inch.image, inch.bitmap.get());
      platform::ClearGraphicsFaultsForTesting();
    }
    EXPECT_EQ(drawn, c.drawn) << c.name;
    // One inch at 600 dots per inch covers 600 pixels, whichever way the device draws. With no
    // usable way the page must stay blank, not half drawn.
    EXPECT_EQ(InkBounds(page), c.drawn ? QRect(0, 0, 600, 600) : QRect()) << c.name;
  }

  QImage page(100, 100, QImage::Format_RGB32);
  QPainter painter(&page);
  auto dc = platform::DeviceContext::ForPainter(
      painter,
      {platform::DeviceKind::kPrinter, 100, 100, 600, 600, 32, platform::kTrueColourRasterCaps});
  // The device could draw, so the missing bitmap alone is the reason for the refusal. Only the
  // result is checked, so the page need not be filled.
  EXPECT_FALSE(DrawImageForPrinter(*dc, inch.image, nullptr)) << "nothing without a bitmap";
}

TEST(ViewPrinting, ThePictureFitsThePageOrGoesToItsMiddleWhenAsked) {
  InchImage inch;
  // The placement flags are fit, then centre. On a 1000 x 800 page the 600-pixel picture is
  // centred at (1000 - 600) / 2 = 200 and (800 - 600) / 2 = 100. Fitted, it grows until the
  // shorter side of the page stops it at 800, which leaves (1000 - 800) / 2 = 100 on the left when
  // it is also centred.
  const struct {
    const char* name;
    PrintPlacement placement;
    QRect ink;
  } cases[] = {
      {"physical size at the top left", {false, false}, QRect(0, 0, 600, 600)},
      {"in the middle", {false, true}, QRect(200, 100, 600, 600)},
      {"as large as the page allows", {true, false}, QRect(0, 0, 800, 800)},
      {"both", {true, true}, QRect(100, 0, 800, 800)},
  };
  for (const auto& c : cases) {
    QImage page(1000, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      auto dc = platform::DeviceContext::ForPainter(
          painter, {platform::DeviceKind::kPrinter, 1000, 800, 600, 600, 32,
                    platform::kTrueColourRasterCaps});
      ASSERT_NE(dc, nullptr);
      EXPECT_TRUE(DrawImageForPrinter(*dc, inch.image, inch.bitmap.get(), c.placement)) << c.name;
    }
    EXPECT_EQ(InkBounds(page), c.ink) << c.name;
  }
}

TEST(ViewPrinting, APdfPageHoldsOneSquareInch) {
  testpaths::ScratchDir scratch;
  InchImage inch;
  const QString pdf = Q(scratch.file("inch.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // Puts the origin at the corner of the paper. With margins in force, the ink would not start at
  // 0, 0 as expected below.
  printer.setFullPage(true);
  ASSERT_TRUE(PrintImageOn(printer, inch.image, inch.bitmap.get()));
  ASSERT_TRUE(std::filesystem::exists(pdf.toStdString()));

  const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  // The checks that a PDF is written have already run by now. Just the look of the page goes
  // unchecked without the tool.
  if (renderer.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const QString prefix = Q(scratch.file("page"));
  // Rendered at 100 dots per inch, so one printed inch should come out as 100 pixels. pdftoppm
  // adds the page number to the prefix, which gives "page-1.ppm".
  ASSERT_EQ(QProcess::execute(renderer, {"-r", "100", pdf, prefix}), 0);
  const QImage page(prefix + QStringLiteral("-1.ppm"));
  ASSERT_FALSE(page.isNull());
  EXPECT_FALSE(std::filesystem::exists(scratch.file("page-2.ppm"))) << "one page";
  const QRect ink = InkBounds(page);
  // One inch at 100 dots per inch, give or take the rounding of the renderer.
  EXPECT_NEAR(ink.left(), 0, 1);
  EXPECT_NEAR(ink.top(), 0, 1);
  EXPECT_NEAR(ink.width(), 100, 1);
  EXPECT_NEAR(ink.height(), 100, 1);

  // At the image's own resolution every pixel comes back as it was: the page
  // holds the picture without lossy compression. (The renderer may place the
  // page a pixel off.)
  ASSERT_EQ(QProcess::execute(renderer, {"-r", "300", "-f", "1", "-l", "1", pdf, prefix + "300"}),
            0);
  const QImage exact(prefix + QStringLiteral("300-1.ppm"));
  ASSERT_FALSE(exact.isNull());
  // Bad pixels are counted and reported once, instead of up to 60,025 separate failures for the
  // 245 x 245 area.
  int wrong = 0;
  // The gradient is expected to have red = x, green = y and blue = 128. Stopping before 250 keeps
  // x and y within an 8-bit channel, and starting at 5 stays clear of the picture's edge.
  for (int y = 5; y < 250; ++y) {
    for (int x = 5; x < 250; ++x) {
      const QColor c = exact.pixelColor(x, y);
      // A page placed one pixel off changes red or green by one, so 39 to 41 is accepted at x =
      // 40. Blue is constant and has to match exactly.
      if (c.blue() != 128 || std::abs(c.red() - x) > 1 || std::abs(c.green() - y) > 1) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

class PrintCommandsTest : public AppUiTest {
 protected:
  // Does not call Start(): each test passes its own arguments, and the printer is already there to
  // be redirected.
  void SetUp() override {
    AppUiTest::SetUp();
    printer_ = app_->GetPrinter();
    pdf_ = Q(scratch_.file("printed.pdf"));
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdf_);
    png_ = scratch_.file("picture.png");
    uitest::WriteImageFile(png_, 60, 40, kImageTypePng);
  }
  void TearDown() override {
    // The printer belongs to the application, so the file name is taken back while it can still be
    // reached, before the base class tears down.
    printer_->setOutputFileName(QString());
    AppUiTest::TearDown();
  }
  // Idle work runs first so that the action's state is up to date. A failed assertion leaves this
  // helper and not the calling test, whose later checks still run.
  void Trigger(const char* name) {
    RunIdle();
    auto* action = Frame()->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  testpaths::ScratchDir scratch_;
  QPrinter* printer_ = nullptr;
  QString pdf_;
  std::string png_;
};

TEST_F(PrintCommandsTest, PrintPreviewShowsOnePage) {
  ASSERT_EQ(Start({Q(png_)}), CKorrinApp::StartResult::Run);
  // A value no preview can report, so a callback that never ran cannot pass for an empty preview.
  int pages = -1;
  dialogActions_.push_back([&](QDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    EXPECT_NE(preview, nullptr);
    if (preview != nullptr) {
      // Builds the pages now, since the dialog is closed again before a user would see it and
      // pageCount() needs a finished preview.
      preview->updatePreview();
      pages = preview->pageCount();
    }
    return static_cast<int>(QDialog::Rejected);
  });
  Trigger("filePrintPreview");
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].name, "printPreviewDialog");
  EXPECT_EQ(pages, 1);
  EXPECT_FALSE(std::filesystem::exists(pdf_.toStdString())) << "a preview prints nothing";
}

TEST_F(PrintCommandsTest, PrintAsksThenPrints) {
  ASSERT_EQ(Start({Q(png_)}), CKorrinApp::StartResult::Run);
  // The cancelled run comes first, while no PDF exists yet. Afterwards a file could be left over
  // from a real print.
  dialogActions_.push_back(uitest::Cancel());
  Trigger("filePrint");
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(pdf_.toStdString()));

  bool isPrintDialog = false;
  dialogActions_.push_back([&](QDialog& dialog) {
    isPrintDialog = qobject_cast<QPrintDialog*>(&dialog) != nullptr;
    return static_cast<int>(QDialog::Accepted);
  });
  Trigger("filePrint");
  EXPECT_TRUE(isPrintDialog);
  EXPECT_TRUE(std::filesystem::exists(pdf_.toStdString()));
  // The dialog was accepted with its own tab untouched, so the setting must still be off.
  EXPECT_FALSE(GetPrintFitToPage(theSettings));

  // The print dialog's own tab chooses where the picture goes.
  std::filesystem::remove(pdf_.toStdString());
  dialogActions_.push_back([](QDialog& dialog) {
    auto* fit = dialog.findChild<QCheckBox*>(QStringLiteral("printFitToPage"));
    EXPECT_NE(fit, nullptr);
    if (fit != nullptr) fit->setChecked(true);
    return static_cast<int>(QDialog::Accepted);
  });
  Trigger("filePrint");
  EXPECT_TRUE(GetPrintFitToPage(theSettings));
  // The setting would outlive this test, so it is switched off again as soon as it has been
  // checked.
  SetPrintFitToPage(theSettings, false);
  // The earlier PDF was deleted before this run, so the file found here comes from the second
  // print.
  EXPECT_TRUE(std::filesystem::exists(pdf_.toStdString()));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PrintCommandsTest, PrintSetupChangesTheApplicationsPrinter) {
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  QPrinter* edited = nullptr;
  dialogActions_.push_back([&](QDialog& dialog) {
    if (auto* setup = qobject_cast<QPageSetupDialog*>(&dialog)) edited = setup->printer();
    return static_cast<int>(QDialog::Rejected);
  });
  Trigger("filePrintSetup");
  // The same pointer means that the setup dialog edits the application's printer itself and not a
  // copy whose changes would be lost.
  EXPECT_EQ(edited, printer_);
}

TEST_F(PrintCommandsTest, CommandLinePrintingEndsWithoutAWindow) {
  // Printing is over when Start() returns. Finished, unlike Run, tells the caller that no event
  // loop is wanted.
  EXPECT_EQ(Start({QStringLiteral("--print"), Q(png_)}), CKorrinApp::StartResult::Finished);
  EXPECT_TRUE(std::filesystem::exists(pdf_.toStdString()));
  // Either is accepted: no main window was made, or there is one that was never shown.
  EXPECT_TRUE(Frame() == nullptr || !Frame()->isVisible());
  EXPECT_TRUE(messages_.empty());
  // Ends the first run before the same application object is started a second time.
  app_->ExitInstance();

  // Nowhere to print to: said, and the program ends.
  printer_->setOutputFileName(Q(scratch_.file("no-such-folder/x.pdf")));
  EXPECT_EQ(Start({QStringLiteral("--print"), Q(png_)}), CKorrinApp::StartResult::Failed);
  // The successful run gave no message, so this is the one from the failed print.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "The image could not be printed.");
}

}  // namespace
