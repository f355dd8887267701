#include "app/ui/view/thumbnail_strip.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "app/core/password_manager.h"
#include "app/ui/shell/korrin_doc.h"
#include "app/ui/shell/shell_services.h"
#include "app/ui/view/korrin_view.h"
#include "imagelib/render/smooth_reduction.h"

namespace {

// Room around a picture and between the cells.
constexpr int kPad = 6;
// The pictures of this many strips' widths on either side of what shows are
// made ahead, so that scrolling a little finds them ready.
constexpr int kMarginScreens = 1;
// What the pictures held may take; those farthest from sight go first.
constexpr std::size_t kMostHeldBytes = std::size_t{48} << 20;
constexpr int kWheelNotch = 120;
constexpr int kUnpaintedAskMs = 250;

QString FileName(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName();
}

// A padlock: the sign of a protected file whose key is not at hand.
void PaintLock(QPainter& painter, const QRect& box, const QColor& colour) {
  const int side = std::min(box.width(), box.height()) / 2;
  const QRect body(box.center().x() - side / 2, box.center().y() - side / 6, side, side * 2 / 3);
  const int shackle = side * 2 / 3;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, std::max(2, side / 8));
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QRectF arc(body.center().x() - shackle / 2.0, body.top() - shackle / 1.4, shackle,
                   shackle * 1.3);
  QPainterPath path;
  path.moveTo(arc.left(), body.top());
  path.lineTo(arc.left(), arc.center().y());
  path.arcTo(arc, 180, -180);
  path.lineTo(arc.right(), body.top());
  painter.drawPath(path);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRoundedRect(body, side / 10.0, side / 10.0);
  painter.restore();
}

}  // namespace

ThumbnailStrip::ThumbnailStrip(CKorrinView& view, ShellServices& services, QWidget* parent)
    : QWidget(parent), view_(view), services_(services) {
  setObjectName(QStringLiteral("thumbnailStrip"));
  setAccessibleName(QCoreApplication::translate("ThumbnailStrip", "Thumbnails"));
  setAccessibleDescription(QCoreApplication::translate(
      "ThumbnailStrip", "The pictures of the folder; click one to open it"));
  // The keys stay with the picture.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // As tall as one row of pictures, however the window is sized.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setObjectName(QStringLiteral("thumbnailScroll"));
  scroll_->setFocusPolicy(Qt::NoFocus);
  connect(scroll_, &QScrollBar::valueChanged, this, [this] {
    update();
    AskSoon();
  });
  connect(&view_, &CKorrinView::folderChanged, this, &ThumbnailStrip::OnFolderChanged);
  connect(view_.GetDocument(), &CKorrinDoc::openingChanged, this, &ThumbnailStrip::OnOpening);
  OnFolderChanged();
}

ThumbnailStrip::~ThumbnailStrip() {
  hold_.reset();
  // The workers end before anything they report to goes.
  maker_.reset();
}

int ThumbnailStrip::CellWidth() const { return kBox + 2 * kPad; }

int ThumbnailStrip::CellHeight() const { return kBox + 2 * kPad + fontMetrics().height(); }

QSize ThumbnailStrip::sizeHint() const {
  return {CellWidth() * 6, CellHeight() + scroll_->sizeHint().height()};
}

QSize ThumbnailStrip::minimumSizeHint() const {
  return {CellWidth(), CellHeight() + scroll_->sizeHint().height()};
}

QRect ThumbnailStrip::ItemRect(int index) const {
  return {index * CellWidth() - scroll_->value() + kPad, kPad, kBox, kBox};
}

int ThumbnailStrip::IndexAt(const QPoint& point) const {
  if (point.y() < 0 || point.y() >= CellHeight() || point.x() < 0) return -1;
  const int index = (point.x() + scroll_->value()) / CellWidth();
  return index < static_cast<int>(files_.size()) ? index : -1;
}

