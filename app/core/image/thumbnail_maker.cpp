/*
 * Turns requested files into small RGB pictures on worker threads and passes each to the ready
 * callback. Want replaces the queue, Run takes jobs from its front, and Make finds the file's
 * protection, decodes it within the worker's share of memory, fits it into the box and converts
 * its colours. The reading library calls Progress, which finds its maker and job through
 * thread-local pointers that Run sets. lock_ guards the queue, the running jobs, the hold count
 * and the stop flag; withdrawn and held_ are atomic because workers also read them without it.
 * Keys are looked up beforehand and travel inside the request.
 */
#include "app/core/image/thumbnail_maker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "app/core/image/file_probe.h"
#include "app/core/image/image_graphics.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "app/core/image/sealed_image_io.h"
#include "app/core/password_manager.h"
#include "imagelib/codecs/jpeg/jpeg_reader.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/process/resample.h"
#include "platform/memory_block.h"
#include "platform/memory_limits.h"
#include "platform/processors.h"
#include "protect/krn_file_id.h"
#include "protect/sealed/sealed_stream.h"

namespace {

constexpr int kMostWorkers = 4;
constexpr std::size_t kMostBudget = std::size_t{512} << 20;
constexpr std::size_t kLeastShare = std::size_t{48} << 20;

// The header of the sealed file at `path`; false when it has none that reads.
bool ReadSealedHeader(const std::string& path, sealed::Header& header) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer and hang the caller; the
  // fstat below then refuses whatever is not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool read = false;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const sealed::FileSource source(fd);
    read = sealed::ReadHeader(source, header) == sealed::Status::Ok;
  }
  ::close(fd);
  return read;
}

// The eighths of its size (1, 2, 4 or 8) a JPEG of width x height is read
// at for a box of `box`: the least whose longer side still fills the box.
int JpegEighthsForBox(int width, int height, int box) {
  // Held in 64 bits so that the multiplication below cannot overflow for a very long side.
  const long long longer = std::max(width, height);
  for (int eighths : {1, 2, 4}) {
    // The + 7 rounds the reduced side up. For 800 x 600 and a box of 256, the steps give 100, 200
    // and 400, so 4 eighths is chosen.
    if ((longer * eighths + 7) / 8 >= box) return eighths;
  }
  // Even half size falls short of the box, so the picture is read whole.
  return 8;
}

// A decoded picture: a JPEG read reduced, or any picture in an image object.
struct DecodedPicture {
  // Only the reduced JPEG read fills `reduced`; otherwise the pixels are in `image`. Make tests
  // `reduced` to know which one to lock and unlock.
  CImageObject image;
  platform::UniqueBlock reduced;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> profile;
};

// Reads `path` (of `type`) for a box of `box`.
ImageError ReadForBox(const std::string& path, ImageTypeCode type, const PasswordKey& key, int box,
                      DecodedPicture& out) {
  if (type == kImageTypeJpeg) {
    int fullWidth = 0;
    int fullHeight = 0;
    if (!ReadJPEGSize(path.c_str(), &fullWidth, &fullHeight)) return GetLastImageError();
    // A picture the full-size read refuses is not shown smaller either.
    if (const ImageError limit = CheckImagePixels(fullWidth, fullHeight); limit != kErrNone) {
      return limit;
    }
    const int eighths = JpegEighthsForBox(fullWidth, fullHeight, box);
    // Width and height become those of the reduced picture, not of the file, as the later fitting
    // needs them to match the pixels.
    out.reduced.reset(ReadJPEGScaled(path.c_str(), eighths, &out.width, &out.height));
    if (!out.reduced) return GetLastImageError();
    out.profile = ColourProfileOf(path, type);
    return kErrNone;
  }
  // A metafile's text needs the fonts of the user interface's thread.
  if (!IsReadableImageType(type) || type == kImageTypeMetafile) return kErrUnreadableType;
  KrnFileId fileId;
  const ImageError code = out.image.LoadFileAs(path, type, key, fileId);
  // A load that reports success but leaves no picture becomes kErrInternal, so kErrNone from here
  // means there are pixels to lock.
  if (code != kErrNone || !out.image.HasImage()) return code != kErrNone ? code : kErrInternal;
  out.width = out.image.GetSize().cx;
  out.height = out.image.GetSize().cy;
  out.profile = out.image.GetColourProfile();
  return kErrNone;
}

