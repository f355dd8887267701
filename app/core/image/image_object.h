// The application's holder of one image: its 24-bit pixels, size, the file it
// came from, resolution, the texts that came with the file and a 256-colour
// display palette. It loads and saves the image by file type through the
// image library's codecs and the KRN container, and draws it onto devices.
// What draws (the display palette, device bitmaps, drawing, bitmap
// resources) is in image_display.cpp, which a program that never draws does
// not link; metafiles and colour profiles go through image_graphics.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/image/image_save_options.h"
#include "app/core/image/image_types.h"
#include "imagelib/core/image_error.h"
#include "imagelib/core/library_state.h"
#include "platform/colour_types.h"
#include "platform/graphics/bitmap_resources.h"
#include "protect/krn_file_id.h"
#include "protect/password_key.h"

namespace platform {
class Bitmap;
class DeviceContext;
class Palette;
}  // namespace platform

// A size in pixels (or, for a resolution, dots per inch) in x and y.
struct ImageSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// A rectangle of a device: right and bottom are exclusive.
struct ImageRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  [[nodiscard]] int Width() const { return right - left; }
  [[nodiscard]] int Height() const { return bottom - top; }
};

// The display palette is made and destroyed by the display half of the image
// object (image_display.cpp), which gives it this deleter, so that the rest
// of the object never calls into the graphics layer.
struct DisplayPaletteDeleter {
  void (*destroy)(platform::Palette*) = nullptr;
  void operator()(platform::Palette* palette) const { destroy(palette); }
};

// Every int result is an ImageError (0 = success).
// What the image commands do to the pixels: a quarter turn to the left or
// right, half a turn, or a mirror image left to right.
enum class ImageTurn { kLeft, kRight, kHalf, kMirror };

class CImageObject {
 public:
  static constexpr int kDefaultResolution = 96;
  // Metafiles without a size of their own are rendered this large.
  static constexpr int kMetafileDefaultWidth = 415;
  static constexpr int kMetafileDefaultHeight = 342;
  static constexpr int kJpegSaveQuality = ImageSaveOptions{}.jpegQuality;
  static constexpr int kDisplayPaletteColours = 256;

  CImageObject();
  CImageObject(const CImageObject&) = delete;
  CImageObject& operator=(const CImageObject&) = delete;
  ~CImageObject();

  // Exchanges everything the two objects hold; both count as new pixels
  // (their generations change).
  void Swap(CImageObject& other);

  // Frees the pixels and the display palette and returns every field to its
  // empty state; the author and program texts of the last KRN file stay.
  void Clear();
  // Whether the memory of a freed image and of a load's buffers goes back to
  // the system at once (the default), which suits a viewer that holds one
  // image. A batch worker, which reads its next image straight away, keeps
  // it for that image instead: giving it back walks the heaps of every
  // thread, which stalls the other workers and makes them fault the pages in
  // again.
  void SetGivesMemoryBack(bool givesBack) { givesMemoryBack_ = givesBack; }
  // Gives the memory freed on every thread back to the system.
  static void GiveFreedMemoryBack();

  [[nodiscard]] bool HasImage() const { return pixels_ != nullptr; }
  // The pixels (width x height x 3 bytes, top row first, red, green, blue),
  // null when there is no image. UnlockPixels undoes every lock at once.
  [[nodiscard]] std::uint8_t* LockPixels();
  void UnlockPixels();
  // How often the pixels are locked now (0 without an image).
  [[nodiscard]] int PixelLockCountForTesting() const;

  [[nodiscard]] ImageSize GetSize() const { return {width_, height_}; }
  // Dots per inch; 96 x 96 unless the file said otherwise.
  [[nodiscard]] ImageSize GetResolution() const { return resolution_; }
  [[nodiscard]] std::string GetAuthor() const { return author_; }
  [[nodiscard]] std::string GetProgram() const { return program_; }
  // The day, month and year the last KRN file read says it was written, as
  // stored; all 0 before one was read.
  [[nodiscard]] const std::array<int, 3>& GetKrnDate() const { return krnDate_; }
  [[nodiscard]] const std::string& GetPath() const { return path_; }
  [[nodiscard]] ImageTypeCode GetType() const { return type_; }
  // The PNG text entries (index-aligned keys and texts) and the JPEG comments
  // of the loaded file, in file order; a save in the same format writes them.
  [[nodiscard]] const std::vector<std::string>& GetPngTextKeys() const { return pngTextKeys_; }
  [[nodiscard]] const std::vector<std::string>& GetPngTextValues() const { return pngTextValues_; }
  [[nodiscard]] const std::vector<std::string>& GetJpegComments() const { return jpegComments_; }
  // The colour profile the pixels were read in (ColourProfileOf); empty when
  // they are sRGB.
  [[nodiscard]] const std::vector<std::uint8_t>& GetColourProfile() const { return colourProfile_; }
  // Converts the pixels from their profile into sRGB (ConvertToSrgb), after
  // which they have none. False when there was nothing to convert. Every KRN
  // write does it first: a KRN file holds sRGB pixels only.
  bool ConvertPixelsToSrgb();

