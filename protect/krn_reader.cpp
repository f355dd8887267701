/*
 * Turns an enciphered KRN file back into pixels. The stages share one file position, so each must
 * start where the one before it stopped: magic and id, header and palette, then rows. ReadHeader
 * builds the key schedule and the sizes that later steps depend on, and headerRead_ keeps
 * ReadPixels from running without them. ReadPixels decodes with a single work buffer in ReadRows,
 * or in ReadRowsShared, where the calling thread alone reads the file and helpers decode from a
 * ring guarded by one mutex. Both paths fetch a row with ReadRowRecord and decode it with
 * DecodeRow.
 */
#include "protect/krn_reader.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "imagelib/core/library_state.h"
#include "imagelib/core/row_threads.h"
#include "protect/secure_wipe.h"
#include "protect/zlib_streams.h"

namespace {

// Deciphers a row's padded stream in place and inflates it into `row`.
ImageError DecodeRow(protect::InflateStream& inflate, const BlowfishSchedule& schedule,
                     std::uint8_t* work, std::uint32_t compressed, std::uint32_t padded,
                     std::uint8_t* row, std::size_t rowBytes) {
  if (!schedule.DecryptBuffer(work, padded)) return kErrNoMemory;
  // Inflation gets only the compressed length; the bytes from there up to padded just fill the
  // last cipher block.
  if (!inflate.DecompressWhole(work, compressed, row, rowBytes)) return kErrKrnDecompress;
  return kErrNone;
}

}  // namespace

// The schedule derived from the key is zeroed by its own destructor, so only the key copy needs
// wiping here.
KrnReader::~KrnReader() { protect::SecureWipe(&key_, sizeof key_); }

void KrnReader::SetKey(const PasswordKey& key) {
  key_ = key;
  // ReadHeader builds a schedule only when none is set, so a stale one would outlive the key
  // change. Rows need it too: after a SetKey between ReadHeader and ReadPixels, the first row
  // fails with kErrNoMemory.
  schedule_.Clear();
}

ImageError KrnReader::Open(const std::string& path) {
  if (file_.IsOpen()) file_.Close();
  headerRead_ = false;
  if (!file_.Open(path.c_str(), "rb")) return kErrOpenFile;
  return kErrNone;
}

ImageError KrnReader::ReadMagicAndId() {
  if (!file_.IsOpen()) return kErrReadFile;
  char magic[krn::kMagicBytes];
  if (!file_.ReadExact(magic, sizeof magic)) return kErrReadFile;
  if (std::memcmp(magic, krn::kMagic, sizeof magic) != 0) return kErrKrnMagic;
  // Read into a local, so that a short read leaves the previous fileId_ whole.
  KrnFileId id;
  if (!file_.ReadExact(id.bytes.data(), id.bytes.size())) return kErrReadFile;
  fileId_ = id;
  return kErrNone;
}

