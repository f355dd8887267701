/*
 * Keeps a menu's recent-file entries in step with the settings. Just before the menu shows, the
 * previous entries and their separator are deleted and new ones are inserted above a fixed action;
 * triggering one passes its full path to the open callback.
 */
#include "app/ui/shell/recent_files_menu.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

#include "app/core/settings/recent_files.h"

namespace {

// Wider entries would make the whole menu as wide as the longest path.
constexpr int kEntryWidth = 420;

}  // namespace

RecentFilesMenu::RecentFilesMenu(QMenu* menu, QAction* before, CSettingsStore& settings,
                                 std::function<bool()> enabled,
                                 std::function<void(const QString&)> open)
    : QObject(menu),
      menu_(menu),
      before_(before),
      settings_(settings),
      enabled_(std::move(enabled)),
      open_(std::move(open)) {
  connect(menu_, &QMenu::aboutToShow, this, &RecentFilesMenu::Rebuild);
}

QString RecentFilesMenu::EntryText(int number, const QString& path, const QMenu& menu) {
  const QString elided = menu.fontMetrics().elidedText(path, Qt::ElideMiddle, kEntryWidth);
  // An "&" of the path would become a mnemonic.
  QString escaped = elided;
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // The path is shortened before its "&" signs are doubled, so the cut cannot split a pair. It is
  // filled in last, so a "%1" in a file name is not taken for a place marker: 3 and "/a/b&c.jpg"
  // give "&3 /a/b&&c.jpg".
  return QStringLiteral("&%1 %2").arg(number).arg(escaped);
}

void RecentFilesMenu::Rebuild() {
  for (QAction* entry : entries_) {
    menu_->removeAction(entry);
    delete entry;
  }
  entries_.clear();
  if (separator_ != nullptr) {
    menu_->removeAction(separator_);
    delete separator_;
    separator_ = nullptr;
  }
  // Asked once per rebuild; without a callback the entries are enabled.
  const bool enabled = !enabled_ || enabled_();
  int number = 0;
  for (const std::string& file : GetRecentFiles(settings_)) {
    const QString path = QString::fromStdString(file);
    auto* entry = new QAction(EntryText(++number, path, *menu_), menu_);
    entry->setObjectName(QStringLiteral("recentFile%1").arg(number));
    entry->setData(path);
    entry->setStatusTip(path);
    entry->setEnabled(enabled);
    connect(entry, &QAction::triggered, this, [this, path] {
      if (open_) open_(path);
    });
    menu_->insertAction(before_, entry);
    entries_ << entry;
  }
  // An empty list gets no separator.
  if (!entries_.isEmpty()) separator_ = menu_->insertSeparator(before_);
}