  // Loads the file with the type of its extension (the text from the path's
  // last "." on, trailing white space removed). `key` and `fileId` matter
  // only for KRN files: the key deciphers the file and its id is copied into
  // `fileId`. kErrOpenFile for an empty path; for a type without a reader,
  // kErrParameter and an
  // empty object.
  ImageError LoadFile(const std::string& path, const PasswordKey& key, KrnFileId& fileId);
  ImageError LoadFileAs(const std::string& path, ImageTypeCode type, const PasswordKey& key,
                        KrnFileId& fileId);

  // Saves the image as `type`. The file is written under a temporary name in
  // the target's folder and renamed over `path` only when the whole file was
  // written; after a failure or a stop a file already at `path` is as it was.
  // `key` and `fileId` (a fresh id for this file) are used by KRN only.
  // kErrParameter without an image and for types that are not written
  // (nothing is written then); kErrOpenFile when the target cannot be replaced (a file at `path`
  // that may not be written, a folder where no file can be made).
  // A clear copy of an image that came out of a KRN file is created readable
  // by its owner only (see SavesPrivately).
  ImageError SaveFile(const std::string& path, ImageTypeCode type, const PasswordKey& key,
                      const KrnFileId& fileId);
  // Writes the image as `type` to `path` itself, with no temporary file: for
  // a caller that made one of its own. The codes of SaveFile; a failed write
  // leaves what was written.
  ImageError WriteFile(const std::string& path, ImageTypeCode type, const PasswordKey& key,
                       const KrnFileId& fileId);
  // Whether a new file of `type` made from this image is private: the image
  // came out of a protected file and `type` would hold it in the clear.
  [[nodiscard]] bool SavesPrivately(ImageTypeCode type) const {
    return type_ == kImageTypeKrn && type != kImageTypeKrn;
  }

  // How JPEG and PNG files are written by the saves that follow.
  void SetSaveOptions(const ImageSaveOptions& options) { saveOptions_ = options; }
  [[nodiscard]] const ImageSaveOptions& GetSaveOptions() const { return saveOptions_; }

  // The pixels reduced to at most 256 colours: width x height indices, with
  // the colours in `palette` (256 entries). Null when the reduction failed
  // (its error is the image library's last error) or there is no image.
  [[nodiscard]] std::unique_ptr<std::uint8_t[]> MakeIndexed(RGBQUAD* palette);
  // Whether the picture holds more than `limit` colours, so that a type of
  // at most that many (GIF: 256) cannot keep them all. False without one.
  [[nodiscard]] bool HasMoreColoursThan(std::size_t limit);

  // Computes the display palette of the current image now (none without one).
  void RebuildDisplayPalette();
  // The display palette, null when there is none; owned by the object. A
  // load or a fitted copy only forgets the old palette: the new one is
  // computed here, the first time it is asked for.
  [[nodiscard]] platform::Palette* GetDisplayPalette();
  // The display palette where `dc` realises palettes (a palette display),
  // null on a true-colour device, which draws the pixels as they are.
  [[nodiscard]] platform::Palette* GetDisplayPaletteFor(const platform::DeviceContext& dc);

  // Makes a device bitmap of the image through `palette`, or the display
  // palette when null and the screen is a palette display, and on success puts it in `target` in
  // place of the bitmap it held. kErrParameter without an image.
  ImageError MakeDDB(std::unique_ptr<platform::Bitmap>& target,
                     platform::Palette* palette = nullptr);
  // The bitmap the screen shows: on a true-colour screen one over the
  // object's own pixels, with nothing copied, on a palette display one made
  // through the display palette as MakeDDB makes it. A bitmap over the
  // pixels shows them only while PixelsGeneration() stays what it was when
  // it was made: Clear and every load change it. 5 without an image.
  ImageError MakeScreenBitmap(std::unique_ptr<platform::Bitmap>& target);
  [[nodiscard]] std::uint64_t PixelsGeneration() const { return generation_; }