ImageError KrnReader::ReadHeader() {
  // Stays false until the last step succeeds, so fields filled in before a failure are not used by
  // GetImageInfo, PixelBytes or ReadPixels.
  headerRead_ = false;
  if (!file_.IsOpen()) return kErrReadFile;
  std::uint8_t h[krn::kHeaderBytes];
  if (!file_.ReadExact(h, sizeof h)) return kErrReadFile;
  if (!schedule_.IsReady()) {
    if (ImageError e = schedule_.SetKey(key_); e != kErrNone) return e;
  }
  if (!schedule_.DecryptBuffer(h, sizeof h)) return kErrNoMemory;

  // There is no stored password: only the right key turns these bytes into 1.
  if (krn::GetLE16(h + krn::kVersionField) != krn::kVersion) return kErrKrnVersion;

  const int headerSize = krn::GetLE16(h + krn::kHeaderSizeField);
  const int width = krn::GetLE16(h + krn::kWidthField);
  const int height = krn::GetLE16(h + krn::kHeightField);
  const int bytesPerPixel = krn::GetLE16(h + krn::kBytesPerPixelField);
  const int paletteCount = krn::GetLE16(h + krn::kPaletteCountField);
  // A header that deciphered to version 1 but holds values no writer produces
  // is a damaged file; nothing is allocated from it.
  if (bytesPerPixel != 1 && bytesPerPixel != 3) return kErrKrnMagic;
  if (width == 0 || height == 0) return kErrKrnMagic;
  if (paletteCount > krn::kMaxPaletteCount) return kErrKrnMagic;

  headerSize_ = headerSize;
  version_ = krn::kVersion;
  width_ = width;
  height_ = height;
  bytesPerPixel_ = bytesPerPixel;
  paletteCount_ = paletteCount;
  // Day, month and the two year bytes lie next to each other at offsets 12 to 15, so one copy
  // takes all four.
  std::memcpy(date_.data(), h + krn::kDayField, date_.size());
  std::memcpy(program_.data(), h + krn::kProgramField, program_.size());
  std::memcpy(author_.data(), h + krn::kAuthorField, author_.size());
  // The getters build strings up to the first zero byte; a field with all 32 bytes in use would
  // otherwise be read past its end.
  program_.back() = '\0';
  author_.back() = '\0';

  std::size_t consumed = krn::kHeaderBytes;
  palette_ = {};
  if (bytesPerPixel_ == 1) {
    const std::size_t paletteBytes = static_cast<std::size_t>(paletteCount_) * sizeof(RGBQUAD);
    std::uint8_t raw[krn::kMaxPaletteCount * sizeof(RGBQUAD)];
    // The count was checked against 256 above, so the entries fit in raw.
    if (!file_.ReadExact(raw, paletteBytes)) return kErrReadFile;
    if (!schedule_.DecryptBuffer(raw, paletteBytes)) return kErrNoMemory;
    std::memcpy(palette_.data(), raw, paletteBytes);
    consumed += paletteBytes;
  }
  // Room a producer left after the palette is skipped as it stands.
  for (std::size_t i = consumed; i < static_cast<std::size_t>(headerSize_); ++i) {
    if (file_.GetByte() == EOF) return kErrReadFile;
  }
  headerRead_ = true;
  return kErrNone;
}

ImageError KrnReader::GetImageInfo(int& width, int& height, int& bytesPerPixel, int& paletteCount,
                                   RGBQUAD* palette) const {
  if (!headerRead_) return kErrParameter;
  width = width_;
  height = height_;
  bytesPerPixel = bytesPerPixel_;
  paletteCount = paletteCount_;
  if (bytesPerPixel_ == 1) {
    if (palette == nullptr) return kErrParameter;
    std::copy_n(palette_.begin(), paletteCount_, palette);
  }
  return kErrNone;
}

std::string KrnReader::GetProgram() const { return std::string(program_.data()); }

std::string KrnReader::GetAuthor() const { return std::string(author_.data()); }

void KrnReader::GetDate(int& day, int& month, int& year) const {
  day = date_[0];
  month = date_[1];
  // Little-endian: stored bytes E8 07 give 0x07E8, the year 2024.
  year = krn::GetLE16(date_.data() + 2);
}

std::size_t KrnReader::PixelBytes() const {
  if (!headerRead_) return 0;
  // At most 65535 x 65535 x 3, which fits a 64-bit size.
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
         static_cast<std::size_t>(bytesPerPixel_);
}

