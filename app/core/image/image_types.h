// The file types the application reads and writes: one table that names each
// by the code its documents, batch conversions and settings use, with its
// extensions, the text of its file-dialog filter and whether it is read and
// written. The dialogs' filter lists, the batch conversions' type lists, the
// slide show's file patterns and the command-line tool all read this table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/image/format_flags.h"

// The values are stored in files and settings and stay as they are. A switch
// over a code has no default, so a new type shows at every switch.
enum ImageTypeCode : int {
  kImageTypeUnknown = 0,
  kImageTypeKrn = 1,
  kImageTypeJpeg = 2,
  kImageTypePng = 4,
  kImageTypeBmp = 7,
  kImageTypePcx = 10,
  kImageTypeTiff = 13,
  kImageTypeGif = 16,
  kImageTypeTga = 17,
  kImageTypeMetafile = 20,
  kImageTypeWebp = 21,
  kImageTypeHeif = 22,
  kImageTypeAvif = 23,
  kImageTypeJxl = 24,
  // A sealed file: any file's bytes, enciphered; read as the type it holds.
  kImageTypeSealed = 25,
};

struct ImageTypeInfo {
  ImageTypeCode code;
  // The short name lists show ("JPG"); the filter pattern is "*." and it.
  std::string_view name;
  // Lower case, without the dot; files are written with the first.
  std::span<const std::string_view> extensions;
  // How many of the extensions, from the first, the slide show scans for.
  std::size_t scannedExtensions;
  // The text of the type's own entry in the file dialogs' lists.
  std::string_view filterText;
  bool readable;
  bool writable;
  // Offered by the save dialog's list (a writable type that is not is still
  // written when its extension is typed).
  bool inSaveDialog;
  // The slide show's format switch for the type.
  int FormatFlags::*slideShowFlag;
  // The type's name on Linux desktops (shared-mime-info).
  std::string_view mimeType;
};

// Every type, in the order of the file dialogs' lists.
[[nodiscard]] std::span<const ImageTypeInfo> ImageTypes();
// The row of `code`; null for a code that names no type (0 included).
[[nodiscard]] const ImageTypeInfo* FindImageType(ImageTypeCode code);
[[nodiscard]] bool IsReadableImageType(ImageTypeCode code);
[[nodiscard]] bool IsWritableImageType(ImageTypeCode code);
// True for the types opened with a password or key (KRN and sealed files):
// never read ahead, cached or previewed as pictures, and not the sources of a
// batch into KRN.
[[nodiscard]] bool IsProtectedImageType(ImageTypeCode code);

// The type of an extension given with its dot (".JPEG" and ".jpeg" alike);
// 0 for anything not known, the empty text included.
[[nodiscard]] ImageTypeCode ImageTypeFromExtension(std::string_view extension);

// The extension, without the dot, that files of this type are written with;
// "xxx" for types that are not written under their own extension (KRN,
// metafiles, unknown codes).
[[nodiscard]] std::string ExtensionFromImageType(ImageTypeCode code);

// The types a batch conversion out of KRN writes, in the order its format
// list offers them.
[[nodiscard]] std::span<const ImageTypeCode> BatchOutputTypes();
[[nodiscard]] bool IsBatchOutputType(ImageTypeCode code);

// The slide show's file patterns ("*.jpg", "*.jpeg", ...) for the formats
// that `flags` switch on, in the order the show scans for them.
[[nodiscard]] std::vector<std::string> SlideShowPatterns(const FormatFlags& flags);

// One entry of a file dialog's type list: the text the user reads and its
// patterns, separated by ";".
struct ImageFileFilter {
  std::string text;
  std::string patterns;
};

enum class ImageFileDialog {
  // Every readable type.
  Open,
  // The types the save dialog offers.
  Save,
  // KRN alone.
  SaveKrn,
  // The readable types a batch conversion into KRN takes.
  BatchSources,
};

// The type list of a file dialog: an "Image Files (...)" entry for all its
// types when it has more than one, then one entry per type, then
// "All files (*.*)".
[[nodiscard]] std::vector<ImageFileFilter> ImageFileFilters(ImageFileDialog dialog);

// How many of a file's first bytes ImageTypeFromContent looks at: an ISO
// media file names its brands in the first box.
inline constexpr std::size_t kImageTypeHeadBytes = 64;

// The type that a file's first bytes show: the signature of a KRN, sealed,
// JPEG, PNG, GIF, BMP, TIFF, PCX, WebP, JPEG XL or metafile (placeable or plain),
// or the brands of a HEIF or AVIF file; 0 when they show none (TGA files have
// no signature and are known by their extension only).
[[nodiscard]] ImageTypeCode ImageTypeFromContent(std::span<const std::uint8_t> head);
// The same for the first bytes of the file at `path`; 0 when it cannot be read.
[[nodiscard]] ImageTypeCode ImageTypeFromFileContent(const std::string& path);

// The type a file is read as when its content decides: the type of its
// content when that is a readable type, else the type of its extension.
[[nodiscard]] ImageTypeCode ImageTypeOfFile(const std::string& path);

// How a message names a type: "JPEG file", "Windows BMP file".
[[nodiscard]] std::string ImageTypeNoun(ImageTypeCode code);
