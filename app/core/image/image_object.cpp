/*
 * Holds one picture as a block of 24-bit pixels with its size, resolution, texts and colour
 * profile, and moves it between files and memory. Loading clears the object, picks a reader by
 * type and takes over the block the reader returns; saving picks a writer and goes through a
 * temporary file that is committed only on success. The codecs report errors and side data through
 * library state, so each result is fetched straight after its call. Whatever replaces the pixel
 * block raises the generation and drops the display palette, which is how views of the old pixels
 * learn that they are stale.
 */
#include "app/core/image/image_object.h"

#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <new>

#include "app/core/image/file_probe.h"
#include "app/core/image/image_graphics.h"
#include "app/core/image/image_object_parts.h"
#include "app/core/image/temporary_save_file.h"
#include "app/core/settings/window_colour.h"
#include "imagelib/codecs/avif/avif_reader.h"
#include "imagelib/codecs/bmp/bmp_reader.h"
#include "imagelib/codecs/bmp/bmp_writer.h"
#include "imagelib/codecs/gif/gif_reader.h"
#include "imagelib/codecs/gif/gif_writer.h"
#include "imagelib/codecs/heif/heif_reader.h"
#include "imagelib/codecs/jpeg/jpeg_metadata.h"
#include "imagelib/codecs/jpeg/jpeg_reader.h"
#include "imagelib/codecs/jpeg/jpeg_writer.h"
#include "imagelib/codecs/jxl/jxl_reader.h"
#include "imagelib/codecs/pcx/pcx_reader.h"
#include "imagelib/codecs/pcx/pcx_writer.h"
#include "imagelib/codecs/png/png_metadata.h"
#include "imagelib/codecs/png/png_reader.h"
#include "imagelib/codecs/png/png_writer.h"
#include "imagelib/codecs/tga/tga_reader.h"
#include "imagelib/codecs/tga/tga_writer.h"
#include "imagelib/codecs/tiff/tiff_reader.h"
#include "imagelib/codecs/tiff/tiff_writer.h"
#include "imagelib/codecs/webp/webp_reader.h"
#include "imagelib/codecs/webp/webp_writer.h"
#include "imagelib/core/library_state.h"
#include "imagelib/core/size_math.h"
#include "imagelib/process/color_reduction.h"
#include "imagelib/process/resample.h"

namespace {

using imageobject::FailureCode;
using imageobject::PixelLock;
using imageobject::UnlockCompletely;

// Gives the pages of a freed image back to the system. Under the address
// sanitizer glibc's heap is not the one in use, and trimming it from several
// threads at once crashes inside glibc.
void CompactHeap() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer)
  ::malloc_trim(0);
#endif
#else
  ::malloc_trim(0);
#endif
#endif
}

// The text of a text block the library handed out; false when it does not lock.
bool TakeText(platform::BlockHandle block, std::string& text) {
  // Takes ownership, so the block is freed on every way out. It is declared before the lock so
  // that the lock is released first.
  platform::UniqueBlock owned(block);
  platform::BlockLockGuard lock(owned.get());
  if (!lock) return false;
  const char* chars = lock.as<const char>();
  // The block holds a terminated string; never read past its end.
  const std::size_t size = platform::BlockSize(owned.get());
  std::size_t length = 0;
  while (length < size && chars[length] != '\0') ++length;
  // The length is counted up to the terminator or the block's end, whichever comes first, so a
  // text without a terminator is still taken whole.
  text.assign(chars, length);
  return true;
}

