/*
 * Keeps a sorted list of checkable entries that are looked up by text, not by row. Rows shift as
 * entries arrive, so a row returned by AddEntry holds only until the next insertion. The context
 * menu's actions call the same SetAll and ClearAll that other code can call.
 */
#include "app/ui/controls/format_check_list.h"

#include <memory>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

namespace {

// Items sort by their text, so changing the ticks moves no row during the walk.
void SetEveryCheck(QListWidget& list, Qt::CheckState state) {
  for (int row = 0; row < list.count(); ++row) list.item(row)->setCheckState(state);
}

}  // namespace

CFormatCheckList::CFormatCheckList(QWidget* parent) : QListWidget(parent) {
  setSortingEnabled(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

int CFormatCheckList::AddEntry(const QString& text, bool checked) {
  auto* item = new QListWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  addItem(item);
  // Asked after the insertion, since sorting picks the place: adding BMP to GIF and PNG gives 0.
  return row(item);
}

int CFormatCheckList::GetCheck(const QString& text) const {
  const QList<QListWidgetItem*> found = findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found.isEmpty()) return 0;
  // When several entries share the text, the first one found answers.
  return found.front()->checkState() == Qt::Checked ? 1 : 0;
}

void CFormatCheckList::SetAll() { SetEveryCheck(*this, Qt::Checked); }

void CFormatCheckList::ClearAll() { SetEveryCheck(*this, Qt::Unchecked); }

QMenu* CFormatCheckList::MakeContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("formatListMenu"));
  QAction* setAll = menu->addAction(QCoreApplication::translate("FormatList", "Set All"));
  setAll->setObjectName(QStringLiteral("setAll"));
  connect(setAll, &QAction::triggered, this, &CFormatCheckList::SetAll);
  QAction* clearAll = menu->addAction(QCoreApplication::translate("FormatList", "Clear All"));
  clearAll->setObjectName(QStringLiteral("clearAll"));
  connect(clearAll, &QAction::triggered, this, &CFormatCheckList::ClearAll);
  return menu;
}

void CFormatCheckList::contextMenuEvent(QContextMenuEvent* event) {
  // The menu is also a child of the list, so without this owner one more would stay behind after
  // each right click.
  std::unique_ptr<QMenu> menu(MakeContextMenu());
  menu->exec(event->globalPos());
  event->accept();
}