ThumbnailStrip::ItemState ThumbnailStrip::StateOf(const std::string& path) const {
  const auto it = made_.find(path);
  return it == made_.end() ? ItemState::kWaiting : it->second.state;
}

void ThumbnailStrip::OnFolderChanged() {
  const FolderStepper& stepper = view_.Stepper();
  const bool sameFiles = stepper.Files() == files_;
  if (!sameFiles) {
    files_ = stepper.Files();
    index_.clear();
    for (std::size_t i = 0; i < files_.size(); ++i) index_[files_[i]] = static_cast<int>(i);
    // Pictures of files no longer listed go.
    for (auto it = made_.begin(); it != made_.end();) {
      if (index_.count(it->first) != 0) {
        ++it;
        continue;
      }
      heldBytes_ -= static_cast<std::size_t>(it->second.picture.sizeInBytes());
      it = made_.erase(it);
    }
    std::erase_if(keyTried_, [this](const std::string& f) { return index_.count(f) == 0; });
    UpdateScrollRange();
  }
  const int current = static_cast<int>(stepper.Position()) - 1;
  if (current != current_ || !sameFiles) {
    current_ = current;
    ShowCurrent();
  }
  update();
  AskSoon();
}

void ThumbnailStrip::OnOpening(bool opening) {
  openingDepth_ += opening ? 1 : -1;
  if (openingDepth_ > 0 && hold_ == nullptr && maker_ != nullptr) {
    hold_ = std::make_unique<ThumbnailMaker::Hold>(*maker_);
  } else if (openingDepth_ == 0) {
    hold_.reset();
  }
}

void ThumbnailStrip::UpdateScrollRange() {
  const int content = static_cast<int>(files_.size()) * CellWidth();
  scroll_->setRange(0, std::max(0, content - width()));
  scroll_->setPageStep(std::max(1, width()));
  scroll_->setSingleStep(CellWidth());
}

void ThumbnailStrip::ShowCurrent(bool centre) {
  if (current_ < 0) return;
  const int left = current_ * CellWidth();
  const int right = left + CellWidth();
  // A marked picture out of sight comes to the middle, with its neighbours
  // on both sides; one in sight stays where it is.
  if (centre || left < scroll_->value() || right > scroll_->value() + width()) {
    scroll_->setValue(left + CellWidth() / 2 - width() / 2);
  }
}

void ThumbnailStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int bar = scroll_->sizeHint().height();
  scroll_->setGeometry(0, height() - bar, width(), bar);
  UpdateScrollRange();
  // What was in sight at the old width says little about the new one.
  ShowCurrent(true);
  AskSoon();
}

void ThumbnailStrip::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window's first paint, the picture's among it, comes first; a strip
  // that is never painted (a window under another) asks a little later.
  askAfterPaint_ = true;
  QTimer::singleShot(kUnpaintedAskMs, this, [this] {
    if (!askAfterPaint_) return;
    askAfterPaint_ = false;
    AskSoon();
  });
}

void ThumbnailStrip::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Out of sight, nothing is wanted.
  if (maker_ != nullptr) maker_->Want({});
}

void ThumbnailStrip::AskSoon() {
  if (askPending_ || askAfterPaint_ || !isVisible()) return;
  askPending_ = true;
  // After the paint that is coming: the picture shows before the strip
  // asks for anything.
  QTimer::singleShot(0, this, [this] {
    askPending_ = false;
    AskForVisible();
  });
}