// Cuts to whole dots per inch, with 0 for anything below one. The test is written negated so that
// a NaN fails it too and gives 0.
int TruncatedDpi(double value) {
  if (!(value >= 1.0)) return 0;
  // Converting a double beyond the range of int is undefined, so large values stop at the maximum.
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

// The resolution a saved copy states in the types that can say one: the
// image's, while the writes in its scope last. An image whose file stated
// none (96 x 96) is written as the library writes by default: no unit and a
// square aspect. PNG counts pixels per metre, rounded up so that reading
// the file back truncates to the same dots per inch.
class WrittenResolution {
 public:
  // The old settings are copied before any is changed. Even when nothing is set, the destructor
  // writes the same values back, so it needs no flag.
  explicit WrittenResolution(ImageSize dpi) : state_(ThreadState()), saved_(state_) {
    if (dpi.cx == CImageObject::kDefaultResolution && dpi.cy == CImageObject::kDefaultResolution) {
      return;
    }
    // JFIF stores each density in 16 bits.
    const auto jfif = [](int value) { return std::min(value, 65535); };
    state_.jpegWriteDensityUnit = 1;
    state_.jpegWriteDensityX = jfif(dpi.cx);
    state_.jpegWriteDensityY = jfif(dpi.cy);
    state_.tiffWriteResUnit = 2;
    state_.tiffWriteResX = dpi.cx;
    state_.tiffWriteResY = dpi.cy;
    // An inch is 0.0254 m, so dots per metre are value * 10000 / 254, and adding 253 rounds up.
    // For 300 dpi this gives 11812, which reads back as 300.02 and is cut to 300; 11811 would read
    // back as 299.99 and become 299.
    const auto perMetre = [](int value) {
      return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * 10000 + 253) / 254);
    };
    state_.pngWriteResUnit = 1;
    state_.pngWriteResX = perMetre(dpi.cx);
    state_.pngWriteResY = perMetre(dpi.cy);
  }
  // Restores the thread's settings on every way out of the scope, so one image's resolution does
  // not reach the next file written.
  ~WrittenResolution() {
    state_.jpegWriteDensityUnit = saved_.jpegWriteDensityUnit;
    state_.jpegWriteDensityX = saved_.jpegWriteDensityX;
    state_.jpegWriteDensityY = saved_.jpegWriteDensityY;
    state_.tiffWriteResUnit = saved_.tiffWriteResUnit;
    state_.tiffWriteResX = saved_.tiffWriteResX;
    state_.tiffWriteResY = saved_.tiffWriteResY;
    state_.pngWriteResUnit = saved_.pngWriteResUnit;
    state_.pngWriteResX = saved_.pngWriteResX;
    state_.pngWriteResY = saved_.pngWriteResY;
  }
  WrittenResolution(const WrittenResolution&) = delete;
  WrittenResolution& operator=(const WrittenResolution&) = delete;

 private:
  // Copies just the fields this class changes, so other settings changed during the scope are left
  // alone.
  struct Saved {
    explicit Saved(const LibraryThreadState& s)
        : jpegWriteDensityUnit(s.jpegWriteDensityUnit),
          jpegWriteDensityX(s.jpegWriteDensityX),
          jpegWriteDensityY(s.jpegWriteDensityY),
          tiffWriteResUnit(s.tiffWriteResUnit),
          tiffWriteResX(s.tiffWriteResX),
          tiffWriteResY(s.tiffWriteResY),
          pngWriteResUnit(s.pngWriteResUnit),
          pngWriteResX(s.pngWriteResX),
          pngWriteResY(s.pngWriteResY) {}
    std::int32_t jpegWriteDensityUnit, jpegWriteDensityX, jpegWriteDensityY;
    std::int32_t tiffWriteResUnit, tiffWriteResX, tiffWriteResY;
    std::int32_t pngWriteResUnit;
    std::uint32_t pngWriteResX, pngWriteResY;
  };
  // Refers to the state of the thread that made the object, so it must be destroyed on that
  // thread. It is declared before saved_, which is initialised from it.
  LibraryThreadState& state_;
  const Saved saved_;
};

}  // namespace

// Clear defines the empty state, so a new object and a cleared one agree.
CImageObject::CImageObject() { Clear(); }

CImageObject::~CImageObject() {
  // Locks may still be held through LockPixels; they are dropped before the block is freed.
  UnlockCompletely(pixels_);
  platform::BlockFree(pixels_);
}

