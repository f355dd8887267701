// Every control of every dialog and of the main window is announced by a
// screen reader with a name: a walk over each one's accessible tree finds no
// control without one. The painted controls report what they show: the
// caption its title, the percentage bar its value, the format list its items
// and their check states, the link control its link.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QDialog>
#include <QListWidget>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>

#include "app/core/files/slide_show.h"
#include "app/ui/controls/caption_bar.h"
#include "app/ui/controls/format_check_list.h"
#include "app/ui/controls/link_control.h"
#include "app/ui/controls/percent_progress_ctrl.h"
#include "app/ui/dialogs/about_dialog.h"
#include "app/ui/dialogs/batch_dialogs.h"
#include "app/ui/dialogs/busy_dialog.h"
#include "app/ui/dialogs/overwrite_dialog.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "app/ui/dialogs/preferences_dialog.h"
#include "app/ui/dialogs/prev_file_dlg.h"
#include "app/ui/dialogs/slide_show_options_dialog.h"
#include "tests/support/app_ui_fixture.h"

namespace {

// Roles a user reaches and acts on, which a screen reader must be able to name.
bool NeedsName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Link:
    case QAccessible::TitleBar:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Dialog:
    case QAccessible::Window: return true;
    default: return false;
  }
}

// "role 'text'" of every visible control below `root` that needs a name and
// has none, with the object names of its widget and parents for finding it.
void CollectNameless(QAccessibleInterface* node, QStringList& out, int depth = 0) {
  if (node == nullptr || depth > 40) return;
  if (node->state().invisible) return;
  if (NeedsName(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
    QString where;
    for (QObject* o = node->object(); o != nullptr; o = o->parent()) {
      where += QStringLiteral("/") + QString::fromLatin1(o->metaObject()->className()) +
               QStringLiteral("(") + o->objectName() + QStringLiteral(")");
    }
    out << QStringLiteral("role %1 at %2").arg(node->role()).arg(where);
  }
  for (int i = 0; i < node->childCount(); ++i) CollectNameless(node->child(i), out, depth + 1);
}

QStringList NamelessControls(QWidget* root) {
  QStringList out;
  CollectNameless(QAccessible::queryAccessibleInterface(root), out);
  return out;
}

class AccessibilityTest : public AppUiTest {};

struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<QWidget>(QWidget* parent)> make;
};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasAName) {
  const std::vector<DialogCase> cases = {
      {"About", [](QWidget* p) { return std::make_unique<CAboutDialog>(p); }},
      {"Batch to KRN", [](QWidget* p) { return std::make_unique<CBatchToKrnDialog>(true, p); }},
      {"Batch from KRN", [](QWidget* p) { return std::make_unique<CBatchFromKrnDialog>(true, p); }},
      {"Busy", [](QWidget* p) { return std::make_unique<CBusyDialog>(p); }},
      {"Overwrite",
       [](QWidget* p) { return std::make_unique<COverwriteDialog>(QStringLiteral("a.krn"), p); }},
      {"Login", [](QWidget* p) { return std::make_unique<CLoginDialog>(p); }},
      {"File password", [](QWidget* p) { return std::make_unique<CFilePasswordDialog>(p); }},
      {"Retry password",
       [](QWidget* p) {
         return std::make_unique<CRetryPasswordDialog>(QStringLiteral("a.krn"), QString(), p);
       }},
      {"Preferences",
       [](QWidget* p) {
         return std::make_unique<CPreferencesDialog>(QStringLiteral("Ann"), 0x808080, p);
       }},
      {"Open", [](QWidget* p) { return std::make_unique<CPrevFileDlg>(p); }},
      {"Slide show options",
       [](QWidget* p) { return std::make_unique<CSlideShowOptionsDialog>(SlideShowOptions{}, p); }},
  };
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  ASSERT_NE(Frame(), nullptr);
  QStringList nameless = NamelessControls(Frame());
  for (const DialogCase& c : cases) {
    std::unique_ptr<QWidget> dialog = c.make(Frame());
    dialog->show();
    QApplication::processEvents();
    for (const QString& line : NamelessControls(dialog.get()))
      nameless << QString::fromLatin1(c.name) + QStringLiteral(": ") + line;
    dialog->hide();
  }
  EXPECT_TRUE(nameless.isEmpty()) << nameless.join(QStringLiteral("\n")).toStdString();
}

TEST_F(AccessibilityTest, PaintedControlsReportWhatTheyShow) {
  // The caption: a title bar named by the window's title, its buttons its
  // actions, each doing what its click does.
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  CaptionBar* caption = Frame()->Caption();
  ASSERT_NE(caption, nullptr);
  QAccessibleInterface* title = QAccessible::queryAccessibleInterface(caption);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->role(), QAccessible::TitleBar);
  EXPECT_EQ(title->text(QAccessible::Name), Frame()->windowTitle());
  QAccessibleActionInterface* actions = title->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Close")));
  EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Minimize")));
  QSignalSpy minimized(caption, &CaptionBar::minimizeClicked);
  actions->doAction(QStringLiteral("Minimize"));
  EXPECT_EQ(minimized.count(), 1);

  // The percentage bar reports its value.
  CPercentProgressCtrl bar;
  bar.setRange(0, 100);
  bar.setValue(37);
  QAccessibleInterface* barAccess = QAccessible::queryAccessibleInterface(&bar);
  ASSERT_NE(barAccess, nullptr);
  EXPECT_EQ(barAccess->role(), QAccessible::ProgressBar);
  ASSERT_NE(barAccess->valueInterface(), nullptr);
  EXPECT_EQ(barAccess->valueInterface()->currentValue().toInt(), 37);

  // The format list: its items with their check states.
  CFormatCheckList list;
  list.setAccessibleName(QStringLiteral("Formats"));
  list.AddEntry(QStringLiteral("JPEG"), true);
  list.AddEntry(QStringLiteral("PNG"), false);
  list.show();
  QAccessibleInterface* listAccess = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(listAccess, nullptr);
  std::map<QString, bool> checked;
  for (int i = 0; i < listAccess->childCount(); ++i) {
    QAccessibleInterface* item = listAccess->child(i);
    if (item->role() != QAccessible::ListItem) continue;
    EXPECT_TRUE(item->state().checkable) << item->text(QAccessible::Name).toStdString();
    checked[item->text(QAccessible::Name)] = item->state().checked;
  }
  EXPECT_EQ(checked, (std::map<QString, bool>{{QStringLiteral("JPEG"), true},
                                              {QStringLiteral("PNG"), false}}));

  // The link control: a link named by its text that a press opens.
  std::vector<QUrl> opened;
  CLinkControl::SetUrlOpenerForTesting([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  CLinkControl link(QStringLiteral("Our home page"));
  link.SetTarget(QStringLiteral("https://example.org/"));
  QAccessibleInterface* linkAccess = QAccessible::queryAccessibleInterface(&link);
  ASSERT_NE(linkAccess, nullptr);
  EXPECT_EQ(linkAccess->role(), QAccessible::Link);
  EXPECT_EQ(linkAccess->text(QAccessible::Name), QStringLiteral("Our home page"));
  linkAccess->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The keyboard opens it too.
  QTest::keyClick(&link, Qt::Key_Space);
  CLinkControl::SetUrlOpenerForTesting(nullptr);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/")));
}

}  // namespace
