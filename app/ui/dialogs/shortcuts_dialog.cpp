/*
 * Fills a read-only two-column table from the given pairs, one row per pair in the given order,
 * and sizes the dialog from the finished table. The size is worked out last because it depends on
 * the row heights and column widths that the filled table has by then.
 */
#include "app/ui/dialogs/shortcuts_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/dialogs/dialog_placement.h"

CShortcutsDialog::CShortcutsDialog(const QList<QPair<QString, QString>>& rows, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("shortcutsDialog"));
  setWindowTitle(QCoreApplication::translate("ShortcutsDialog", "Keyboard Shortcuts"));
  table_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
  table_->setObjectName(QStringLiteral("shortcutsTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Command")});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setAlternatingRowColors(true);
  for (int row = 0; row < rows.size(); ++row) {
    // The table takes ownership of the items, so nothing here deletes them.
    table_->setItem(row, 0, new QTableWidgetItem(rows[row].first));
    table_->setItem(row, 1, new QTableWidgetItem(rows[row].second));
  }
  // Runs after the loop so that the widths are measured from the real texts.
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addWidget(buttons);
  // Every row and both columns show without scrolling where the screen has
  // room.
  const int width = table_->horizontalHeader()->length() + table_->frameWidth() * 2 + 40;
  // The hidden vertical header still keeps the row heights, so its length is the height of all
  // rows together.
  const int height = table_->verticalHeader()->length() + table_->horizontalHeader()->height() +
                     buttons->sizeHint().height() + 60;
  // The 420 is a lower bound on the width: columns and margins adding up to 300 still ask for 420.
  GrowToUsableSize(*this, QSize(qMax(width, 420), height));
}