// Exchanges the pictures without copying pixels. The save options and the choice to give memory
// back are settings of each object and stay where they are.
void CImageObject::Swap(CImageObject& other) {
  if (&other == this) return;
  std::swap(path_, other.path_);
  std::swap(type_, other.type_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(pixels_, other.pixels_);
  std::swap(resolution_, other.resolution_);
  std::swap(author_, other.author_);
  std::swap(program_, other.program_);
  std::swap(krnDate_, other.krnDate_);
  std::swap(pngTextValues_, other.pngTextValues_);
  std::swap(pngTextKeys_, other.pngTextKeys_);
  std::swap(jpegComments_, other.jpegComments_);
  std::swap(colourProfile_, other.colourProfile_);
  std::swap(readBackground_, other.readBackground_);
  std::swap(readGamma_, other.readGamma_);
  std::swap(writeGamma_, other.writeGamma_);
  // The palettes are dropped and not exchanged; each is computed again when asked for.
  ForgetDisplayPalette();
  other.ForgetDisplayPalette();
  // Both objects now hold another block, so both generations move on.
  ++generation_;
  ++other.generation_;
}

void CImageObject::GiveFreedMemoryBack() { CompactHeap(); }

// Frees the pixels and returns the object to the empty state. Pointers from LockPixels and bitmaps
// laid over the pixels are invalid afterwards.
void CImageObject::Clear() {
  // Raised even when there was no image, so a changed generation means "look again" and not
  // "pixels were freed".
  ++generation_;
  const bool freedPixels = pixels_ != nullptr;
  if (freedPixels) {
    UnlockCompletely(pixels_);
    platform::BlockFree(pixels_);
    pixels_ = nullptr;
  }
  width_ = 0;
  height_ = 0;
  // Printing divides by the resolution, so the empty state has a usable one and not zero.
  resolution_ = {kDefaultResolution, kDefaultResolution};
  type_ = kImageTypeUnknown;
  path_.clear();
  pngTextValues_.clear();
  pngTextKeys_.clear();
  jpegComments_.clear();
  colourProfile_.clear();
  readGamma_ = 2.2;
  writeGamma_ = 0.0;
  readBackground_ = 0;
  ForgetDisplayPalette();
  // Only freeing an image leaves enough behind to be worth the heap walk.
  if (freedPixels && givesMemoryBack_) CompactHeap();
}

// Null without an image. The pointer must not be used after UnlockPixels or after any call that
// replaces the block.
std::uint8_t* CImageObject::LockPixels() {
  if (pixels_ == nullptr) return nullptr;
  return static_cast<std::uint8_t*>(platform::BlockLock(pixels_));
}

void CImageObject::UnlockPixels() { UnlockCompletely(pixels_); }

int CImageObject::PixelLockCountForTesting() const { return platform::BlockLockCount(pixels_); }

// ---- loading -----------------------------------------------------------------

ImageError CImageObject::LoadFile(const std::string& path, const PasswordKey& key,
                                  KrnFileId& fileId) {
  if (path.empty()) return kErrOpenFile;
  // Only the search for the extension uses the trimmed copy; the file is opened under the name as
  // given. "photo.png " thus counts as ".png".
  std::string trimmed = path;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) {
    trimmed.pop_back();
  }
  const std::string::size_type dot = trimmed.rfind('.');
  // The dot is part of the extension; a name without one gives an empty extension.
  const std::string extension = dot == std::string::npos ? "" : trimmed.substr(dot);
  return LoadFileAs(path, ImageTypeFromExtension(extension), key, fileId);
}

// The type comes from the caller and is not checked against the content here. Once the old image
// is cleared, a failure leaves the object empty; a picture that was read may still come with a
// code other than kErrNone, so callers must look at both.
ImageError CImageObject::LoadFileAs(const std::string& path, ImageTypeCode type,
                                    const PasswordKey& key, KrnFileId& fileId) {
  // Forgets the reason of an earlier failure, so that one found after this call belongs to this
  // load.
  ClearSystemError();
  // Tested before Clear, so an empty path leaves the present picture alone.
  if (path.empty()) return kErrOpenFile;
  Clear();
  // A FIFO, a device or a folder is no image file; looking needs no open,
  // which would wait on a FIFO.
  struct stat info {};
  // When stat itself fails the load goes on, and the reader reports why the file cannot be opened.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return kErrNotRegularFile;
  ImageHandle handle = nullptr;
  int width = 0;
  int height = 0;
  ImageError code = LoadByType(path, type, key, fileId, handle, width, height);
  type_ = type;
  if (handle != nullptr) {
    // The TIFF reader's block holds a fourth byte per pixel beyond the image;
    // the object keeps exactly its width x height x 3 bytes.
    const auto bytes = sizemath::ImageBytes(width, height, 3);
    // A 100 x 100 picture needs 30000 bytes, while a block with four bytes per pixel holds 40000.
    // If shrinking fails, the larger block is kept, as the extra bytes do no harm.
    if (bytes && platform::BlockSize(handle) > *bytes) {
      if (ImageHandle smaller = platform::BlockRealloc(handle, *bytes)) handle = smaller;
    }
    pixels_ = handle;
    width_ = width;
    height_ = height;
    path_ = path;
    // KRN files hold sRGB pixels; a metafile is drawn in the screen's colours.
    if (type != kImageTypeKrn && type != kImageTypeMetafile)
      colourProfile_ = ColourProfileOf(path, type);
  } else {
    // A reader that gave no pixels and named no error must not look like success.
    if (code == kErrNone) code = kErrInternal;
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
    type_ = kImageTypeUnknown;
  }
  ForgetDisplayPalette();
  return code;
}