ImageError KrnReader::ReadPixels(void* buffer, std::size_t bufferSize) {
  if (buffer == nullptr || !headerRead_ || bufferSize < PixelBytes()) return kErrParameter;
  if (!file_.IsOpen()) return kErrReadFile;
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytesPerPixel_;
  // A requested count is capped at the height: 8 threads for a 3-row image become 3.
  const rowthreads::RowShare threads = threads_ > 0
                                           ? rowthreads::RowShare(std::min(threads_, height_))
                                           : rowthreads::RowShareFor(height_, rowBytes);
  if (threads.most > 1) return ReadRowsShared(static_cast<std::uint8_t*>(buffer), threads);
  platform::UniqueBlock work(platform::BlockAlloc(krn::WorkBufferBytes(rowBytes)));
  if (!work) return kErrNoMemory;
  // Declared after work, so the lock is released before the block is freed.
  platform::BlockLockGuard lock(work.get());
  return ReadRows(static_cast<std::uint8_t*>(buffer), lock.as<std::uint8_t>());
}

ImageError KrnReader::ReadRowRecord(std::uint8_t* work, std::uint32_t& compressed,
                                    std::uint32_t& padded) {
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytesPerPixel_;
  std::uint8_t block[krn::kRowBlockBytes];
  if (!file_.ReadExact(block, sizeof block)) return kErrReadFile;
  if (!schedule_.DecryptBuffer(block, sizeof block)) return kErrNoMemory;
  compressed = krn::GetLE32(block);
  padded = krn::GetLE32(block + 4);
  // Both sizes come from the file and are checked before use: padded limits the read into work,
  // and compressed must lie within the deciphered bytes. A row of 5 pixels at 3 bytes has 15
  // bytes, so padded may be at most 32 (30 rounded up to whole blocks).
  if (padded > krn::WorkBufferBytes(rowBytes) || compressed > padded) return kErrKrnDecompress;
  if (!file_.ReadExact(work, padded)) return kErrReadFile;
  return kErrNone;
}

ImageError KrnReader::ReadRows(std::uint8_t* pixels, std::uint8_t* work) {
  protect::InflateStream inflate;
  if (!inflate.Init()) return kErrKrnDecompress;
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytesPerPixel_;
  for (int row = 0; row < height_; ++row) {
    std::uint32_t compressed = 0;
    std::uint32_t padded = 0;
    if (ImageError e = ReadRowRecord(work, compressed, padded); e != kErrNone) {
      if (e == kErrKrnDecompress) NoteDamagedRow(row);
      return e;
    }
    if (ImageError e = DecodeRow(inflate, schedule_, work, compressed, padded,
                                 pixels + static_cast<std::size_t>(row) * rowBytes, rowBytes);
        e != kErrNone) {
      NoteDamagedRow(row);
      return e;
    }
  }
  return kErrNone;
}

