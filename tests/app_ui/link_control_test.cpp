// The link control: its colours, its size, opening the target and the error
// texts of a failed open.
#include <QEnterEvent>

#include "app/ui/controls/link_control.h"
#include "tests/support/app_ui_fixture.h"

namespace {

// Drives a link label directly and checks its colours, text, size and what opening does. Opening
// goes through two process-wide hooks, so the tests see the target without starting another
// program. The URL hook is asked first; when it returns false, the command named by BROWSER can
// still take the target. A link turns visited once either way succeeds, and a failure of both
// leaves its text in the fixture's messages_. Because the hooks and BROWSER outlive a control,
// they are reset after each test.
class LinkControlTest : public AppUiTest {
 protected:
  void TearDown() override {
    CLinkControl::SetUrlOpenerForTesting(nullptr);
    CLinkControl::SetCommandStarterForTesting(nullptr);
    qunsetenv("BROWSER");
    AppUiTest::TearDown();
  }
};

TEST_F(LinkControlTest, ColoursFollowHoverAndVisited) {
  SetSystemColourForTesting(SystemColour::Highlight, QColor(1, 2, 3));
  CLinkControl link(QStringLiteral("Korrin home"));
  EXPECT_EQ(link.CurrentColour(), QColor(0, 0, 0xEE));
  EXPECT_TRUE(link.font().underline());

  // The event is sent straight to the link, so neither a shown window nor the real pointer is
  // needed, and the hover state can be read as soon as sendEvent returns.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(&link, &enter);
  EXPECT_TRUE(link.IsOver());
  EXPECT_EQ(link.CurrentColour(), QColor(1, 2, 3)) << "the system highlight colour";
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&link, &leave);
  EXPECT_FALSE(link.IsOver());

  link.SetVisited(true);
  EXPECT_EQ(link.CurrentColour(), QColor(0x55, 0x1A, 0x8B));

  link.SetUnderline(false);
  EXPECT_FALSE(link.font().underline());
}

TEST_F(LinkControlTest, TargetAndTextStandInForEachOther) {
  CLinkControl noTarget(QStringLiteral("https://korrin.invalid/"));
  // An empty target is not kept as empty: both Target() and the tool tip then give the text.
  noTarget.SetTarget(QString());
  EXPECT_EQ(noTarget.Target(), "https://korrin.invalid/");
  EXPECT_EQ(noTarget.toolTip(), "https://korrin.invalid/");

  CLinkControl noText;
  noText.SetTarget(QStringLiteral("mailto:a@b.invalid"));
  EXPECT_EQ(noText.text(), "mailto:a@b.invalid");
}

TEST_F(LinkControlTest, AdjustsToItsTextKeepingItsAlignment) {
  QWidget parent;
  CLinkControl link(QStringLiteral("short"), &parent);
  link.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The box is far larger than the text, so the size checked below can only come from a later
  // adjustment.
  link.setGeometry(10, 10, 300, 60);
  link.SetTarget(QStringLiteral("https://korrin.invalid/"));
  const QFontMetrics fm(link.font());
  EXPECT_EQ(link.width(), fm.horizontalAdvance("short"));
  EXPECT_EQ(link.height(), fm.height());
  // The box starts at x 10 and is 300 wide, so its last column is 10 + 300 - 1 = 309.
  EXPECT_EQ(link.geometry().right(), 309) << "right edge kept";
  EXPECT_EQ(link.geometry().center().y(), QRect(10, 10, 300, 60).center().y()) << "centred";
}

TEST_F(LinkControlTest, ClickOpensTheTargetAndMarksItVisited) {
  QList<QUrl> opened;
  // The hook holds a reference to the local list, so no link may be opened between the end of the
  // test body and TearDown.
  CLinkControl::SetUrlOpenerForTesting([&opened](const QUrl& url) {
    opened << url;
    return true;
  });
  CLinkControl link(QStringLiteral("write to us"));
  link.SetTarget(QStringLiteral("mailto:support@korrin.invalid?subject=Korrin%20Version%201"));
  // Makes sure the click at (2, 2) lands inside the link whatever the font.
  link.resize(link.sizeHint().expandedTo(QSize(40, 10)));
  QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(2, 2));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].scheme(), "mailto");
  EXPECT_TRUE(link.IsVisited());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LinkControlTest, FailedOpenShowsTheErrorText) {
  CLinkControl::SetUrlOpenerForTesting([](const QUrl&) { return false; });
  CLinkControl link(QStringLiteral("home"));
  link.SetTarget(QStringLiteral("https://korrin.invalid/"));
  EXPECT_FALSE(link.OpenTarget());
  EXPECT_FALSE(link.IsVisited());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text,
            "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
            "filename extension.");
  EXPECT_EQ(messages_[0].icon, MessageIcon::Exclamation);
}

TEST_F(LinkControlTest, FallsBackToTheBrowserCommandWithTheTargetAsOneArgument) {
  CLinkControl::SetUrlOpenerForTesting([](const QUrl&) { return false; });
  QString program;
  QStringList args;
  CLinkControl::SetCommandStarterForTesting([&](const QString& p, const QStringList& a) {
    program = p;
    args = a;
    return true;
  });
  // A list parted by colons, of which the first entry is used. Its quotes are dropped and %s
  // becomes the target.
  qputenv("BROWSER", "my-browser --new-window '%s':other-browser");
  CLinkControl link(QStringLiteral("home"));
  link.SetTarget(QStringLiteral("https://korrin.invalid/a b;rm -rf ~"));
  EXPECT_TRUE(link.OpenTarget());
  EXPECT_EQ(program, "my-browser");
  // The space and the semicolon stay within one argument. Splitting at either would give more than
  // two entries.
  EXPECT_EQ(args, QStringList({"--new-window", "https://korrin.invalid/a b;rm -rf ~"}));
  EXPECT_TRUE(link.IsVisited());
}

// Needs no window, so it runs without the fixture. The texts are compared exactly, including the
// space at the end for 26 and the line break for 0; 99 has no text of its own and gets the general
// one with its number.
TEST(LinkControlErrors, TextsByCode) {
  EXPECT_EQ(CLinkControl::OpenErrorText(2), "The specified file was not found.");
  EXPECT_EQ(CLinkControl::OpenErrorText(26), "A sharing violation occurred. ");
  EXPECT_EQ(CLinkControl::OpenErrorText(0), "The operating system is out\nof memory or resources.");
  EXPECT_EQ(CLinkControl::OpenErrorText(99), "Unknown Error (99) occurred.");
}

}  // namespace
