// The picture area of the open dialog's preview panel: a thumbnail of the
// selected file fitted into the area, or a placeholder picture for a file that
// cannot be read or is protected (KRN files are never opened for a preview).
#pragma once

#include <memory>

#include <QSize>
#include <QString>
#include <QWidget>

class CImageObject;

class CPreviewStatic : public QWidget {
  Q_OBJECT

 public:
  explicit CPreviewStatic(QWidget* parent = nullptr);
  ~CPreviewStatic() override;

  // Shows the file at `path`: false when it could not be read (the picture
  // for unreadable files shows then).
  bool ShowPreview(const QString& path);
  void ClearPreview();

  // The size of the file's image in pixels; (0, 0) when none is shown.
  [[nodiscard]] QSize FullImageSize() const { return fullSize_; }
  // The thumbnail or placeholder; empty when the area shows nothing.
  [[nodiscard]] const CImageObject& Thumbnail() const { return *thumbnail_; }
  // Where the thumbnail goes: the area inside the one-pixel border.
  [[nodiscard]] QRect Box() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<CImageObject> thumbnail_;
  QSize fullSize_{0, 0};
};
