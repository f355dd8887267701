// The list of image formats with a check box each, sorted by name, whose
// context menu ticks or unticks them all at once.
#pragma once

#include <QListWidget>
#include <QString>

class QMenu;

class CFormatCheckList : public QListWidget {
  Q_OBJECT

 public:
  explicit CFormatCheckList(QWidget* parent = nullptr);

  // Adds `text` ticked or not; its row in the sorted list, or -1 when it
  // could not be added.
  int AddEntry(const QString& text, bool checked);
  // 1 when the entry with exactly `text` is ticked, 0 when it is not or when
  // there is no such entry.
  [[nodiscard]] int GetCheck(const QString& text) const;

  void SetAll();
  void ClearAll();

  // The context menu with "Set All" and "Clear All", owned by the caller.
  [[nodiscard]] QMenu* MakeContextMenu();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};
