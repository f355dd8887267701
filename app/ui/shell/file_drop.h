// Opening a file dropped on a window as Open would: the first local file of
// the drop, when files may be opened now.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QMimeData;

class FileDropOpener : public QObject {
  Q_OBJECT

 public:
  // Watches `window` (and lets it take drops); `enabled` says whether files
  // may be opened now, `open` opens one.
  FileDropOpener(QWidget* window, std::function<bool()> enabled,
                 std::function<void(const QString&)> open);

  // The first local file of `data`; empty when it holds none.
  [[nodiscard]] static QString DroppedFile(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> enabled_;
  std::function<void(const QString&)> open_;
};