  // Draws the image unscaled from its top-left corner at the rectangle's
  // top-left, clipped to the rectangle, through `palette` or, on a palette
  // device, the display palette. kErrParameter without an image or a context.
  ImageError Draw(platform::DeviceContext* dc, const ImageRect& rect,
                  platform::Palette* palette = nullptr);
  // Draws the whole image scaled into the rectangle.
  ImageError StretchDraw(platform::DeviceContext* dc, const ImageRect& rect);

  // Makes this object a copy of `source` scaled to fit a box of
  // boxWidth x boxHeight with its aspect kept. kErrParameter when either
  // has no size.
  ImageError MakeFittedCopy(const CImageObject& source, int boxWidth, int boxHeight);

  // An all-black image of width x height after Clear. kErrParameter for a size
  // that is not positive, kErrNoMemory when the pixels cannot be allocated.
  ImageError CreateBlank(int width, int height);
  // Turns or mirrors the image (a quarter turn swaps its size and its
  // resolution); kErrParameter without an image, kErrNoMemory when the
  // turned copy cannot be made (the image stays as it was).
  ImageError Turn(ImageTurn turn);

  // The application's bitmap resource as the image.
  ImageError LoadFromBitmapResource(const platform::ResourceId& id);

  // Sets the resolution from the density a reader reported: type 2 (JPEG)
  // unit 1 per inch, 2 per centimetre; type 4 (PNG) unit 1 per metre; type 13
  // (TIFF) unit 2 inch, 3 centimetre; 96 x 96 for anything else.
  void SetResolutionFromFile(ImageTypeCode type, std::int64_t x, std::int64_t y, int unit);

  // The KRN branches of LoadFileAs and SaveFile. ReadKRN sets width and
  // height to the file's size (0 first), `code` to the outcome, the author
  // and program texts from the file, copies the file's id into `fileId` once
  // its header deciphered, and returns the pixels or null.
  [[nodiscard]] ImageHandle ReadKRN(const std::string& path, KrnFileId& fileId,
                                    const PasswordKey& key, int& width, int& height,
                                    ImageError& code);
  // Writes the image to `path` as it stands (no temporary file) with the
  // author of the settings and the application's title as program. After
  // each row the thread's image progress callback, when one is installed, is
  // asked with (row, height) whether to go on; a stop gives kErrCancelled. A failed or
  // stopped write leaves the partial file.
  ImageError WriteKRN(const std::string& path, const PasswordKey& key, const KrnFileId& fileId);

 private:
  ImageError LoadByType(const std::string& path, ImageTypeCode type, const PasswordKey& key,
                        KrnFileId& fileId, ImageHandle& handle, int& width, int& height);
  ImageError WriteByType(const std::string& path, ImageTypeCode type, const PasswordKey& key,
                         const KrnFileId& fileId);
  ImageHandle LoadJpeg(const std::string& path, int& width, int& height, ImageError& code);
  // A reader that composites alpha onto the read background.
  ImageError LoadComposited(ImageHandle (*read)(const char*, int*, int*), const char* name,
                            ImageHandle& handle, int& width, int& height);
  ImageHandle LoadPng(const std::string& path, int& width, int& height, ImageError& code);
  ImageHandle LoadTiff(const std::string& path, int& width, int& height, ImageError& code);
  ImageError SaveJpeg(const std::string& path, const std::uint8_t* pixels);
  ImageError SavePng(const std::string& path, const std::uint8_t* pixels);
  ImageError SaveGif(const std::string& path);
  ImageError ReduceToIndexed(RGBQUAD* palette, std::unique_ptr<std::uint8_t[]>& indices);
  void ForgetDisplayPalette();

  std::string path_;
  ImageTypeCode type_ = kImageTypeUnknown;
  int width_ = 0;
  int height_ = 0;
  ImageHandle pixels_ = nullptr;
  ImageSize resolution_{kDefaultResolution, kDefaultResolution};
  std::string author_;
  std::string program_;
  std::array<int, 3> krnDate_{};
  std::vector<std::string> pngTextValues_;
  std::vector<std::string> pngTextKeys_;
  std::vector<std::string> jpegComments_;
  std::vector<std::uint8_t> colourProfile_;
  // Handed to the PNG reader and writers; these never change.
  COLORREF readBackground_ = 0;
  double readGamma_ = 2.2;
  double writeGamma_ = 0.0;
  ImageSaveOptions saveOptions_;
  std::unique_ptr<platform::Palette, DisplayPaletteDeleter> palette_;
  // Counts the times the pixels were let go.
  std::uint64_t generation_ = 0;
  bool givesMemoryBack_ = true;
  // Whether palette_ belongs to the current pixels.
  bool paletteCurrent_ = false;
};
