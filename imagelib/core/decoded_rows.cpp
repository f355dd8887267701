/*
 * Publishes a picture's pixels under the lock that LookAtRows holds, while the row count moves
 * through an atomic without it. End is final: a later Begin does nothing.
 */
#include "imagelib/core/decoded_rows.h"

#include "imagelib/core/library_state.h"

void DecodedRows::Begin(const std::uint8_t* pixels, int width, int height) {
  std::lock_guard<std::mutex> guard(lock_);
  if (ended_.load()) return;
  width_.store(width);
  height_.store(height);
  rows_.store(0, std::memory_order_release);
  pixels_ = pixels;
}

void DecodedRows::Rows(int rows) { rows_.store(rows, std::memory_order_release); }

void DecodedRows::End() {
  std::lock_guard<std::mutex> guard(lock_);
  pixels_ = nullptr;
  ended_.store(true);
}

ReportDecodedRows::ReportDecodedRows(DecodedRows* rows) : previous_(ThreadState().decodedRows) {
  ThreadState().decodedRows = rows;
}

// Puts back the earlier target, so nested reports unwind.
ReportDecodedRows::~ReportDecodedRows() { ThreadState().decodedRows = previous_; }
