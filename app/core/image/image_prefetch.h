// Pictures read ahead on a worker thread while another one shows, so that
// stepping to the next or previous picture of a folder shows it at once.
// What is kept ahead stays within a memory budget, beside the picture on the
// screen, which counts against it as well; KRN files are never read
// ahead (their password is asked for only when the user steps to them), nor
// are metafiles (their text goes through the font libraries, which belong to
// the user interface's thread).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "imagelib/core/library_state.h"

class CImageObject;
class DecodedRows;
class ReducedPicture;

class ImagePrefetcher {
 public:
  // The budget a computer of `physicalBytes` of memory gives: a quarter of
  // it, at most 1 GiB.
  [[nodiscard]] static std::size_t DefaultBudget(std::uint64_t physicalBytes);
  // The budget of the memory this process may really use.
  [[nodiscard]] static std::size_t DefaultBudget();

  explicit ImagePrefetcher(std::size_t budgetBytes);
  // Waits for a read in progress to end.
  ~ImagePrefetcher();
  ImagePrefetcher(const ImagePrefetcher&) = delete;
  ImagePrefetcher& operator=(const ImagePrefetcher&) = delete;

  // Whether `path` may be read ahead (not a KRN file, not a metafile).
  [[nodiscard]] static bool MayReadAhead(const std::string& path);

  // The files to have ready, the most wanted first; pictures of other files
  // are let go, and files that may not be read ahead are passed over. A file
  // that did not fit the budget is tried again.
  void Want(const std::vector<std::string>& files);
  // When the picture of `path` is ready and the file has not changed since
  // it was read, moves it into `image` and returns true. With `wait`, a
  // wanted file that is being read or is still to be read is waited for.
  [[nodiscard]] bool Take(const std::string& path, CImageObject& image, bool wait = false);
  // Take without waiting, and what became of the picture: moved into
  // `image`, still coming (being read, or wanted and still to be read), or
  // not coming (not wanted, unreadable, over the budget or changed on disk).
  enum class Taken { kTaken, kComing, kNotComing };
  [[nodiscard]] Taken TryTake(const std::string& path, CImageObject& image);
  // While `path` is being read, the rows of its picture as they come in
  // (they may not have begun); null otherwise.
  [[nodiscard]] std::shared_ptr<const DecodedRows> RowsComing(const std::string& path) const;
  // Reads `path` reduced to fit boxWidth x boxHeight (ReducedPicture::Read)
  // on a thread of its own, beside the read of its full-size picture, so
  // that a fitted open can show the whole picture sooner. A reduced picture
  // asked for before and not taken is let go.
  void WantReduced(const std::string& path, int boxWidth, int boxHeight);
  // What became of the reduced read of `path`: not asked for by WantReduced
  // (or taken since), still being read, or read: then the reduced picture
  // goes into `picture` (null when there was none to read), once.
  enum class Reduced { kNotAsked, kReading, kTaken };
  [[nodiscard]] Reduced TakeReduced(const std::string& path,
                                    std::unique_ptr<ReducedPicture>& picture);

  // Waits until every wanted file has been read (or failed); for tests and
  // benchmarks.
  void WaitUntilIdle();

  // The bytes the picture on the screen takes, with what shows it: the
  // document holds it, and it counts against the budget as the pictures held
  // ahead do. A picture taken counts as shown, at its own bytes, until the
  // taker says what it holds.
  void SetShownBytes(std::size_t bytes);
  // The bytes of the pictures held now: those read ahead and the one shown.
  [[nodiscard]] std::size_t HeldBytes() const;

  // The progress callback of the reads that follow, on the worker thread:
  // a test holds a read part-way with it.
  void SetReadProgressForTesting(ImageProgressCallback callback) { readProgress_ = callback; }

 private:
  struct Entry;
  void Run();
  // With the lock held.
  [[nodiscard]] bool Coming(const std::string& path) const;
  [[nodiscard]] std::unique_ptr<Entry> Remove(const std::string& path);
  // What every picture held takes: the one counting place of the budget.
  [[nodiscard]] std::size_t HeldLocked() const;
  // Without the lock: the entry's picture into `image`, which shows it from
  // then on, unless the file changed since it was read.
  [[nodiscard]] bool Adopt(std::unique_ptr<Entry> entry, CImageObject& image);

  const std::size_t budget_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<std::string> wanted_;
  std::vector<std::unique_ptr<Entry>> ready_;
  // Files that could not be read, so that they are not read again and again,
  // and files left for want of room until the next Want.
  std::vector<std::string> failed_;
  std::vector<std::string> overBudget_;
  std::size_t shownBytes_ = 0;
  std::string reading_;
  std::shared_ptr<DecodedRows> readingRows_;
  bool stop_ = false;
  std::atomic<ImageProgressCallback> readProgress_{nullptr};
  // The reduced read asked for last and the file it reads.
  std::mutex reducedLock_;
  std::string reducedPath_;
  std::future<std::unique_ptr<ReducedPicture>> reduced_;
  std::thread worker_;
};
