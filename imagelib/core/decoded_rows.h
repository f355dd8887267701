// What a reader tells another thread about a picture while it decodes it top
// row first: where its pixels are, its size and how many rows from the top
// are final, so that those rows can be shown before the rest are in. The
// pixels may be looked at only through Look, which the reader's End waits
// for; after End they are the reader's caller's and are not to be touched.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

class DecodedRows {
 public:
  // The reader's side. Begin names the picture's block (width x height
  // pixels of 3 bytes, rows one after the other); Rows says that the first
  // `rows` rows are final; End withdraws the pixels.
  void Begin(const std::uint8_t* pixels, int width, int height);
  void Rows(int rows);
  void End();

  // The looker's side. `look(pixels, width, height, rows)` runs while the
  // block cannot go; false (and `look` not run) before Begin and after End.
  template <typename Look>
  bool LookAtRows(Look&& look) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (pixels_ == nullptr) return false;
    look(pixels_, width_.load(), height_.load(), rows_.load(std::memory_order_acquire));
    return true;
  }
  // The picture's size once begun (0 before), kept after End.
  [[nodiscard]] int Width() const { return width_.load(); }
  [[nodiscard]] int Height() const { return height_.load(); }
  // The rows from the top that are final; 0 before Begin.
  [[nodiscard]] int RowsDone() const { return rows_.load(std::memory_order_acquire); }
  [[nodiscard]] bool Ended() const { return ended_.load(); }

 private:
  mutable std::mutex lock_;
  const std::uint8_t* pixels_ = nullptr;
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};
  std::atomic<int> rows_{0};
  std::atomic<bool> ended_{false};
};

// The calling thread's readers report the picture of the outermost read to
// `rows` while this lives (none after it).
class ReportDecodedRows {
 public:
  explicit ReportDecodedRows(DecodedRows* rows);
  ReportDecodedRows(const ReportDecodedRows&) = delete;
  ReportDecodedRows& operator=(const ReportDecodedRows&) = delete;
  ~ReportDecodedRows();

 private:
  DecodedRows* previous_;
};
