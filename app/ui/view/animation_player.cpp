/*
 * Steps through an animation on a single-shot timer. Each timeout counts a pass if the last frame
 * was showing, then fetches the next frame from memory or the decoder, announces it and starts the
 * timer with that frame's own delay. Playing ends with the last pass or a frame that cannot be
 * decoded.
 */
#include "app/ui/view/animation_player.h"

#include <new>
#include <utility>

#include "app/ui/view/display_colour.h"

AnimationPlayer::AnimationPlayer(std::unique_ptr<AnimationFrames> frames,
                                 std::vector<std::uint8_t> profile, std::size_t keptBytes,
                                 QObject* parent)
    : QObject(parent),
      frames_(std::move(frames)),
      profile_(std::move(profile)),
      keptBudget_(
          keptBytes != 0 ? keptBytes : ImageMemoryBudget::ShareOfUsableMemory(kKeptFramesPercent),
          true) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &AnimationPlayer::FrameDelayEnded);
  count_ = frames_ ? frames_->frameCount() : 0;
  plays_ = frames_ ? frames_->plays() : 1;
  if (count_ < 1) {
    ended_ = true;
    return;
  }
  try {
    rgb_.resize(static_cast<std::size_t>(frames_->width()) * frames_->height() * 3);
  } catch (const std::bad_alloc&) {
    ended_ = true;
    return;
  }
  // This first frameChanged goes out before a caller can connect to it, so the first frame has to
  // be read through Frame().
  if (!Advance()) return;
  ScheduleDelay();
}

AnimationPlayer::~AnimationPlayer() = default;

bool AnimationPlayer::Decode(int index) {
  if (index < static_cast<int>(kept_.size())) {
    shown_ = kept_[index].image;
    delay_ = kept_[index].delay;
    return true;
  }
  int delay = 0;
  if (frames_->Next(rgb_.data(), &delay) != kErrNone) return false;
  const int width = frames_->width();
  const int height = frames_->height();
  QImage image = ToScreenColours(rgb_.data(), width, height, profile_);
  if (image.isNull()) {
    // This image only borrows the RGB buffer, which the next decode overwrites; the conversion
    // gives it pixels of its own. The row length is passed because rows are unpadded: 5 pixels
    // take 15 bytes, where Qt would assume 16.
    image =
        QImage(rgb_.data(), width, height, static_cast<qsizetype>(width) * 3, QImage::Format_RGB888)
            .convertToFormat(QImage::Format_RGB32);
  }
  if (image.isNull()) return false;
  delay_ = ShownFrameDelay(delay);
  // Frames are kept strictly in order, so a frame's position in the list is its index.
  if (keeping_ && index == static_cast<int>(kept_.size())) {
    if (keptBudget_.Take(static_cast<std::size_t>(image.sizeInBytes()))) {
      kept_.push_back({image, delay_});
    } else {
      // Too large to keep whole: every pass decodes its frames again.
      keeping_ = false;
      kept_.clear();
      keptBudget_.Give(keptBudget_.Taken());
    }
  }
  shown_ = std::move(image);
  return true;
}

bool AnimationPlayer::Advance() {
  // With 3 frames the index runs -1, 0, 1, 2, 0.
  const int next = index_ + 1 < count_ ? index_ + 1 : 0;
  // The decoder goes on from the frame it gave last; kept frames let it be.
  if (next == 0 && index_ >= 0 && static_cast<int>(kept_.size()) < count_) frames_->Rewind();
  if (!Decode(next)) {
    ended_ = true;
    timer_.stop();
    return false;
  }
  index_ = next;
  emit frameChanged();
  return true;
}

void AnimationPlayer::ScheduleDelay() {
  if (!paused_ && !ended_) timer_.start(delay_);
}

void AnimationPlayer::FrameDelayEnded() {
  if (ended_) return;
  if (index_ == count_ - 1) {
    ++passes_;
    if (passes_ == 1) emit playedThrough();
    // Zero plays means no end. With 2 plays the first pass wraps to frame 0 and the second stops
    // here.
    if (plays_ != 0 && passes_ >= plays_) {
      // The last frame stays.
      ended_ = true;
      return;
    }
  }
  if (Advance()) ScheduleDelay();
}

void AnimationPlayer::TogglePause() {
  if (count_ < 1 || shown_.isNull()) return;
  paused_ = !paused_;
  if (paused_) {
    timer_.stop();
  } else {
    // An animation that had played its last pass starts again.
    if (ended_ && index_ == count_ - 1) {
      // Cleared first, because no delay is scheduled while the ended state is set.
      ended_ = false;
      passes_ = 0;
      if (!Advance()) return;
    }
    ScheduleDelay();
  }
}

void AnimationPlayer::StepFrame() {
  if (count_ < 1 || shown_.isNull()) return;
  paused_ = true;
  timer_.stop();
  Advance();
}