// The fallback of Options::reduce: the box's size by bilinear resampling.
std::vector<std::uint8_t> ResampleToFit(const std::uint8_t* rgb, int width, int height, int box,
                                        int& outWidth, int& outHeight) {
  // Cleared first, so that every early return leaves a size of 0 x 0 with the empty result.
  outWidth = 0;
  outHeight = 0;
  if (rgb == nullptr || width < 1 || height < 1 || box < 1) return {};
  // The cap of 1.0 keeps a small picture at its own size. 500 x 375 in a box of 128 gives a scale
  // of 0.256 and a result of 128 x 96.
  const double scale = std::min(1.0, static_cast<double>(box) / std::max(width, height));
  // A very flat picture would round to nothing: 10000 x 10 in a box of 128 gives a height of
  // 0.128, which is raised to 1.
  const int w = std::max(1, static_cast<int>(width * scale + 0.5));
  const int h = std::max(1, static_cast<int>(height * scale + 0.5));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  if (ResampleInto(rgb, width, height, out.data(), w, h) == 0) return {};
  outWidth = w;
  outHeight = h;
  return out;
}

}  // namespace

// Shared by the maker's lists and the worker making it. The request is not changed once the job is
// queued, so the worker reads it without lock_; only `withdrawn` changes later.
struct ThumbnailMaker::Job {
  ThumbnailRequest request;
  std::atomic<bool> withdrawn{false};
};

namespace {

// The maker and the job of the calling worker, for the progress callback.
thread_local ThumbnailMaker* tlsMaker = nullptr;
// Null between jobs; Progress then lets the read go on.
thread_local const std::atomic<bool>* tlsWithdrawn = nullptr;

}  // namespace

FileProtection ProtectionOf(const std::string& path) {
  if (IsSealedFile(path)) return FileProtection::kSealed;
  return ImageTypeOfFile(path) == kImageTypeKrn ? FileProtection::kKrn : FileProtection::kNone;
}

std::shared_ptr<const ThumbnailKey> FindThumbnailKey(const std::string& path,
                                                     FileProtection protection,
                                                     const PasswordManager* manager,
                                                     const sealed::KeyRing* known,
                                                     const sealed::KeyRing& session) {
  switch (protection) {
    case FileProtection::kNone: return nullptr;
    case FileProtection::kKrn: {
      if (manager == nullptr) return nullptr;
      auto key = std::make_shared<ThumbnailKey>();
      if (!manager->LookupPassword(path, key->krn)) return nullptr;
      return key;
    }
    case FileProtection::kSealed: {
      sealed::Header header;
      if (!ReadSealedHeader(path, header)) return nullptr;
      // The session's ring is asked only when the manager's keys hold no match for this header.
      const sealed::MasterKey* found = known != nullptr ? known->Find(header) : nullptr;
      if (found == nullptr) found = session.Find(header);
      if (found == nullptr) return nullptr;
      sealed::MasterKey copy;
      if (found->CopyTo(copy) != sealed::Status::Ok) return nullptr;
      auto key = std::make_shared<ThumbnailKey>();
      key->sealed.Add(std::move(copy));
      return key;
    }
  }
  // Each case above returns, so only a value outside the enumeration gets here.
  return nullptr;
}

ThumbnailMaker::Options ThumbnailMaker::DefaultOptions(int box, Options::Reduce reduce) {
  Options options;
  options.box = box;
  options.reduce = reduce;
  options.budgetBytes = std::min<std::size_t>(
      static_cast<std::size_t>(platform::UsableMemoryBytes() / 8), kMostBudget);
  // With 1 GiB usable the budget is 128 MiB, which has room for two shares of 48 MiB, so two
  // workers at most. The floor of 1 also keeps the upper bound of the clamp below from falling
  // under its lower one.
  const int byMemory =
      static_cast<int>(std::max<std::size_t>(options.budgetBytes / kLeastShare, 1));
  options.workers =
      std::clamp(platform::UsableProcessors() - 1, 1, std::min(kMostWorkers, byMemory));
  return options;
}