// The calling thread reads the rows in order into a ring of buffers and helpers decipher and
// inflate them. The error reported is that of the first row that failed, which is the row ReadRows
// would stop at.
ImageError KrnReader::ReadRowsShared(std::uint8_t* pixels, const rowthreads::RowShare& threads) {
  protect::InflateStream leadInflate;
  if (!leadInflate.Init()) return kErrKrnDecompress;
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytesPerPixel_;
  const std::size_t workBytes = krn::WorkBufferBytes(rowBytes);
  const rowthreads::RowRing buffers(threads, workBytes, height_);
  if (!buffers.Ready()) return kErrNoMemory;
  const int records = buffers.Count();

  struct Record {
    std::uint32_t compressed = 0;
    std::uint32_t padded = 0;
    // While set, the reading thread leaves the slot and its buffer alone, which lets a decoding
    // thread use both without the mutex.
    bool busy = false;  // read and not yet inflated
  };
  std::vector<Record> ring(static_cast<std::size_t>(records));
  std::mutex mutex;
  std::condition_variable queuedMore;  // helpers wait for rows
  std::condition_variable freed;       // the reading thread waits for room
  // The counters change only with the mutex held, and inflated <= taken <= queued holds whenever
  // it is free.
  int queued = 0;                      // rows read into the ring
  int taken = 0;                       // rows a thread has started to inflate
  int inflated = 0;                    // rows done
  bool readingDone = false;
  // One past the last row stands for no failure, so any real row compares lower.
  int failedRow = height_;
  ImageError failure = kErrNone;
  auto fail = [&](int row, ImageError code) {  // with the mutex held
    // Rows finish out of order, so the lowest one wins: if row 9 fails and then row 7, row 7's
    // error is kept.
    if (row < failedRow) {
      failedRow = row;
      failure = code;
    }
  };
  // Inflates the row `taken` names; called and returns with the mutex held.
  auto inflateNext = [&](std::unique_lock<std::mutex>& hold, protect::InflateStream& inflate) {
    // Taking the number under the mutex gives each row to exactly one thread.
    const int row = taken++;
    Record& record = ring[static_cast<std::size_t>(row % records)];
    // Decoding runs unlocked: every thread has its own inflate stream, the schedule is only read,
    // and each row writes its own stretch of pixels.
    hold.unlock();
    const ImageError code =
        DecodeRow(inflate, schedule_, buffers.Buffer(row), record.compressed, record.padded,
                  pixels + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    hold.lock();
    if (code != kErrNone) fail(row, code);
    record.busy = false;
    ++inflated;
    freed.notify_one();
  };
  auto help = [&] {
    protect::InflateStream inflate;
    // A helper without a stream simply leaves; the calling thread decodes too, so the rows still
    // get done.
    if (!inflate.Init()) return;
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
      // Queued rows are tested before readingDone matters, so helpers empty the ring before they
      // leave.
      queuedMore.wait(hold, [&] { return taken < queued || readingDone; });
      if (taken < queued) {
        inflateNext(hold, inflate);
      } else {
        return;
      }
    }
  };
  rowthreads::Helpers helpers(help);
  // The calling thread counts as one of the threads, hence one helper fewer.
  helpers.Reach(threads.start - 1);
  auto lead = [&] {
    std::unique_lock<std::mutex> hold(mutex);
    for (int row = 0; row < height_ && row < failedRow; ++row) {
      if (threads.most > threads.start && threads.Now() - 1 > helpers.Started()) {
        // Helpers are added with the mutex released, so those already running can go on taking and
        // finishing rows.
        hold.unlock();
        helpers.Reach(threads.Now() - 1);
        hold.lock();
      }
      Record& record = ring[static_cast<std::size_t>(row % records)];
      // While the ring is full the reading thread inflates rows itself.
      while (record.busy && row < failedRow) {
        if (taken < queued) {
          inflateNext(hold, leadInflate);
        } else {
          freed.wait(hold);
        }
      }
      if (row >= failedRow) break;
      // The file is read unlocked: no other thread touches it, and this slot is not busy.
      hold.unlock();
      std::uint32_t compressed = 0;
      std::uint32_t padded = 0;
      const ImageError code = ReadRowRecord(buffers.Buffer(row), compressed, padded);
      hold.lock();
      if (code != kErrNone) {
        // Earlier rows may still be decoding, and a failure among them replaces this one.
        fail(row, code);
        break;
      }
      // The slot is filled before queued grows, so a helper that sees the new count finds the
      // sizes in place.
      record = {compressed, padded, true};
      ++queued;
      queuedMore.notify_one();
    }
    // Set on every way out of the loop, as helpers waiting for rows would otherwise never return
    // and Join would hang.
    readingDone = true;
    queuedMore.notify_all();
    while (taken < queued) inflateNext(hold, leadInflate);
    // Rows taken by helpers may still be in work; the outcome is settled only when all queued rows
    // are done.
    freed.wait(hold, [&] { return inflated == queued; });
  };
  lead();
  // lead has released the mutex by now, so helpers can wake and finish; after the join, failure
  // and failedRow can be read without it.
  helpers.Join();
  if (failure == kErrKrnDecompress) NoteDamagedRow(failedRow);
  return failure;
}

ImageError KrnReader::Close() {
  // The header values stay available after closing, but ReadPixels then returns kErrReadFile.
  if (!file_.IsOpen()) return kErrOpenFile;
  file_.Close();
  return kErrNone;
}
