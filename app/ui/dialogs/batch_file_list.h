// The list of files in the batch conversion dialogs: sorted without regard to
// case, several entries selectable at once, the selected ones removed by the
// Remove button or the Delete key, a single one by a double-click.
#pragma once

#include <QListWidget>
#include <QStringList>

class CBatchFileList : public QListWidget {
  Q_OBJECT

 public:
  explicit CBatchFileList(QWidget* parent = nullptr);

  // Adds each path unless the list already holds it, then selects every
  // entry. The number of paths added.
  int AddFiles(const QStringList& paths);
  // Removes the selected entries and selects the entry that took the place
  // of the last one removed (the last entry when the list got shorter).
  void RemoveSelected();
  // Every entry, in list order.
  [[nodiscard]] QStringList Entries() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void SelectAfterRemoval(int index);
};