void ThumbnailStrip::AskForVisible() {
  if (!isVisible() || files_.empty()) {
    if (maker_ != nullptr) maker_->Want({});
    return;
  }
  const int count = static_cast<int>(files_.size());
  const int first = std::clamp(scroll_->value() / CellWidth(), 0, count - 1);
  const int inSight = width() / CellWidth() + 2;
  const int last = std::min(count - 1, first + inSight - 1);
  const int margin = inSight * kMarginScreens;

  PasswordManager& manager = services_.GetPasswordManager();
  const bool managerKeys = !services_.IsPasswordManagerDisabled() && manager.IsLoggedIn();
  const bool keysAtHand = managerKeys || !manager.SessionSealedKeys().Empty();
  std::vector<ThumbnailRequest> wanted;
  const auto want = [&](int index) {
    const std::string& file = files_[static_cast<std::size_t>(index)];
    const auto it = made_.find(file);
    if (it == made_.end()) {
      wanted.push_back({file, nullptr});
      return;
    }
    // A locked picture opens once its key is at hand (after a login, or a
    // password typed for another file of its run).
    if (it->second.state != ItemState::kLocked || !keysAtHand || keyTried_.count(file) != 0) return;
    const FileProtection protection = ProtectionOf(file);
    std::shared_ptr<const ThumbnailKey> key = FindThumbnailKey(
        file, protection, managerKeys ? &manager : nullptr,
        managerKeys ? &manager.SealedKeys() : nullptr, manager.SessionSealedKeys());
    if (key == nullptr) return;
    keyTried_.insert(file);
    wanted.push_back({file, std::move(key)});
  };
  // What shows first, then what lies either side of it, nearest first.
  for (int i = first; i <= last; ++i) want(i);
  for (int step = 1; step <= margin; ++step) {
    if (last + step < count) want(last + step);
    if (first - step >= 0) want(first - step);
  }
  if (maker_ == nullptr) {
    if (wanted.empty()) return;
    const qreal ratio = devicePixelRatioF();
    QPointer<ThumbnailStrip> self(this);
    maker_ = std::make_unique<ThumbnailMaker>(
        ThumbnailMaker::DefaultOptions(static_cast<int>(std::ceil(kBox * ratio)), &ReduceToFit),
        [self](Thumbnail made) {
          // To the strip's thread; the maker ends its workers before the
          // strip goes, and a queued call to a strip that went is dropped.
          QMetaObject::invokeMethod(
              self,
              [self, made = std::move(made)]() mutable {
                if (self != nullptr) self->OnMade(std::move(made));
              },
              Qt::QueuedConnection);
        });
    if (openingDepth_ > 0) hold_ = std::make_unique<ThumbnailMaker::Hold>(*maker_);
  }
  maker_->Want(std::move(wanted));
}

void ThumbnailStrip::OnMade(Thumbnail made) {
  const auto listed = index_.find(made.path);
  if (listed == index_.end()) return;
  const int index = listed->second;
  Made& entry = made_[made.path];
  heldBytes_ -= static_cast<std::size_t>(entry.picture.sizeInBytes());
  switch (made.state) {
    case Thumbnail::State::kPicture: {
      entry.state = ItemState::kPicture;
      const QImage packed(made.rgb.data(), made.width, made.height, made.width * 3,
                          QImage::Format_RGB888);
      entry.picture = packed.convertToFormat(QImage::Format_RGB32);
      entry.picture.setDevicePixelRatio(devicePixelRatioF());
      break;
    }
    case Thumbnail::State::kLocked:
      entry.state = ItemState::kLocked;
      entry.picture = QImage();
      break;
    case Thumbnail::State::kNoPicture:
      entry.state = ItemState::kNoPicture;
      entry.picture = QImage();
      break;
  }
  heldBytes_ += static_cast<std::size_t>(entry.picture.sizeInBytes());
  TrimHeld();
  // A locked one may be openable now that it is known to be locked.
  if (entry.state == ItemState::kLocked) AskSoon();
  update(ItemRect(index).adjusted(-kPad, -kPad, kPad, kPad));
}

void ThumbnailStrip::TrimHeld() {
  if (heldBytes_ <= kMostHeldBytes) return;
  const int middle = (scroll_->value() + width() / 2) / CellWidth();
  std::vector<std::pair<int, std::string>> byDistance;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const auto it = made_.find(files_[i]);
    if (it != made_.end() && !it->second.picture.isNull()) {
      byDistance.emplace_back(std::abs(static_cast<int>(i) - middle), files_[i]);
    }
  }
  std::sort(byDistance.begin(), byDistance.end(), std::greater<>());
  for (const auto& [distance, file] : byDistance) {
    if (heldBytes_ <= kMostHeldBytes * 3 / 4) break;
    const auto it = made_.find(file);
    heldBytes_ -= static_cast<std::size_t>(it->second.picture.sizeInBytes());
    made_.erase(it);
  }
}

