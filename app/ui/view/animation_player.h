// Plays the animation of the picture on screen: each frame for its delay
// (short delays at the usual floor), as many times through as the file says,
// paused and stepped one frame at a time by the user. The frames of the first
// pass are kept for the next ones while they fit in a share of the memory;
// an animation larger than that is decoded frame by frame on every pass, so
// that only its canvas is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QObject>
#include <QTimer>

#include "imagelib/codecs/animation_frames.h"
#include "imagelib/core/image_memory.h"

class AnimationPlayer : public QObject {
  Q_OBJECT

 public:
  // What the frames of one animation may keep, as a share of the memory the
  // process may use.
  static constexpr unsigned kKeptFramesPercent = 5;

  // Starts playing `frames` from the first, whose delay begins now; its
  // pixels go to the screen converted from `profile` (none: as they are).
  // `keptBytes`: what the kept frames may take; by default the share above.
  AnimationPlayer(std::unique_ptr<AnimationFrames> frames, std::vector<std::uint8_t> profile,
                  std::size_t keptBytes = 0, QObject* parent = nullptr);
  ~AnimationPlayer() override;

  // The frame on screen, RGB32 at the canvas's size; null when the first
  // frame could not be decoded (nothing plays then).
  [[nodiscard]] const QImage& Frame() const { return shown_; }
  [[nodiscard]] int FrameIndex() const { return index_; }
  [[nodiscard]] int FrameCount() const { return count_; }
  // The delay the frame on screen is shown for, in milliseconds.
  [[nodiscard]] int ShownDelay() const { return delay_; }
  [[nodiscard]] bool Paused() const { return paused_; }
  // The last pass ended (a finite animation) or a frame could not be decoded.
  [[nodiscard]] bool Ended() const { return ended_; }
  // The animation has been shown through once since it started.
  [[nodiscard]] bool PlayedThrough() const { return passes_ > 0 || ended_; }
  // How many frames are kept (for tests and the budget's sake).
  [[nodiscard]] std::size_t KeptFrames() const { return kept_.size(); }

  // Holds the frame on screen, or goes on from it.
  void TogglePause();
  // Pauses and shows the next frame (after the last, the first).
  void StepFrame();
  // What the timer does when the frame's delay is over: the next frame, or
  // the end of the last pass. Public so that tests need not wait.
  void FrameDelayEnded();

 signals:
  void frameChanged();
  // Once, when the first pass through the animation ends.
  void playedThrough();

 private:
  // Shows the frame after the one on screen; false when it could not be had.
  bool Advance();
  bool Decode(int index);
  void ScheduleDelay();

  std::unique_ptr<AnimationFrames> frames_;
  std::vector<std::uint8_t> profile_;
  int count_ = 0;
  int plays_ = 0;
  int index_ = -1;
  int delay_ = 0;
  int passes_ = 0;
  bool paused_ = false;
  bool ended_ = false;
  QImage shown_;
  std::vector<std::uint8_t> rgb_;
  // The frames of the first pass with their delays, while they fit.
  struct KeptFrame {
    QImage image;
    int delay = 0;
  };
  std::vector<KeptFrame> kept_;
  bool keeping_ = true;
  ImageMemoryBudget keptBudget_;
  QTimer timer_;
};
