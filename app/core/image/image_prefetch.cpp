/*
 * Reads image files on a worker thread before they are asked for and hands each finished picture
 * over by swapping it into the caller's image object. Want sets the list, Run loads its files into
 * ready_, and Take or TryTake removes an entry, which Adopt accepts only if the file is unchanged.
 * lock_ guards the lists and byte counts; wake_ tells the worker of new work, and idle_ tells
 * waiters that a read ended or nothing is left. WantReduced and TakeReduced are a separate path
 * for one reduced picture, with its own lock.
 */
#include "app/core/image/image_prefetch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "app/core/files/path_helpers.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "app/core/image/reduced_picture.h"
#include "imagelib/core/decoded_rows.h"
#include "imagelib/core/image_memory.h"
#include "platform/memory_block.h"
#include "platform/memory_limits.h"

namespace {

constexpr std::size_t kMostBudget = std::size_t{1} << 30;

// What tells a file that changed after it was read.
struct FileStamp {
  // -1 in both fields stands for a file that stat could not examine, so an entry whose file was
  // deleted after the read no longer matches.
  std::int64_t size = -1;
  std::int64_t modifiedNs = -1;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

struct ImagePrefetcher::Entry {
  std::string path;
  FileStamp stamp;
  std::size_t bytes = 0;
  CImageObject image;
};

std::size_t ImagePrefetcher::DefaultBudget(std::uint64_t physicalBytes) {
  // A quarter of the memory, at most 1 GiB: 2 GiB gives 512 MiB, while 4 GiB and above give 1 GiB.
  return static_cast<std::size_t>(std::min<std::uint64_t>(physicalBytes / 4, kMostBudget));
}

std::size_t ImagePrefetcher::DefaultBudget() {
  return DefaultBudget(platform::UsableMemoryBytes());
}

// Run may start before this constructor returns, so the members it uses have to be declared ahead
// of worker_.
ImagePrefetcher::ImagePrefetcher(std::size_t budgetBytes)
    : budget_(budgetBytes), worker_([this] { Run(); }) {}

ImagePrefetcher::~ImagePrefetcher() {
  // A reduced read still running ends before its future goes.
  if (reduced_.valid()) reduced_.wait();
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The worker looks at stop_ only between reads, so the join below lasts until a read in
    // progress has returned.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

bool ImagePrefetcher::MayReadAhead(const std::string& path) {
  const ImageTypeCode type = ImageTypeFromExtension(GetExtension(path));
  // Protected types are left out because Run has no key to offer, only a default-constructed one.
  return IsReadableImageType(type) && !IsProtectedImageType(type) && type != kImageTypeMetafile;
}

void ImagePrefetcher::Want(const std::vector<std::string>& files) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    wanted_.clear();
    for (const std::string& file : files) {
      if (MayReadAhead(file) && !Contains(wanted_, file)) wanted_.push_back(file);
    }
    std::erase_if(ready_, [this](const std::unique_ptr<Entry>& entry) {
      return !Contains(wanted_, entry->path);
    });
    // A failure is remembered while its file stays wanted, so a repeated Want does not read it
    // again. Files over budget get another try, since the pictures held may have changed.
    std::erase_if(failed_, [this](const std::string& file) { return !Contains(wanted_, file); });
    overBudget_.clear();
  }
  wake_.notify_all();
}

// Call with lock_ held. True while the path is being read or waits its turn; false once it is
// ready, failed, over budget or no longer wanted.
bool ImagePrefetcher::Coming(const std::string& path) const {
  if (reading_ == path) return true;
  if (!Contains(wanted_, path) || Contains(failed_, path) || Contains(overBudget_, path)) {
    return false;
  }
  return std::none_of(ready_.begin(), ready_.end(),
                      [&path](const std::unique_ptr<Entry>& e) { return e->path == path; });
}

std::unique_ptr<ImagePrefetcher::Entry> ImagePrefetcher::Remove(const std::string& path) {
  auto it = std::find_if(ready_.begin(), ready_.end(),
                         [&path](const std::unique_ptr<Entry>& e) { return e->path == path; });
  if (it == ready_.end()) return nullptr;
  std::unique_ptr<Entry> entry = std::move(*it);
  ready_.erase(it);
  return entry;
}

bool ImagePrefetcher::Adopt(std::unique_ptr<Entry> entry, CImageObject& image) {
  // Checked without lock_, since the entry has already left ready_ and belongs to this call. On a
  // mismatch the entry is dropped and image stays as it was.
  if (entry == nullptr || StampOf(entry->path) != entry->stamp) return false;
  image.Swap(entry->image);
  // The picture that showed before goes with the entry.
  std::lock_guard<std::mutex> guard(lock_);
  shownBytes_ = entry->bytes;
  return true;
}

bool ImagePrefetcher::Take(const std::string& path, CImageObject& image, bool wait) {
  std::unique_ptr<Entry> entry;
  {
    std::unique_lock<std::mutex> guard(lock_);
    if (wait) idle_.wait(guard, [this, &path] { return !Coming(path); });
    entry = Remove(path);
  }
  return Adopt(std::move(entry), image);
}

ImagePrefetcher::Taken ImagePrefetcher::TryTake(const std::string& path, CImageObject& image) {
  std::unique_ptr<Entry> entry;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (Coming(path)) return Taken::kComing;
    entry = Remove(path);
  }
  return Adopt(std::move(entry), image) ? Taken::kTaken : Taken::kNotComing;
}

std::shared_ptr<const DecodedRows> ImagePrefetcher::RowsComing(const std::string& path) const {
  std::lock_guard<std::mutex> guard(lock_);
  return reading_ == path ? readingRows_ : nullptr;
}