// Sends the file to the reader of its type. Some readers hand their error back through `code`; for
// the others it is fetched from the library right after the read. The object's size and pixels are
// left for LoadFileAs to set from the output values.
ImageError CImageObject::LoadByType(const std::string& path, ImageTypeCode type,
                                    const PasswordKey& key, KrnFileId& fileId, ImageHandle& handle,
                                    int& width, int& height) {
  const char* name = path.c_str();
  ImageError code = kErrNone;
  switch (type) {
    case kImageTypeKrn: handle = ReadKRN(path, fileId, key, width, height, code); return code;
    case kImageTypeJpeg: handle = LoadJpeg(path, width, height, code); return code;
    case kImageTypePng: handle = LoadPng(path, width, height, code); return code;
    case kImageTypeBmp: handle = ReadBMP(name, &width, &height); return GetLastImageError();
    case kImageTypePcx: handle = ReadPCX(name, &width, &height); return GetLastImageError();
    case kImageTypeTiff: handle = LoadTiff(path, width, height, code); return code;
    case kImageTypeGif: {
      // The reader wants a place for the transparent colour; the value is not used afterwards.
      COLORREF transparent = kNoTransparentColor;
      handle = ReadGIF(name, &width, &height, &transparent);
      return GetLastImageError();
    }
    case kImageTypeTga: handle = ReadTGA(name, &width, &height); return GetLastImageError();
    case kImageTypeWebp: return LoadComposited(ReadWebP, name, handle, width, height);
    case kImageTypeHeif: return LoadComposited(ReadHEIF, name, handle, width, height);
    case kImageTypeAvif: return LoadComposited(ReadAVIF, name, handle, width, height);
    case kImageTypeJxl: return LoadComposited(ReadJXL, name, handle, width, height);
    case kImageTypeMetafile:
      // The two defaults give the reader a size to fall back on, and the user's window colour
      // serves as the background.
      handle = ReadMetafileThroughGraphics(name, &width, &height, kMetafileDefaultWidth,
                                           kMetafileDefaultHeight, SystemWindowColour(), code);
      return code;
    // What a sealed file holds is opened into memory first and read as its
    // own type.
    case kImageTypeSealed:
    case kImageTypeUnknown: break;
  }
  // No reader for this type: nothing is loaded.
  return kErrUnreadableType;
}

// One path for the formats whose readers share a signature. The background is library state and
// not an argument, so it must be set before each read.
ImageError CImageObject::LoadComposited(ImageHandle (*read)(const char*, int*, int*),
                                        const char* name, ImageHandle& handle, int& width,
                                        int& height) {
  // Alpha is composited onto the read background, as PNG's is.
  SetPNGBackground(0, RedOf(readBackground_), GreenOf(readBackground_), BlueOf(readBackground_), 0);
  handle = read(name, &width, &height);
  return GetLastImageError();
}

// The density and the comments belong to the file the library read last, so they are collected
// before anything else is read.
ImageHandle CImageObject::LoadJpeg(const std::string& path, int& width, int& height,
                                   ImageError& code) {
  ImageHandle handle = ReadJPEG(path.c_str(), &width, &height);
  if (handle == nullptr) {
    code = GetLastImageError();
    return nullptr;
  }
  // These values stand if the library has nothing to say: unit 0 matches no factor in
  // SetResolutionFromFile, which then takes the default resolution.
  int x = 1;
  int y = 1;
  int unit = 0;
  GetJPEGDensity(&x, &y, &unit);
  SetResolutionFromFile(kImageTypeJpeg, x, y, unit);
  jpegComments_.clear();
  const int count = GetJPEGCommentCount();
  for (int i = 0; i < count; ++i) {
    std::string text;
    // A comment that cannot be locked is skipped; the picture is still worth showing.
    if (TakeText(GetJPEGComment(static_cast<unsigned>(i)), text)) {
      jpegComments_.push_back(std::move(text));
    }
  }
  // Fetched again, so that an error while collecting the density or the comments is reported along
  // with the image.
  code = GetLastImageError();
  return handle;
}

// Background and gamma are library state and have to be set before the read, which applies them to
// the pixels.
ImageHandle CImageObject::LoadPng(const std::string& path, int& width, int& height,
                                  ImageError& code) {
  SetPNGBackground(0, RedOf(readBackground_), GreenOf(readBackground_), BlueOf(readBackground_), 0);
  SetPNGScreenGamma(readGamma_);
  ImageHandle handle = ReadPNG(path.c_str(), &width, &height);
  code = GetLastImageError();
  pngTextValues_.clear();
  pngTextKeys_.clear();
  if (handle == nullptr) return nullptr;
  std::uint32_t x = 1;
  std::uint32_t y = 1;
  std::int32_t unit = 0;
  GetPNGResolution(&x, &y, &unit);
  SetResolutionFromFile(kImageTypePng, x, y, unit);
  const int count = GetPNGTextCount();
  for (int i = 0; i < count; ++i) {
    std::string text;
    std::string key;
    // Value and key are both taken before either is stored. The two lists are matched by index, so
    // a half-read pair would shift every later text onto the wrong key.
    if (!TakeText(GetPNGText(static_cast<unsigned>(i)), text)) continue;
    if (!TakeText(GetPNGTextKey(static_cast<unsigned>(i)), key)) continue;
    pngTextValues_.push_back(std::move(text));
    pngTextKeys_.push_back(std::move(key));
  }
  code = GetLastImageError();
  return handle;
}