ThumbnailMaker::ThumbnailMaker(const Options& options, Ready ready)
    : options_(options),
      ready_(std::move(ready)),
      shareBytes_(options.budgetBytes / static_cast<std::size_t>(std::max(options.workers, 1))) {
  const int workers = std::max(options_.workers, 1);
  workers_.reserve(static_cast<std::size_t>(workers));
  // The threads start only here, when all members are built. Run never touches workers_, so the
  // vector may still be filled while the first workers run.
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Run(); });
}

ThumbnailMaker::~ThumbnailMaker() {
  {
    // The lock is released before the joins, because a worker needs it to finish its job. A
    // callback already under way is waited for, so whatever it uses must outlive the maker.
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
    queue_.clear();
    for (const std::shared_ptr<Job>& job : running_) job->withdrawn = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ThumbnailMaker::Want(std::vector<ThumbnailRequest> requests) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    const auto asked = [&requests](const std::string& path) {
      return std::any_of(requests.begin(), requests.end(),
                         [&path](const ThumbnailRequest& r) { return r.path == path; });
    };
    const auto queued = [this](const std::string& path) {
      const auto same = [&path](const std::shared_ptr<Job>& job) {
        return job->request.path == path;
      };
      return std::any_of(running_.begin(), running_.end(), same) ||
             std::any_of(queue_.begin(), queue_.end(), same);
    };
    for (const std::shared_ptr<Job>& job : running_) {
      // Must come before the loop below, which moves the paths out of `requests` that `asked`
      // compares with.
      if (!asked(job->request.path)) job->withdrawn = true;
    }
    // The queue is rebuilt in the order of `requests`. From here a match in it can only be an
    // earlier entry of the same call, so a path listed twice is queued once, at its first place.
    queue_.clear();
    for (ThumbnailRequest& request : requests) {
      if (queued(request.path)) continue;
      auto job = std::make_shared<Job>();
      job->request = std::move(request);
      queue_.push_back(std::move(job));
    }
  }
  // Also wakes workers waiting out a hold inside Progress, so that a withdrawn job ends without
  // waiting for the hold to be released.
  wake_.notify_all();
  // An empty list of requests may have left nothing to do.
  idle_.notify_all();
}

ThumbnailMaker::Hold::Hold(ThumbnailMaker& maker) : maker_(maker) { maker_.HoldAll(true); }

ThumbnailMaker::Hold::~Hold() { maker_.HoldAll(false); }

void ThumbnailMaker::HoldAll(bool hold) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Holds are counted, so with two alive the release of one leaves the workers waiting.
    holds_ += hold ? 1 : -1;
    held_ = holds_ > 0;
  }
  if (!hold) wake_.notify_all();
}

void ThumbnailMaker::WaitUntilIdle() {
  std::unique_lock<std::mutex> guard(lock_);
  // Run moves a job from one list to the other under a single lock, and drops it only after the
  // callback returned, so no unfinished job is missed here.
  idle_.wait(guard, [this] { return queue_.empty() && running_.empty(); });
}

std::vector<std::string> ThumbnailMaker::DecodedFilesForTesting() const {
  std::lock_guard<std::mutex> guard(lock_);
  return decodedFiles_;
}

void ThumbnailMaker::NoteDecoded(const std::string& path) {
  // Takes lock_, which is not recursive: Make has to be called without it, as Run does.
  std::lock_guard<std::mutex> guard(lock_);
  decodedFiles_.push_back(path);
}

int ThumbnailMaker::Progress(unsigned, int) {
  ThumbnailMaker* maker = tlsMaker;
  if (maker == nullptr || tlsWithdrawn == nullptr) return 1;
  // The atomic spares each call the lock while nothing is held; the count itself is checked again
  // under the lock.
  if (maker->held_) {
    std::unique_lock<std::mutex> guard(maker->lock_);
    maker->wake_.wait(
        guard, [maker] { return maker->holds_ == 0 || maker->stop_ || tlsWithdrawn->load(); });
  }
  return tlsWithdrawn->load() ? 0 : 1;
}

