/*
 * Makes a window take dropped files by filtering its events: drag and drop events are put to the
 * same test, and an accepted file is opened from the event loop.
 */
#include "app/ui/shell/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

// As a child of `window`, the filter is deleted with it.
FileDropOpener::FileDropOpener(QWidget* window, std::function<bool()> enabled,
                               std::function<void(const QString&)> open)
    : QObject(window), enabled_(std::move(enabled)), open_(std::move(open)) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
}

QString FileDropOpener::DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return QString();
  // Web links and folders are passed over: a link, a folder and two files give the first file.
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    // A folder is no picture.
    if (QFileInfo(path).isDir()) continue;
    return QFileInfo(path).absoluteFilePath();
  }
  return QString();
}

bool FileDropOpener::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Drag enter and move events both derive from QDropEvent.
      auto* drag = static_cast<QDropEvent*>(event);
      const bool takes = (!enabled_ || enabled_()) && !DroppedFile(drag->mimeData()).isEmpty();
      if (takes) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString path = DroppedFile(drop->mimeData());
      // Asked again, since the answer may have changed since the last drag event.
      if (path.isEmpty() || (enabled_ && !enabled_())) {
        drop->ignore();
        return true;
      }
      // A copy even when a move was proposed, so the source keeps its file.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // The source waits for the drop to end; the open (with its password
      // prompt or error box) runs after that.
      QTimer::singleShot(0, this, [this, path] {
        // Never runs if the opener is deleted first.
        if (open_) open_(path);
      });
      return true;
    }
    default: return QObject::eventFilter(watched, event);
  }
}
