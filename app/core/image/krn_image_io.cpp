// The KRN branches of the image object: reading a KRN file into its pixels
// and writing them as one, 24 bits per pixel.
#include <array>
#include <memory>
#include <new>

#include "app/core/application_title.h"
#include "app/core/image/image_object.h"
#include "app/core/settings/settings_store.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/size_math.h"
#include "imagelib/process/pixel_format.h"
#include "protect/krn_reader.h"
#include "protect/krn_writer.h"

namespace {

// Reads the rows of an open reader whose header was read. Null with `code`
// set on failure.
ImageHandle ReadKrnPixels(KrnReader& reader, int width, int height, int bytesPerPixel,
                          const RGBQUAD* palette, ImageError& code) {
  code = CheckImagePixels(width, height);
  if (code != kErrNone) return nullptr;
  const auto rgbBytes = sizemath::ImageBytes(width, height, 3);
  if (!rgbBytes) {
    code = kErrNoMemory;
    return nullptr;
  }
  if (bytesPerPixel == 1) {
    const std::size_t indexBytes = static_cast<std::size_t>(width) * height;
    std::unique_ptr<std::uint8_t[]> indices(TakeThreadImageMemory(indexBytes + *rgbBytes)
                                                ? new (std::nothrow) std::uint8_t[indexBytes]
                                                : nullptr);
    if (!indices) {
      code = kErrNoMemory;
      return nullptr;
    }
    code = reader.ReadPixels(indices.get(), indexBytes);
    if (code != kErrNone) return nullptr;
    platform::UniqueBlock block(platform::BlockAlloc(*rgbBytes));
    platform::BlockLockGuard lock(block.get());
    if (!lock) {
      code = kErrNoMemory;
      return nullptr;
    }
    // Every index is looked up in all 256 entries; those the file did not
    // give are black.
    if (ExpandTo24(indices.get(), lock.as<std::uint8_t>(), width, height, krn::kMaxPaletteCount,
                   palette) == 0) {
      code = GetLastImageError();
      if (code == kErrNone) code = kErrInternal;
      return nullptr;
    }
    return block.release();
  }

  platform::UniqueBlock block(TakeThreadImageMemory(*rgbBytes) ? platform::BlockAlloc(*rgbBytes)
                                                               : nullptr);
  platform::BlockLockGuard lock(block.get());
  if (!lock) {
    code = kErrNoMemory;
    return nullptr;
  }
  code = reader.ReadPixels(lock.data(), *rgbBytes);
  if (code != kErrNone) return nullptr;
  return block.release();
}

// The application's progress check after a row: the thread's image progress
// callback, which the shell and the batch conversions install. Not asked
// while a library call of this thread is running, since that call reports
// its own progress.
bool GoOnAfterRow(int row, int height) {
  const LibraryThreadState& state = ThreadState();
  if (state.progressCallback == nullptr || state.nestingDepth != 0) return true;
  return state.progressCallback(static_cast<unsigned>(row), height) != 0;
}

}  // namespace

ImageHandle CImageObject::ReadKRN(const std::string& path, KrnFileId& fileId,
                                  const PasswordKey& key, int& width, int& height,
                                  ImageError& code) {
  width = 0;
  height = 0;
  KrnReader reader;
  reader.SetKey(key);
  if (reader.Open(path) != kErrNone) {
    code = kErrOpenFile;
    return nullptr;
  }
  code = reader.ReadMagicAndId();
  if (code == kErrNone) code = reader.ReadHeader();
  ImageHandle handle = nullptr;
  if (code == kErrNone) {
    int fileWidth = 0;
    int fileHeight = 0;
    int bytesPerPixel = 0;
    int paletteCount = 0;
    std::array<RGBQUAD, krn::kMaxPaletteCount> palette{};
    code = reader.GetImageInfo(fileWidth, fileHeight, bytesPerPixel, paletteCount, palette.data());
    if (code == kErrNone) {
      width = fileWidth;
      height = fileHeight;
      reader.GetFileId(fileId);
      program_ = reader.GetProgram();
      author_ = reader.GetAuthor();
      reader.GetDate(krnDate_[0], krnDate_[1], krnDate_[2]);
      handle = ReadKrnPixels(reader, fileWidth, fileHeight, bytesPerPixel, palette.data(), code);
    }
  }
  (void)reader.Close();
  return handle;
}

ImageError CImageObject::WriteKRN(const std::string& path, const PasswordKey& key,
                                  const KrnFileId& fileId) {
  if (!HasImage()) return kErrParameter;
  const auto* pixels = static_cast<const std::uint8_t*>(platform::BlockLock(pixels_));
  if (pixels == nullptr) return kErrParameter;
  struct FullUnlock {
    ImageHandle handle;
    ~FullUnlock() {
      while (platform::BlockUnlock(handle) > 0) {
      }
    }
  } unlock{pixels_};

  KrnWriter writer;
  writer.SetKey(key);
  writer.SetFileId(fileId);
  writer.SetProgram(kApplicationTitle);
  writer.SetAuthor(theSettings.GetAuthor());
  // Images wider or taller than the header's 16 bits are refused here,
  // before any file is made.
  if (ImageError code = writer.SetImageInfo(width_, height_, 3, 0, nullptr); code != kErrNone) {
    return code;
  }

  ImageError code = writer.Open(path);
  if (code != kErrNone) return code;
  code = writer.WriteMagicAndId();
  if (code == kErrNone) code = writer.WriteHeader();
  if (code == kErrNone) code = writer.BeginRows();
  if (code == kErrNone) {
    code = writer.WriteRows(pixels, static_cast<std::size_t>(width_) * 3,
                            [this](int row) { return GoOnAfterRow(row, height_); });
    const ImageError ended = writer.EndRows();
    if (code == kErrNone) code = ended;
  }
  // Bytes that never reached the disk make the file a failure too.
  const ImageError closed = writer.Close();
  if (code == kErrNone) code = closed;
  return code;
}
