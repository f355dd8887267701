#include "protect/krn_writer.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "imagelib/core/row_threads.h"
#include "protect/secure_wipe.h"
#include "protect/zlib_streams.h"

namespace {

// Copies at most 31 bytes, backing off so that a UTF-8 character is never cut
// in two; the rest of the field stays zero.
void StoreText(std::array<char, krn::kTextBytes>& field, std::string_view text) {
  field.fill('\0');
  std::size_t n = std::min(text.size(), krn::kMaxTextLength);
  if (n < text.size()) {
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::copy_n(text.begin(), n, field.begin());
}

// A row's bytes as the file holds them: after the row's 8-byte block of sizes
// (compressed, then padded to whole cipher blocks) its deflated stream, padded
// with zeros, all enciphered. `out` holds RowRecordBytes(rowBytes); `stored`
// is set to the bytes of it that go to the file.
std::size_t RowRecordBytes(std::size_t rowBytes) {
  return krn::kRowBlockBytes + krn::WorkBufferBytes(rowBytes);
}

ImageError EncodeRow(protect::DeflateStream& deflate, const BlowfishSchedule& schedule,
                     const std::uint8_t* row, std::size_t rowBytes, std::uint8_t* out,
                     std::size_t& stored) {
  std::uint8_t* work = out + krn::kRowBlockBytes;
  // The row must fit twice its own size, as the format has always demanded;
  // the rounding up of the buffer is room for the cipher's whole blocks only.
  const auto compressed = deflate.CompressWhole(row, rowBytes, work, 2 * rowBytes);
  if (!compressed) return kErrKrnCompress;
  const std::size_t padded = krn::RoundUpToBlock(*compressed);
  if (padded > krn::WorkBufferBytes(rowBytes)) return kErrKrnCompress;
  std::fill(work + *compressed, work + padded, std::uint8_t{0});
  krn::PutLE32(out, static_cast<std::uint32_t>(*compressed));
  krn::PutLE32(out + 4, static_cast<std::uint32_t>(padded));
  // Every block is enciphered on its own, so the sizes and the stream go
  // through the cipher in one call.
  stored = krn::kRowBlockBytes + padded;
  if (!schedule.EncryptBuffer(out, stored)) return kErrNoMemory;
  return kErrNone;
}

}  // namespace

KrnWriter::KrnWriter() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) {
    date_[0] = static_cast<std::uint8_t>(local.tm_mday);
    date_[1] = static_cast<std::uint8_t>(local.tm_mon + 1);
    krn::PutLE16(date_.data() + 2, static_cast<std::uint16_t>(local.tm_year + 1900));
  }
}

KrnWriter::~KrnWriter() { protect::SecureWipe(&key_, sizeof key_); }

void KrnWriter::SetKey(const PasswordKey& key) {
  key_ = key;
  schedule_.Clear();
}

void KrnWriter::SetProgram(std::string_view text) { StoreText(program_, text); }

void KrnWriter::SetAuthor(std::string_view text) { StoreText(author_, text); }

ImageError KrnWriter::SetImageInfo(int width, int height, int bytesPerPixel, int paletteCount,
                                   const RGBQUAD* palette) {
  // The header keeps sizes in 16 bits; a larger image would be stored cut.
  if (width < 1 || width > krn::kMaxDimension) return kErrParameter;
  if (height < 1 || height > krn::kMaxDimension) return kErrParameter;
  // Only the two layouts a reader accepts are written.
  if (bytesPerPixel != 1 && bytesPerPixel != 3) return kErrParameter;
  palette_ = {};
  paletteCount_ = 0;
  if (bytesPerPixel == 1) {
    if (palette == nullptr || paletteCount < 0) return kErrParameter;
    const int given = std::min(paletteCount, krn::kMaxPaletteCount);
    std::copy_n(palette, given, palette_.begin());
    // Whole cipher blocks: an odd count gets one more entry, black.
    paletteCount_ = given + (given % 2);
  }
  width_ = width;
  height_ = height;
  bytesPerPixel_ = bytesPerPixel;
  return kErrNone;
}

ImageError KrnWriter::Open(const std::string& path) {
  if (file_.IsOpen()) file_.Close();
  if (!file_.Open(path.c_str(), "wb")) return kErrOpenFile;
  return kErrNone;
}

ImageError KrnWriter::WriteMagicAndId() {
  if (!file_.IsOpen()) return kErrWriteFile;
  if (!file_.Write(krn::kMagic, krn::kMagicBytes)) return kErrWriteFile;
  if (!file_.Write(fileId_.bytes.data(), fileId_.bytes.size())) return kErrWriteFile;
  return kErrNone;
}

ImageError KrnWriter::EnsureSchedule() {
  if (schedule_.IsReady()) return kErrNone;
  return schedule_.SetKey(key_);
}

std::size_t KrnWriter::RowBytes() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytesPerPixel_);
}