ImageHandle CImageObject::LoadTiff(const std::string& path, int& width, int& height,
                                   ImageError& code) {
  ImageHandle handle = ReadTIFF(path.c_str(), &width, &height);
  code = GetLastImageError();
  if (handle == nullptr) return nullptr;
  int x = 1;
  int y = 1;
  // Unit 1 is TIFF's "no unit", which SetResolutionFromFile turns into the default resolution.
  int unit = 1;
  GetTIFFResolution(&x, &y, &unit);
  SetResolutionFromFile(kImageTypeTiff, x, y, unit);
  code = GetLastImageError();
  return handle;
}

// Turns a file's density into dots per inch. Unit numbers mean different things in each format, so
// the factor depends on both: JPEG's 2 is per centimetre, while TIFF's 2 is per inch. A JPEG with
// 118 dots per centimetre gives 299.72 and is stored as 299.
void CImageObject::SetResolutionFromFile(ImageTypeCode type, std::int64_t x, std::int64_t y,
                                         int unit) {
  // Stays 0 for a unit without physical size, which makes both results 0 and leads to the default
  // below.
  double factor = 0.0;
  if (type == kImageTypeJpeg && unit == 1) factor = 1.0;
  if (type == kImageTypeJpeg && unit == 2) factor = 2.54;
  if (type == kImageTypePng && unit == 1) factor = 0.0254;
  if (type == kImageTypeTiff && unit == 2) factor = 1.0;
  if (type == kImageTypeTiff && unit == 3) factor = 2.54;
  const int dpiX = TruncatedDpi(static_cast<double>(x) * factor);
  const int dpiY = TruncatedDpi(static_cast<double>(y) * factor);
  // A density below one dot per inch is no physical size at all; printing
  // divides by it, so such files print as if they said nothing.
  if (dpiX < 1 || dpiY < 1) {
    resolution_ = {kDefaultResolution, kDefaultResolution};
    return;
  }
  resolution_ = {dpiX, dpiY};
}

// ---- saving ------------------------------------------------------------------

ImageError CImageObject::SaveFile(const std::string& path, ImageTypeCode type,
                                  const PasswordKey& key, const KrnFileId& fileId) {
  ClearSystemError();
  if (!HasImage()) return kErrParameter;
  // A type with no writer writes nothing, and the target stays untouched.
  if (!IsWritableImageType(type)) return kErrParameter;
  if (path.empty()) return kErrOpenFile;
  // The type decides whether the temporary file is made private, from its creation on.
  TemporarySaveFile temporary(path, SavesPrivately(type));
  if (temporary.status() != kErrNone) return temporary.status();
  ImageError code = kErrNone;
  {
    // Must exist while the writer runs and be gone before Commit, hence the inner scope.
    const CodecWriteDescriptor writing = temporary.WriteThrough();
    code = WriteByType(temporary.path(), type, key, fileId);
  }
  // Any code but 0 is a failure, the GIF writer's stop included, which
  // reports success for the shortened file it completed.
  if (code != kErrNone) return code;
  return temporary.Commit();
}

// Writes straight to the path with no temporary file, so a failure can leave a partial file there.
// SaveFile is the one that protects an existing target.
ImageError CImageObject::WriteFile(const std::string& path, ImageTypeCode type,
                                   const PasswordKey& key, const KrnFileId& fileId) {
  if (!HasImage() || !IsWritableImageType(type)) return kErrParameter;
  if (path.empty()) return kErrOpenFile;
  return WriteByType(path, type, key, fileId);
}

