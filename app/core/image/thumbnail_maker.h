// Small pictures of the files of a folder, for the viewer's strip. They are
// made on a few worker threads, bounded by the processors the process may use
// and by a memory budget, that run behind the process's other threads and
// stop while the picture the user opened is being read; a JPEG is decoded
// at a reduced size, and every picture is held in memory only: nothing is
// written to any disk. A protected file (KRN or sealed) is decoded only with
// a key found for it beforehand, on the caller's thread; without one it
// comes back locked, and nothing but the bytes that tell its kind is read.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protect/password_key.h"
#include "protect/sealed/sealed_key_ring.h"

class PasswordManager;

enum class FileProtection { kNone, kKrn, kSealed };

// By the file's content: a sealed file, a KRN file, or neither.
[[nodiscard]] FileProtection ProtectionOf(const std::string& path);

// What opens one protected file: a KRN file's key, or the one key of a
// sealed file (a copy, in locked memory, so that the worker needs nothing of
// the caller's rings).
struct ThumbnailKey {
  PasswordKey krn;
  sealed::KeyRing sealed;
};

// The key at hand for a protected file: a KRN file's from `manager` (null
// when nobody is logged in or the manager is turned off), a sealed file's
// from `known` (the manager's keys, may be null) or `session`. Null when
// there is none, or when the file is not protected.
[[nodiscard]] std::shared_ptr<const ThumbnailKey> FindThumbnailKey(const std::string& path,
                                                                   FileProtection protection,
                                                                   const PasswordManager* manager,
                                                                   const sealed::KeyRing* known,
                                                                   const sealed::KeyRing& session);

struct Thumbnail {
  enum class State {
    kPicture,
    // Protected, and no key was at hand: not read.
    kLocked,
    // Not readable here (damaged, larger than the budget, a metafile).
    kNoPicture,
  };
  std::string path;
  State state = State::kNoPicture;
  // Packed red, green, blue rows of width x height pixels (sRGB), fitted
  // into the maker's box.
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

struct ThumbnailRequest {
  std::string path;
  // What opens the file if it is protected (the worker tells by its
  // content); null leaves a protected file locked.
  std::shared_ptr<const ThumbnailKey> key;
};

class ThumbnailMaker {
 public:
  struct Options {
    // The side of the box the pictures are fitted into, in pixels.
    int box = 128;
    int workers = 1;
    // What the reads of all workers together may hold.
    std::size_t budgetBytes = std::size_t{256} << 20;
    // Fits a decoded picture into the box (ReduceToFit of
    // imagelib/render/smooth_reduction.h, which a program that draws binds);
    // without one, a bilinear resampling does.
    using Reduce = std::vector<std::uint8_t> (*)(const std::uint8_t* rgb, int width, int height,
                                                 int box, int& outWidth, int& outHeight);
    Reduce reduce = nullptr;
  };
  // A box of `box`: workers for all but one of the usable processors (at
  // most four), and an eighth of the usable memory (at most 512 MiB), with
  // at least 48 MiB for each worker.
  [[nodiscard]] static Options DefaultOptions(int box, Options::Reduce reduce);

  // Called on a worker thread with each picture made; never for a request
  // that was withdrawn. It must not call back into the maker.
  using Ready = std::function<void(Thumbnail)>;

  ThumbnailMaker(const Options& options, Ready ready);
  // Stops the work under way and waits for the workers.
  ~ThumbnailMaker();
  ThumbnailMaker(const ThumbnailMaker&) = delete;
  ThumbnailMaker& operator=(const ThumbnailMaker&) = delete;

  // The pictures to make, the most wanted first. Whatever was asked for
  // before and is not in `requests` is withdrawn: left undone, or stopped
  // where it is being made.
  void Want(std::vector<ThumbnailRequest> requests);

  // While one lives, no picture is begun and those being made wait at their
  // next row: the picture the user asked for gets the processors and the
  // disk to itself.
  class Hold {
   public:
    explicit Hold(ThumbnailMaker& maker);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    ThumbnailMaker& maker_;
  };

  // Waits until every request has been made or withdrawn; for tests and
  // benchmarks.
  void WaitUntilIdle();
  [[nodiscard]] int Workers() const { return static_cast<int>(workers_.size()); }
  [[nodiscard]] const Options& GetOptions() const { return options_; }
  // The files decoded so far (a protected one only with its key).
  [[nodiscard]] std::vector<std::string> DecodedFilesForTesting() const;

 private:
  struct Job;
  void Run();
  [[nodiscard]] Thumbnail Make(const Job& job);
  void NoteDecoded(const std::string& path);
  // The library's progress callback on a worker: waits out a hold, stops a
  // withdrawn job.
  static int Progress(unsigned current, int total);
  void HoldAll(bool hold);

  const Options options_;
  const Ready ready_;
  // What each worker's read may hold.
  const std::size_t shareBytes_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<std::shared_ptr<Job>> queue_;
  std::vector<std::shared_ptr<Job>> running_;
  std::vector<std::string> decodedFiles_;
  int holds_ = 0;
  std::atomic<bool> held_{false};
  bool stop_ = false;
  std::vector<std::thread> workers_;
};
