// The strip of small pictures along the bottom of the window: the pictures of
// the folder of the one shown, in the order the view steps through them, the
// one shown marked; a click opens one. Only the pictures in sight and a
// margin either side are asked of the thumbnail maker, whose work stops while
// the document reads a picture; those scrolled away are withdrawn. What was
// made is held in memory, within a bound, and never written anywhere.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QImage>
#include <QWidget>

#include "app/core/image/thumbnail_maker.h"

class CKorrinDoc;
class CKorrinView;
class QScrollBar;
class ShellServices;

class ThumbnailStrip : public QWidget {
  Q_OBJECT

 public:
  // The side of a picture's box, in the widget's units.
  static constexpr int kBox = 96;

  // `view` and `services` outlive the strip.
  ThumbnailStrip(CKorrinView& view, ShellServices& services, QWidget* parent = nullptr);
  ~ThumbnailStrip() override;

  // The folder's files as the strip shows them, and the one marked (-1 for
  // none).
  [[nodiscard]] const std::vector<std::string>& Files() const { return files_; }
  [[nodiscard]] int CurrentIndex() const { return current_; }
  // Where the picture of the file at `index` is, in the strip's coordinates
  // (it may lie outside what shows).
  [[nodiscard]] QRect ItemRect(int index) const;
  // What became of a file's picture: made, locked, not to be had, or
  // nothing yet.
  enum class ItemState { kWaiting, kPicture, kLocked, kNoPicture };
  [[nodiscard]] ItemState StateOf(const std::string& path) const;
  // The maker, once the strip has asked it for anything; null before.
  [[nodiscard]] ThumbnailMaker* Maker() const { return maker_.get(); }

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Made {
    ItemState state = ItemState::kWaiting;
    QImage picture;
  };
  [[nodiscard]] int CellWidth() const;
  [[nodiscard]] int CellHeight() const;
  // The index under `point`, -1 for none.
  [[nodiscard]] int IndexAt(const QPoint& point) const;
  // The view listed another folder or moved to another of its files.
  void OnFolderChanged();
  void OnOpening(bool opening);
  void UpdateScrollRange();
  // Scrolls so that the marked picture shows: in the middle when it was out
  // of sight or `centre` says so.
  void ShowCurrent(bool centre = false);
  // Asks for the pictures in sight and beside them, soon (once the events
  // of the moment, a paint among them, are done).
  void AskSoon();
  void AskForVisible();
  void OnMade(Thumbnail made);
  // Lets go of pictures far from sight while more than the bound is held.
  void TrimHeld();
  void PaintItem(QPainter& painter, int index, const QRect& cell);

  CKorrinView& view_;
  ShellServices& services_;
  QScrollBar* scroll_ = nullptr;
  std::vector<std::string> files_;
  // Where each file is in files_.
  std::unordered_map<std::string, int> index_;
  int current_ = -1;
  std::unordered_map<std::string, Made> made_;
  // Locked files that were asked for again with a key found later.
  std::unordered_set<std::string> keyTried_;
  std::size_t heldBytes_ = 0;
  bool askPending_ = false;
  // Set when the strip shows: it asks once it has painted.
  bool askAfterPaint_ = false;
  int openingDepth_ = 0;
  std::unique_ptr<ThumbnailMaker> maker_;
  // Held while the document reads a picture.
  std::unique_ptr<ThumbnailMaker::Hold> hold_;
};