// Works in two steps: the first switch handles types that manage the pixels themselves and refuses
// those without a writer; the second runs under one pixel lock and one resolution scope.
ImageError CImageObject::WriteByType(const std::string& path, ImageTypeCode type,
                                     const PasswordKey& key, const KrnFileId& fileId) {
  switch (type) {
    // The conversion changes this object's own pixels and drops its profile, so the picture in
    // memory is sRGB after the save, even if the write fails.
    case kImageTypeKrn: ConvertPixelsToSrgb(); return WriteKRN(path, key, fileId);
    case kImageTypeGif: return SaveGif(path);
    case kImageTypeJpeg:
    case kImageTypePng:
    case kImageTypeBmp:
    case kImageTypePcx:
    case kImageTypeTiff:
    case kImageTypeTga:
    case kImageTypeWebp: break;
    case kImageTypeHeif:
    case kImageTypeAvif:
    case kImageTypeJxl:
    case kImageTypeMetafile:
    case kImageTypeSealed:
    case kImageTypeUnknown: return kErrParameter;
  }

  ImageError code = kErrParameter;
  {
    PixelLock lock(pixels_);
    const std::uint8_t* pixels = lock.data();
    if (pixels == nullptr) return kErrNoMemory;
    // Has to be alive during the writer call; the writers read the resolution from the thread's
    // state.
    const WrittenResolution resolution(resolution_);
    const char* name = path.c_str();
    switch (type) {
      case kImageTypeJpeg: code = SaveJpeg(path, pixels); break;
      case kImageTypePng: code = SavePng(path, pixels); break;
      case kImageTypeBmp:
        // The writers leave their result in the library's state, so each call is followed at once
        // by fetching the code.
        WriteBMP24(name, pixels, width_, height_);
        code = GetLastImageError();
        break;
      case kImageTypePcx:
        WritePCX24(name, pixels, width_, height_);
        code = GetLastImageError();
        break;
      case kImageTypeTiff:
        WriteTIFF24(name, pixels, width_, height_);
        code = GetLastImageError();
        break;
      case kImageTypeTga:
        WriteTGA24(name, pixels, width_, height_);
        code = GetLastImageError();
        break;
      case kImageTypeWebp:
        WriteWebP(name, pixels, width_, height_, saveOptions_.webpQuality);
        code = GetLastImageError();
        break;
      // The first switch has returned for these types; they are listed so that both switches name
      // the same set.
      case kImageTypeKrn:
      case kImageTypeGif:
      case kImageTypeHeif:
      case kImageTypeAvif:
      case kImageTypeJxl:
      case kImageTypeMetafile:
      case kImageTypeSealed:
      case kImageTypeUnknown: break;
    }
  }
  // Runs after the lock and the resolution scope have ended, and also after a failed write.
  if (givesMemoryBack_) CompactHeap();
  return code;
}

// Converts in place and returns whether the pixels were converted. False also covers having no
// profile, no image or no graphics table.
bool CImageObject::ConvertPixelsToSrgb() {
  if (colourProfile_.empty() || !HasImage()) return false;
  bool converted = false;
  {
    PixelLock lock(pixels_);
    // The profile is kept here, so a later call can try again.
    if (lock.data() == nullptr) return false;
    converted = ConvertToSrgbThroughGraphics(lock.data(), width_, height_, colourProfile_);
  }
  // Dropped whether or not the conversion worked: converted pixels must not be converted twice,
  // and a profile that cannot be used is not tried again.
  colourProfile_.clear();
  ForgetDisplayPalette();
  return converted;
}

ImageError CImageObject::SaveJpeg(const std::string& path, const std::uint8_t* pixels) {
  // The library queues comments for the next file, so any left from an earlier one are removed
  // first.
  ClearJPEGComments();
  for (const std::string& comment : jpegComments_) AddJPEGComment(comment.c_str());
  WriteJPEG(path.c_str(), pixels, width_, height_, saveOptions_.jpegQuality, 1, 0);
  return GetLastImageError();
}

ImageError CImageObject::SavePng(const std::string& path, const std::uint8_t* pixels) {
  SetPNGBackground(0, 0, 0, 0, 0);
  ClearPNGTexts();
  // Stops at the shorter list, so a value without its key is not written.
  for (std::size_t i = 0; i < pngTextValues_.size() && i < pngTextKeys_.size(); ++i) {
    AddPNGText(pngTextValues_[i].c_str(), pngTextKeys_[i].c_str(), 0);
  }
  // Setting the level returns the previous one, which is put back after the write so that other
  // PNG files keep theirs.
  const int level = SetPNGCompressionLevel(saveOptions_.pngLevel);
  WritePNG24(path.c_str(), pixels, width_, height_, writeGamma_);
  // Taken before the clean-up calls below, which could otherwise replace the writer's error.
  const ImageError code = GetLastImageError();
  SetPNGCompressionLevel(level);
  // A failed write leaves the texts queued; the next file must not get them.
  ClearPNGTexts();
  return code;
}

