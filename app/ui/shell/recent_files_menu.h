// The recently opened files at the foot of the File menu, before its last
// separator: "&1 /pictures/beach.jpg" and so on, made afresh each time the
// menu opens from the list in the settings.
#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QString>

class CSettingsStore;
class QAction;
class QMenu;

class RecentFilesMenu : public QObject {
  Q_OBJECT

 public:
  // `before` is the menu's action the entries go above; `enabled` says
  // whether files may be opened now; `open` opens the chosen one.
  RecentFilesMenu(QMenu* menu, QAction* before, CSettingsStore& settings,
                  std::function<bool()> enabled, std::function<void(const QString&)> open);

  void Rebuild();
  [[nodiscard]] const QList<QAction*>& Entries() const { return entries_; }

  // "&1 name" with the path's middle elided to fit `width` pixels of the
  // menu's font.
  [[nodiscard]] static QString EntryText(int number, const QString& path, const QMenu& menu);

 private:
  QMenu* menu_;
  QAction* before_;
  CSettingsStore& settings_;
  std::function<bool()> enabled_;
  std::function<void(const QString&)> open_;
  QList<QAction*> entries_;
  QAction* separator_ = nullptr;
};