void ImagePrefetcher::WantReduced(const std::string& path, int boxWidth, int boxHeight) {
  std::lock_guard<std::mutex> guard(reducedLock_);
  // Cleared first, so that TakeReduced answers kNotAsked when no thread could be started.
  reducedPath_.clear();
  try {
    // The earlier read, if any, ends first (its future waits for it).
    reduced_ = std::async(std::launch::async, [path, boxWidth, boxHeight] {
      return ReducedPicture::Read(path, ImageTypeOfFile(path), boxWidth, boxHeight);
    });
    reducedPath_ = path;
  } catch (const std::system_error&) {
    // No thread for it: the open reads it where it needs it.
    reduced_ = {};
  }
}

ImagePrefetcher::Reduced ImagePrefetcher::TakeReduced(const std::string& path,
                                                      std::unique_ptr<ReducedPicture>& picture) {
  std::lock_guard<std::mutex> guard(reducedLock_);
  if (reducedPath_ != path || !reduced_.valid()) return Reduced::kNotAsked;
  if (reduced_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return Reduced::kReading;
  }
  reducedPath_.clear();
  // get empties the future, so a picture is taken once; further calls give kNotAsked until the
  // next WantReduced.
  picture = reduced_.get();
  return Reduced::kTaken;
}

void ImagePrefetcher::WaitUntilIdle() {
  std::unique_lock<std::mutex> guard(lock_);
  idle_.wait(guard, [this] {
    if (!reading_.empty()) return false;
    for (const std::string& file : wanted_) {
      const bool done =
          Contains(failed_, file) || Contains(overBudget_, file) ||
          std::any_of(ready_.begin(), ready_.end(),
                      [&file](const std::unique_ptr<Entry>& e) { return e->path == file; });
      if (!done) return false;
    }
    return true;
  });
}

void ImagePrefetcher::SetShownBytes(std::size_t bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  shownBytes_ = bytes;
}

// Needs lock_ held, and the mutex is not recursive, so Run calls this and not HeldBytes. A picture
// still being read is not counted.
std::size_t ImagePrefetcher::HeldLocked() const {
  std::size_t bytes = shownBytes_;
  for (const std::unique_ptr<Entry>& entry : ready_) bytes += entry->bytes;
  return bytes;
}

std::size_t ImagePrefetcher::HeldBytes() const {
  std::lock_guard<std::mutex> guard(lock_);
  return HeldLocked();
}

void ImagePrefetcher::Run() {
  // A picture read ahead is painted and scaled many times once it is shown.
  const platform::HugePagesScope painted(true);
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    std::string next;
    // The predicate runs with lock_ held and picks the first wanted file that is not ready, failed
    // or over budget, so list order is reading order. Finding none, it wakes the idle waiters, as
    // no read will follow to do so.
    wake_.wait(guard, [this, &next] {
      if (stop_) return true;
      for (const std::string& file : wanted_) {
        const bool held =
            std::any_of(ready_.begin(), ready_.end(),
                        [&file](const std::unique_ptr<Entry>& e) { return e->path == file; });
        if (!held && !Contains(failed_, file) && !Contains(overBudget_, file)) {
          next = file;
          return true;
        }
      }
      idle_.notify_all();
      return false;
    });
    if (stop_) return;
    reading_ = next;
    auto rows = std::make_shared<DecodedRows>();
    readingRows_ = rows;
    // Counted under lock_ for the room worked out below. With a budget of 1000 MB and 300 MB held,
    // the read gets 700 MB; with 1200 MB held, the min makes it 0 where the unsigned subtraction
    // would wrap.
    const std::size_t heldBefore = HeldLocked();
    guard.unlock();

    auto entry = std::make_unique<Entry>();
    entry->path = next;
    // Taken before the read, so a file rewritten while it is being read has a newer stamp on disk
    // and Adopt refuses the entry.
    entry->stamp = StampOf(next);
    PasswordKey noKey;
    KrnFileId noId;
    bool read = false;
    bool noRoom = false;
    {
      // The read itself stays within what is left of the budget: the image
      // at its decode cost and every block the read allocates beyond it. A
      // file that needs more is read when the user steps to it.
      ImageMemoryBudget room(budget_ - std::min(heldBefore, budget_), true);
      SetThreadImageMemoryBudget(&room);
      const ReportDecodedRows report(rows.get());
      SetImageProgressCallback(readProgress_.load());
      // As the document opens it: by what its bytes show.
      const ImageError code = entry->image.LoadFileAs(next, ImageTypeOfFile(next), noKey, noId);
      read = code == kErrNone;
      noRoom = code == kErrNoMemory;
      // room ends with this block, so the thread must not keep a pointer to it.
      SetThreadImageMemoryBudget(nullptr);
    }
    // A reader that reported none (or failed first) leaves nothing to look at.
    rows->End();
    const ImageSize size = entry->image.GetSize();
    entry->bytes = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) * 3;

    guard.lock();
    reading_.clear();
    readingRows_.reset();
    // Counted again because a Take, Want or SetShownBytes may have changed the total while the
    // lock was off.
    const std::size_t held = HeldLocked();
    if (!read && !noRoom) {
      failed_.push_back(next);
    } else if (noRoom || held + entry->bytes > budget_) {
      // It is read when the user steps to it, as any other.
      overBudget_.push_back(next);
    } else if (Contains(wanted_, next)) {
      // Reached only if the file is still wanted; one dropped from the list during its read goes
      // with its entry at the end of this pass.
      ready_.push_back(std::move(entry));
    }
    idle_.notify_all();
  }
}