// The picture is reduced into a separate buffer, so the object keeps its full colours. The file is
// not touched if the reduction fails.
ImageError CImageObject::SaveGif(const std::string& path) {
  std::array<RGBQUAD, kDisplayPaletteColours> palette{};
  std::unique_ptr<std::uint8_t[]> indices;
  if (ImageError code = ReduceToIndexed(palette.data(), indices); code != kErrNone) return code;
  WriteGIF(path.c_str(), indices.get(), width_, height_, 0, -1, palette.data());
  const ImageError code = GetLastImageError();
  // Freed before the heap is trimmed, so that its pages can go back too.
  indices.reset();
  if (givesMemoryBack_) CompactHeap();
  return code;
}

// ---- colours -----------------------------------------------------------------

std::unique_ptr<std::uint8_t[]> CImageObject::MakeIndexed(RGBQUAD* palette) {
  std::unique_ptr<std::uint8_t[]> indices;
  if (ReduceToIndexed(palette, indices) != kErrNone) return nullptr;
  return indices;
}

// Counts distinct colours and stops as soon as the answer is known. False is also the answer
// without an image or when the pixels cannot be locked, so it does not prove that the colours are
// few.
bool CImageObject::HasMoreColoursThan(std::size_t limit) {
  if (!HasImage()) return false;
  PixelLock lock(pixels_);
  const std::uint8_t* px = lock.data();
  if (px == nullptr) return false;
  // One bit per colour of 24 bits: 2 MiB, and no hashing per pixel.
  std::vector<std::uint64_t> seen(std::size_t{1} << 18);
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  std::size_t colours = 0;
  for (std::size_t i = 0; i < count; ++i, px += 3) {
    const std::uint32_t rgb = std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2];
    // The upper 18 bits of the colour choose the word and the lower 6 the bit in it. Red 1, green
    // 2, blue 3 make 66051, which is word 1032, bit 3.
    std::uint64_t& word = seen[rgb >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (rgb & 63);
    if ((word & bit) != 0) continue;
    word |= bit;
    // With a limit of 256 this returns at the 257th colour; exactly 256 gives false.
    if (++colours > limit) return true;
  }
  return false;
}

ImageError CImageObject::ReduceToIndexed(RGBQUAD* palette,
                                         std::unique_ptr<std::uint8_t[]>& indices) {
  // Emptied first, so after a failure the caller holds no indices from an earlier call.
  indices.reset();
  if (!HasImage() || palette == nullptr) return kErrParameter;
  const auto bytes = sizemath::ImageBytes(width_, height_, 1);
  if (!bytes) return kErrNoMemory;
  // The nothrow form turns a lack of memory into an error code where plain new would throw.
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[*bytes]);
  if (!buffer) return kErrNoMemory;
  PixelLock lock(pixels_);
  if (lock.data() == nullptr) return kErrNoMemory;
  // A result of 0 means the reduction failed; the new buffer is then freed on return.
  if (ReduceColors(lock.data(), buffer.get(), width_, height_, kDisplayPaletteColours, palette) ==
      0) {
    return FailureCode();
  }
  indices = std::move(buffer);
  return kErrNone;
}

// Must follow each change of the pixels. It ends the life of pointers GetDisplayPalette gave out,
// and clearing the flag lets the next request compute again, even after a failed attempt.
void CImageObject::ForgetDisplayPalette() {
  palette_.reset();
  paletteCurrent_ = false;
}

// ---- making images -----------------------------------------------------------

ImageError CImageObject::MakeFittedCopy(const CImageObject& source, int boxWidth, int boxHeight) {
  // Clearing this object would free the source's pixels.
  if (&source == this) return kErrParameter;
  // Done before the remaining checks, so apart from the self-copy above, every failure leaves this
  // object empty.
  Clear();
  const int sw = source.width_;
  const int sh = source.height_;
  if (boxWidth <= 0 || boxHeight <= 0 || !source.HasImage()) return kErrParameter;
  // Source pixels per box pixel on each axis; the larger ratio decides, and the other side is
  // shortened to keep the shape. 4000 x 3000 in a 160 x 160 box gives 25 and 18.75, so the height
  // becomes 3000 / 25 = 120. Smaller sources are enlarged by the same rule.
  const double cw = static_cast<double>(sw) / boxWidth;
  const double ch = static_cast<double>(sh) / boxHeight;
  if (cw == 0.0 || ch == 0.0) return kErrParameter;
  int width = boxWidth;
  int height = boxHeight;
  if (cw > ch) height = static_cast<int>(sh / cw);
  if (ch > cw) width = static_cast<int>(sw / ch);
  // A very long, thin picture still gets a line of a thumbnail.
  if (width < 1) width = 1;
  // 10000 x 10 in a 100 x 100 box gives a height of 0.1, cut to 0 and raised to 1 here;
  // CreateBlank would refuse 0.
  if (height < 1) height = 1;

  if (ImageError code = CreateBlank(width, height); code != kErrNone) return code;
  int resampled = 0;
  {
    PixelLock from(source.pixels_);
    PixelLock to(pixels_);
    if (from.data() == nullptr || to.data() == nullptr) {
      Clear();
      return kErrNoMemory;
    }
    resampled = ResampleInto(from.data(), sw, sh, to.data(), width, height);
  }
  if (resampled == 0) {
    // Fetched before Clear, so that freeing the block cannot disturb the reason.
    const ImageError code = FailureCode();
    Clear();
    return code;
  }
  ForgetDisplayPalette();
  return kErrNone;
}

