// "Keyboard Shortcuts": the keys of the viewer's commands and what each does,
// as the window's own actions carry them, and the keys the view takes itself.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QTableWidget;

class CShortcutsDialog : public QDialog {
  Q_OBJECT

 public:
  // `rows`: a key (in the desktop's own text) and what it does, in order.
  explicit CShortcutsDialog(const QList<QPair<QString, QString>>& rows, QWidget* parent = nullptr);

  [[nodiscard]] QTableWidget* Table() const { return table_; }

 private:
  QTableWidget* table_ = nullptr;
};