void ThumbnailStrip::paintEvent(QPaintEvent* event) {
  if (askAfterPaint_) {
    // This paint is part of the window's; what the strip asks for is asked
    // once the whole window is on the screen.
    askAfterPaint_ = false;
    AskSoon();
  }
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Mid));
  const int count = static_cast<int>(files_.size());
  if (count == 0) return;
  const int first = std::max(0, (event->rect().left() + scroll_->value()) / CellWidth());
  const int last = std::min(count - 1, (event->rect().right() + scroll_->value()) / CellWidth());
  for (int i = first; i <= last; ++i) {
    const QRect cell(i * CellWidth() - scroll_->value(), 0, CellWidth(), CellHeight());
    PaintItem(painter, i, cell);
  }
}

void ThumbnailStrip::PaintItem(QPainter& painter, int index, const QRect& cell) {
  const std::string& file = files_[static_cast<std::size_t>(index)];
  const QRect box(cell.left() + kPad, cell.top() + kPad, kBox, kBox);
  const bool current = index == current_;
  if (current) {
    // The picture shown: the cell in the selection colour.
    painter.fillRect(cell.adjusted(2, 2, -2, -2), palette().color(QPalette::Highlight));
  }
  const auto it = made_.find(file);
  const ItemState state = it == made_.end() ? ItemState::kWaiting : it->second.state;
  const QColor sign = palette().color(current ? QPalette::HighlightedText : QPalette::Dark);
  switch (state) {
    case ItemState::kPicture: {
      const QImage& picture = it->second.picture;
      const QSizeF shown = picture.deviceIndependentSize();
      const QPointF at(box.left() + (box.width() - shown.width()) / 2.0,
                       box.top() + (box.height() - shown.height()) / 2.0);
      painter.drawImage(at, picture);
      break;
    }
    case ItemState::kLocked: PaintLock(painter, box, sign); break;
    case ItemState::kNoPicture:
    case ItemState::kWaiting:
      painter.setPen(QPen(sign, 1, state == ItemState::kWaiting ? Qt::DotLine : Qt::SolidLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box.adjusted(kBox / 6, kBox / 6, -kBox / 6 - 1, -kBox / 6 - 1));
      break;
  }
  const QRect label(cell.left() + 2, box.bottom() + kPad / 2, cell.width() - 4,
                    fontMetrics().height());
  painter.setPen(palette().color(current ? QPalette::HighlightedText : QPalette::WindowText));
  painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
                   fontMetrics().elidedText(FileName(file), Qt::ElideMiddle, label.width()));
}

void ThumbnailStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int index = IndexAt(event->position().toPoint());
  event->accept();
  if (index < 0 || index == current_) return;
  view_.OpenListed(files_[static_cast<std::size_t>(index)]);
}

void ThumbnailStrip::wheelEvent(QWheelEvent* event) {
  // Either way of the wheel moves along the strip.
  const QPoint pixels = event->pixelDelta();
  const QPoint angle = event->angleDelta();
  const int delta = !pixels.isNull()
                        ? (pixels.x() != 0 ? pixels.x() : pixels.y())
                        : (angle.x() != 0 ? angle.x() : angle.y()) * CellWidth() / kWheelNotch;
  scroll_->setValue(scroll_->value() - delta);
  event->accept();
}

bool ThumbnailStrip::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = IndexAt(help->pos());
    if (index < 0) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), FileName(files_[static_cast<std::size_t>(index)]),
                         this);
    }
    return true;
  }
  return QWidget::event(event);
}
