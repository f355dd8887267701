/*
 * Keeps a sorted list of distinct paths and leaves a selection behind after every change. Adding
 * ends with all entries selected. Removal, whether through RemoveSelected or a double-click, ends
 * in SelectAfterRemoval, which picks a neighbouring row and takes the focus. The text of an item
 * is the path itself, so Entries can read the list back from its rows.
 */
#include "app/ui/dialogs/batch_file_list.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>

#include "app/ui/desktop/wait_cursor.h"

namespace {

// Sorted as the user reads names: "b.jpg" between "A.jpg" and "C.jpg".
class FileItem : public QListWidgetItem {
 public:
  explicit FileItem(const QString& path) : QListWidgetItem(path) {}
  bool operator<(const QListWidgetItem& other) const override {
    const int order = text().compare(other.text(), Qt::CaseInsensitive);
    // Paths that differ only in case are ordered by the exact comparison, so "A.jpg" and "a.jpg"
    // still have a fixed order.
    return order != 0 ? order < 0 : text() < other.text();
  }
};

}  // namespace

CBatchFileList::CBatchFileList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(true);
  setUniformItemSizes(true);
  setTextElideMode(Qt::ElideMiddle);
}

int CBatchFileList::AddFiles(const QStringList& paths) {
  WaitCursor wait;
  setUpdatesEnabled(false);
  QStringList present = Entries();
  int added = 0;
  for (const QString& path : paths) {
    // File names on Linux differ by case: only the same path is a duplicate.
    if (present.contains(path)) continue;
    addItem(new FileItem(path));
    // Recorded at once, so a path given twice in the same call is added once.
    present << path;
    ++added;
  }
  setUpdatesEnabled(true);
  selectAll();
  return added;
}

QStringList CBatchFileList::Entries() const {
  QStringList entries;
  entries.reserve(count());
  for (int i = 0; i < count(); ++i) entries << item(i)->text();
  return entries;
}

void CBatchFileList::RemoveSelected() {
  WaitCursor wait;
  QList<int> rows;
  for (QListWidgetItem* selected : selectedItems()) rows << row(selected);
  std::sort(rows.begin(), rows.end());
  setUpdatesEnabled(false);
  // Where the last removed entry stood once those before it had gone.
  const int at = rows.isEmpty() ? 0 : rows.back() - static_cast<int>(rows.size() - 1);
  // Rows go from the highest down, since taking one shifts those after it. Rows 1, 3 and 4 go as
  // 4, 3, 1, and the selection lands on 4 - 2 = 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete takeItem(*it);
  setUpdatesEnabled(true);
  SelectAfterRemoval(at);
}

void CBatchFileList::SelectAfterRemoval(int index) {
  clearSelection();
  if (count() > 0) {
    const int at = index < count() ? index : count() - 1;
    setCurrentRow(at, QItemSelectionModel::ClearAndSelect);
  }
  setFocus(Qt::OtherFocusReason);
}

void CBatchFileList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && !selectedItems().isEmpty()) {
    RemoveSelected();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void CBatchFileList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // The base class has already handled the click, so this is the selection the click left.
  const QList<QListWidgetItem*> selected = selectedItems();
  if (selected.size() != 1) return;
  const int index = row(selected.front());
  delete takeItem(index);
  SelectAfterRemoval(index);
}