ImageError KrnWriter::WriteHeader() {
  if (!file_.IsOpen()) return kErrWriteFile;
  if (width_ == 0) return kErrParameter;
  if (ImageError e = EnsureSchedule(); e != kErrNone) return e;

  const std::size_t paletteBytes = static_cast<std::size_t>(paletteCount_) * sizeof(RGBQUAD);
  std::uint8_t h[krn::kHeaderBytes] = {};
  krn::PutLE16(h + krn::kHeaderSizeField,
               static_cast<std::uint16_t>(krn::kHeaderBytes + paletteBytes));
  krn::PutLE16(h + krn::kWidthField, static_cast<std::uint16_t>(width_));
  krn::PutLE16(h + krn::kHeightField, static_cast<std::uint16_t>(height_));
  krn::PutLE16(h + krn::kBytesPerPixelField, static_cast<std::uint16_t>(bytesPerPixel_));
  krn::PutLE16(h + krn::kPaletteCountField, static_cast<std::uint16_t>(paletteCount_));
  krn::PutLE16(h + krn::kVersionField, krn::kVersion);
  std::memcpy(h + krn::kDayField, date_.data(), date_.size());
  std::memcpy(h + krn::kProgramField, program_.data(), program_.size());
  std::memcpy(h + krn::kAuthorField, author_.data(), author_.size());
  if (!schedule_.EncryptBuffer(h, sizeof h)) return kErrNoMemory;
  if (!file_.Write(h, sizeof h)) return kErrWriteFile;

  if (bytesPerPixel_ == 1 && paletteBytes > 0) {
    std::uint8_t raw[krn::kMaxPaletteCount * sizeof(RGBQUAD)];
    std::memcpy(raw, palette_.data(), paletteBytes);
    if (!schedule_.EncryptBuffer(raw, paletteBytes)) return kErrNoMemory;
    if (!file_.Write(raw, paletteBytes)) return kErrWriteFile;
  }
  return kErrNone;
}

ImageError KrnWriter::BeginRows() {
  if (width_ == 0) return kErrParameter;
  if (ImageError e = EnsureSchedule(); e != kErrNone) return e;
  work_.reset(platform::BlockAlloc(RowRecordBytes(RowBytes())));
  if (!work_) return kErrNoMemory;
  auto stream = std::make_unique<protect::DeflateStream>();
  if (!stream->Init()) {
    work_.reset();
    return kErrParameter;
  }
  deflate_ = std::move(stream);
  return kErrNone;
}

ImageError KrnWriter::WriteRow(int index, const void* row) {
  if (!deflate_ || !work_ || row == nullptr) return kErrParameter;
  if (index < 0 || index >= height_) return kErrParameter;
  if (!file_.IsOpen()) return kErrWriteFile;
  platform::BlockLockGuard lock(work_.get());
  std::size_t stored = 0;
  if (ImageError e = EncodeRow(*deflate_, schedule_, static_cast<const std::uint8_t*>(row),
                               RowBytes(), lock.as<std::uint8_t>(), stored);
      e != kErrNone) {
    return e;
  }
  if (!file_.Write(lock.data(), stored)) return kErrWriteFile;
  return kErrNone;
}

ImageError KrnWriter::WriteRows(const std::uint8_t* pixels, std::size_t stride,
                                const std::function<bool(int row)>& goOn) {
  if (!deflate_ || !work_ || pixels == nullptr) return kErrParameter;
  if (!file_.IsOpen()) return kErrWriteFile;
  const std::size_t rowBytes = RowBytes();
  const rowthreads::RowShare threads = threads_ > 0
                                           ? rowthreads::RowShare(std::min(threads_, height_))
                                           : rowthreads::RowShareFor(height_, rowBytes);
  if (threads.most <= 1) {
    for (int row = 0; row < height_; ++row) {
      if (ImageError e = WriteRow(row, pixels + static_cast<std::size_t>(row) * stride);
          e != kErrNone) {
        return e;
      }
      if (goOn && !goOn(row)) return kErrCancelled;
    }
    return kErrNone;
  }

  // Rows are encoded into a ring of records: row r goes to record
  // r mod `records` once row r - `records` is in the file.
  const std::size_t recordBytes = RowRecordBytes(rowBytes);
  const rowthreads::RowRing buffers(threads, recordBytes, height_);
  if (!buffers.Ready()) return kErrNoMemory;
  const int records = buffers.Count();

  struct Record {
    std::size_t stored = 0;
    ImageError code = kErrNone;
  };
  ImageError code = kErrNone;
  rowthreads::EncodeInOrder<protect::DeflateStream, Record>(
      height_, threads, records,
      [] {
        std::unique_ptr<protect::DeflateStream> stream(new (std::nothrow) protect::DeflateStream);
        if (stream && !stream->Init()) stream.reset();
        return stream;
      },
      *deflate_,
      [&](protect::DeflateStream& stream, int row) {
        Record record;
        record.code = EncodeRow(stream, schedule_, pixels + static_cast<std::size_t>(row) * stride,
                                rowBytes, buffers.Buffer(row), record.stored);
        return record;
      },
      [&](int row, Record& record) {
        code = record.code;
        if (code == kErrNone && !file_.Write(buffers.Buffer(row), record.stored)) {
          code = kErrWriteFile;
        }
        if (code == kErrNone && goOn && !goOn(row)) code = kErrCancelled;
        return code == kErrNone;
      });
  return code;
}

ImageError KrnWriter::EndRows() {
  deflate_.reset();
  work_.reset();
  return kErrNone;
}

ImageError KrnWriter::Close() {
  if (!file_.IsOpen()) return kErrOpenFile;
  const bool closed = file_.Close();
  return closed && !file_.WriteFailed() ? kErrNone : kErrWriteFile;
}