void ThumbnailMaker::Run() {
  (void)platform::RunCallingThreadInBackground();
  tlsMaker = this;
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    wake_.wait(guard, [this] { return stop_ || (holds_ == 0 && !queue_.empty()); });
    if (stop_) break;
    std::shared_ptr<Job> job = queue_.front();
    queue_.erase(queue_.begin());
    running_.push_back(job);
    // Decoding and the callback run unlocked, so Want and Hold need not wait for a whole picture.
    guard.unlock();

    tlsWithdrawn = &job->withdrawn;
    Thumbnail made = Make(*job);
    tlsWithdrawn = nullptr;
    // A job withdrawn while it was made is dropped here, even if its picture was finished.
    if (!job->withdrawn) ready_(std::move(made));

    guard.lock();
    std::erase(running_, job);
    idle_.notify_all();
  }
  tlsMaker = nullptr;
}

Thumbnail ThumbnailMaker::Make(const Job& job) {
  const ThumbnailRequest& request = job.request;
  Thumbnail made;
  made.path = request.path;
  const FileProtection protection = ProtectionOf(request.path);
  // The protection is told from the content now, not taken from the request, so a file without a
  // key stops here before any decoding.
  if (protection != FileProtection::kNone && !request.key) {
    made.state = Thumbnail::State::kLocked;
    return made;
  }
  NoteDecoded(request.path);
  DecodedPicture decoded;
  // The next picture follows at once: the freed memory stays for it.
  decoded.image.SetGivesMemoryBack(false);
  ImageError code = kErrNone;
  {
    // Each worker reads within its share of the budget, refused at once
    // where the picture needs more.
    ImageMemoryBudget share(shareBytes_, true);
    SetThreadImageMemoryBudget(&share);
    SetImageProgressCallback(&ThumbnailMaker::Progress);
    switch (protection) {
      case FileProtection::kNone:
        code = ReadForBox(request.path, ImageTypeOfFile(request.path), PasswordKey(), options_.box,
                          decoded);
        break;
      case FileProtection::kKrn:
        code = ReadForBox(request.path, kImageTypeKrn, request.key->krn, options_.box, decoded);
        break;
      case FileProtection::kSealed: {
        // The empty ring and the callback that returns false leave the request's key as the only
        // one: a worker never asks for a password.
        sealed::KeyRing none;
        OpenedSealedFile opened;
        const sealed::Status status = OpenSealedFile(
            request.path, &request.key->sealed, none, [](std::string&) { return false; }, opened);
        // This state survives the error code set below, so the early return after the reading
        // reports the file as locked rather than unreadable.
        if (status == sealed::Status::Cancelled || status == sealed::Status::WrongPassword) {
          made.state = Thumbnail::State::kLocked;
        }
        code = status == sealed::Status::Ok
                   ? ReadForBox(opened.memory.path(),
                                ImageTypeOfSealedContent(opened.metadata, opened.memory.path()),
                                PasswordKey(), options_.box, decoded)
                   : kErrUnreadableType;
        break;
      }
    }
    SetImageProgressCallback(nullptr);
    // `share` ends with this block, so the thread must let go of its address first.
    SetThreadImageMemoryBudget(nullptr);
  }
  if (code != kErrNone) return made;
  const std::uint8_t* pixels =
      decoded.reduced ? static_cast<const std::uint8_t*>(platform::BlockLock(decoded.reduced.get()))
                      : decoded.image.LockPixels();
  const Options::Reduce reduce = options_.reduce != nullptr ? options_.reduce : &ResampleToFit;
  // The pixels stay locked until the reduction has copied what it needs; it also sets the final
  // width and height.
  made.rgb = reduce(pixels, decoded.width, decoded.height, options_.box, made.width, made.height);
  if (decoded.reduced) {
    platform::BlockUnlock(decoded.reduced.get());
  } else {
    decoded.image.UnlockPixels();
  }
  if (made.rgb.empty()) return made;
  // The colour step on the small picture costs little.
  (void)ConvertToSrgbThroughGraphics(made.rgb.data(), made.width, made.height, decoded.profile);
  made.state = Thumbnail::State::kPicture;
  return made;
}