// Gives the object a block for width x height pixels of three bytes. The old image is gone even
// when the new size is refused.
ImageError CImageObject::CreateBlank(int width, int height) {
  Clear();
  if (width <= 0 || height <= 0) return kErrParameter;
  const auto bytes = sizemath::ImageBytes(width, height, 3);
  // No value means the byte count does not fit; it is reported like a lack of memory.
  if (!bytes) return kErrNoMemory;
  platform::UniqueBlock block(platform::BlockAlloc(*bytes));
  if (!block) return kErrNoMemory;
  {
    // Proves that the block can be locked before the object takes it. On failure the owner above
    // frees it.
    platform::BlockLockGuard lock(block.get());
    if (!lock) return kErrNoMemory;
  }
  pixels_ = block.release();
  width_ = width;
  height_ = height;
  return kErrNone;
}

// Copies every pixel to its new place in a second block and then replaces the first. All failures
// return before the replacement, so the picture is unchanged after an error; for a moment both
// blocks exist, which takes twice the memory.
ImageError CImageObject::Turn(ImageTurn turn) {
  if (pixels_ == nullptr) return kErrParameter;
  // Only quarter turns exchange width and height; a half turn and a mirror keep them.
  const bool quarter = turn == ImageTurn::kLeft || turn == ImageTurn::kRight;
  const int width = quarter ? height_ : width_;
  const int height = quarter ? width_ : height_;
  const auto bytes = sizemath::ImageBytes(width, height, 3);
  if (!bytes) return kErrNoMemory;
  platform::UniqueBlock block(platform::BlockAlloc(*bytes));
  if (!block) return kErrNoMemory;
  {
    PixelLock from(pixels_);
    platform::BlockLockGuard to(block.get());
    if (from.data() == nullptr || !to) return kErrNoMemory;
    const std::uint8_t* source = from.data();
    auto* target = to.as<std::uint8_t>();
    const std::size_t sourceRow = static_cast<std::size_t>(width_) * 3;
    const std::size_t targetRow = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* in = source + static_cast<std::size_t>(y) * sourceRow;
      for (int x = 0; x < width_; ++x, in += 3) {
        int tx = x;
        int ty = y;
        switch (turn) {
          case ImageTurn::kRight:
            // In a picture 3 wide and 2 high, turned right into 2 by 3, the top left pixel (0, 0)
            // goes to (1, 0), the top right corner. Turned left it goes to (0, 2), the bottom
            // left.
            tx = height_ - 1 - y;
            ty = x;
            break;
          case ImageTurn::kLeft:
            tx = y;
            ty = width_ - 1 - x;
            break;
          case ImageTurn::kHalf:
            tx = width_ - 1 - x;
            ty = height_ - 1 - y;
            break;
          // Only the column changes; the row keeps the value set above.
          case ImageTurn::kMirror: tx = width_ - 1 - x; break;
        }
        std::uint8_t* out =
            target + static_cast<std::size_t>(ty) * targetRow + static_cast<std::size_t>(tx) * 3;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
    }
  }
  // The loop's own locks have ended with their scope; this drops any still held through
  // LockPixels, whose pointers are invalid from here on.
  UnlockCompletely(pixels_);
  platform::BlockFree(pixels_);
  pixels_ = block.release();
  width_ = width;
  height_ = height;
  // The axes changed places, so their densities do too: 300 x 150 dpi becomes 150 x 300, and the
  // printed size turns with the picture.
  if (quarter) std::swap(resolution_.cx, resolution_.cy);
  ForgetDisplayPalette();
  // Bitmaps that MakeScreenBitmap laid over the old block now point at freed memory; the new
  // generation tells their holders so.
  ++generation_;
  return kErrNone;
}
