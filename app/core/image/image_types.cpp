/*
 * Answers questions about image types from one constant table: lookups by code or extension, the
 * file dialogs' filter lists, the slide show's patterns and the wording of messages. Lookups by
 * code go through FindImageType, whose null for an unknown code becomes false, "xxx" or a fallback
 * text in the functions built on it. A second path judges a file by its first bytes:
 * ImageTypeFromFileContent reads the head, ImageTypeFromContent compares it with signatures and
 * then container headers, and ImageTypeOfFile falls back on the extension. The tables are constant
 * and the functions here keep no state between calls, so no order of calls is needed.
 */
#include "app/core/image/image_types.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "app/core/files/path_helpers.h"
#include "app/core/translated_text.h"
#include "imagelib/core/library_state.h"
#include "platform/desktop/atomic_file.h"
#include "platform/translatable_text.h"
#include "protect/sealed/sealed_format.h"

namespace {

// The table's rows hold spans into these arrays, so they have to be static objects, not
// temporaries. Order matters within an array: the first extension is the one
// ExtensionFromImageType returns, and the slide show scans a count taken from the front. They are
// kept in lower case because SlideShowPatterns copies them unchanged.
constexpr std::array<std::string_view, 1> kKrnExtensions = {"krn"};
constexpr std::array<std::string_view, 1> kBmpExtensions = {"bmp"};
constexpr std::array<std::string_view, 2> kJpegExtensions = {"jpg", "jpeg"};
constexpr std::array<std::string_view, 1> kPcxExtensions = {"pcx"};
constexpr std::array<std::string_view, 1> kPngExtensions = {"png"};
constexpr std::array<std::string_view, 1> kTgaExtensions = {"tga"};
constexpr std::array<std::string_view, 2> kTiffExtensions = {"tif", "tiff"};
constexpr std::array<std::string_view, 1> kGifExtensions = {"gif"};
constexpr std::array<std::string_view, 1> kMetafileExtensions = {"wmf"};
constexpr std::array<std::string_view, 1> kWebpExtensions = {"webp"};
constexpr std::array<std::string_view, 3> kHeifExtensions = {"heic", "heif", "hif"};
constexpr std::array<std::string_view, 1> kAvifExtensions = {"avif"};
constexpr std::array<std::string_view, 1> kJxlExtensions = {"jxl"};
constexpr std::array<std::string_view, 1> kSealedExtensions = {"krs"};

// clang-format off
constexpr std::array<ImageTypeInfo, 14> kImageTypes = {{
    // code, name, extensions, scanned, filter text, read, write, in save list, slide-show flag,
    // MIME type
    {kImageTypeKrn, "KRN", kKrnExtensions, 1, KORRIN_TEXT("ImageTypes", "Korrin Files (*.KRN)"),
     true, true, true, &FormatFlags::krn, "application/x-korrin"},
    {kImageTypeBmp, "BMP", kBmpExtensions, 1,
     KORRIN_TEXT("ImageTypes", "Windows BMP Files (*.BMP)"), true, true, true,
     &FormatFlags::bmp, "image/bmp"},
    {kImageTypeJpeg, "JPG", kJpegExtensions, 2, KORRIN_TEXT("ImageTypes", "JPEG Files (*.JPG)"),
     true, true, true, &FormatFlags::jpg, "image/jpeg"},
    {kImageTypePcx, "PCX", kPcxExtensions, 1, KORRIN_TEXT("ImageTypes", "ZSoft PCX Files (*.PCX)"),
     true, true, true, &FormatFlags::pcx, "image/vnd.zbrush.pcx"},
    {kImageTypePng, "PNG", kPngExtensions, 1, KORRIN_TEXT("ImageTypes", "PNG Files (*.PNG)"),
     true, true, true, &FormatFlags::png, "image/png"},
    {kImageTypeTga, "TGA", kTgaExtensions, 1, KORRIN_TEXT("ImageTypes", "Targa TGA Files (*.TGA)"),
     true, true, true, &FormatFlags::tga, "image/x-tga"},
    {kImageTypeTiff, "TIF", kTiffExtensions, 1, KORRIN_TEXT("ImageTypes", "TIFF Files (*.TIF)"),
     true, true, true, &FormatFlags::tif, "image/tiff"},
    {kImageTypeGif, "GIF", kGifExtensions, 1, KORRIN_TEXT("ImageTypes", "GIF Files (*.GIF)"),
     true, true, false, &FormatFlags::gif, "image/gif"},
    {kImageTypeMetafile, "WMF", kMetafileExtensions, 1,
     KORRIN_TEXT("ImageTypes", "Placeable Metafiles (*.WMF)"), true, false, false,
     &FormatFlags::wmf, "image/wmf"},
    {kImageTypeWebp, "WEBP", kWebpExtensions, 1, KORRIN_TEXT("ImageTypes", "WebP Files (*.WEBP)"),
     true, true, true, &FormatFlags::webp, "image/webp"},
    {kImageTypeHeif, "HEIC", kHeifExtensions, 3, KORRIN_TEXT("ImageTypes", "HEIF Files (*.HEIC)"),
     true, false, false, &FormatFlags::heif, "image/heic"},
    {kImageTypeAvif, "AVIF", kAvifExtensions, 1, KORRIN_TEXT("ImageTypes", "AVIF Files (*.AVIF)"),
     true, false, false, &FormatFlags::avif, "image/avif"},
    {kImageTypeJxl, "JXL", kJxlExtensions, 1, KORRIN_TEXT("ImageTypes", "JPEG XL Files (*.JXL)"),
     true, false, false, &FormatFlags::jxl, "image/jxl"},
    // Shown or not with KRN files, under the one switch of protected files.
    {kImageTypeSealed, "KRS", kSealedExtensions, 1,
     KORRIN_TEXT("ImageTypes", "Korrin Sealed Files (*.KRS)"), true, true, true,
     &FormatFlags::krn, "application/x-korrin-sealed"},
}};
// clang-format on

constexpr std::array<ImageTypeCode, 6> kBatchOutputTypes = {
    kImageTypeJpeg, kImageTypeGif, kImageTypeBmp, kImageTypeTga, kImageTypePng, kImageTypePcx,
};

// Each code here must have a row in kImageTypes, since SlideShowPatterns dereferences the lookup
// without a null check. A type added to the table but not to this list is never scanned for.
constexpr std::array<ImageTypeCode, 14> kSlideShowScanOrder = {
    kImageTypeJpeg, kImageTypeGif,      kImageTypeBmp,  kImageTypePng,    kImageTypePcx,
    kImageTypeTiff, kImageTypeMetafile, kImageTypeKrn,  kImageTypeSealed, kImageTypeTga,
    kImageTypeWebp, kImageTypeHeif,     kImageTypeAvif, kImageTypeJxl,
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter where char is signed: a byte above 127 would reach tolower as a negative
    // number, which is undefined behaviour.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Decides whether a type gets an entry in the given dialog; ImageFileFilters builds both the
// summary entry and the single entries from this answer.
bool InDialog(const ImageTypeInfo& type, ImageFileDialog dialog) {
  switch (dialog) {
    case ImageFileDialog::Open: return type.readable;
    // Both flags are needed: GIF is writable but has inSaveDialog false, so it stays out of the
    // save list.
    case ImageFileDialog::Save: return type.writable && type.inSaveDialog;
    case ImageFileDialog::SaveKrn: return type.code == kImageTypeKrn;
    // Those batches make KRN files of other images.
    case ImageFileDialog::BatchSources: return type.readable && !IsProtectedImageType(type.code);
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new dialog is not handled.
  return false;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The dialogs that pick files to read find a type by every extension it is
// known by ("*.JPG;*.JPEG"); the save dialogs name the one files are written
// with, which a name typed without an extension then gets.
bool FindsEveryExtension(ImageFileDialog dialog) {
  switch (dialog) {
    case ImageFileDialog::Open:
    case ImageFileDialog::BatchSources: return true;
    case ImageFileDialog::Save:
    case ImageFileDialog::SaveKrn: return false;
  }
  return false;
}

// Builds the patterns from the type's upper-case name, then adds the other extensions for dialogs
// that read. JPEG gives "*.JPG;*.JPEG" when opening and "*.JPG" when saving.
std::string FilterPattern(const ImageTypeInfo& type, ImageFileDialog dialog) {
  std::string patterns = "*." + std::string(type.name);
  if (!FindsEveryExtension(dialog)) return patterns;
  for (std::string_view extension : type.extensions) {
    const std::string pattern = "*." + Upper(extension);
    // This drops the extension that equals the name. The comparison is with the whole text so far,
    // so it works only while that text is the name's pattern alone: the extension matching the
    // name has to come first in its array. For HEIF, "*.HEIC" is skipped, then "*.HEIF" and
    // "*.HIF" are added.
    if (pattern != patterns) patterns += ";" + pattern;
  }
  return patterns;
}

}  // namespace

std::span<const ImageTypeInfo> ImageTypes() { return kImageTypes; }

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const ImageTypeInfo* FindImageType(ImageTypeCode code) {
  for (const ImageTypeInfo& type : kImageTypes) {
    if (type.code == code) return &type;
  }
  return nullptr;
}

bool IsReadableImageType(ImageTypeCode code) {
  const ImageTypeInfo* type = FindImageType(code);
  return type != nullptr && type->readable;
}

bool IsWritableImageType(ImageTypeCode code) {
  const ImageTypeInfo* type = FindImageType(code);
  return type != nullptr && type->writable;
}

// Lists each code by hand instead of reading a table column, so a new protected type must be added
// to the true cases here. A number that is no enumerator, such as one from an old setting, gives
// false.
bool IsProtectedImageType(ImageTypeCode code) {
  switch (code) {
    case kImageTypeKrn:
    case kImageTypeSealed: return true;
    case kImageTypeUnknown:
    case kImageTypeJpeg:
    case kImageTypePng:
    case kImageTypeBmp:
    case kImageTypePcx:
    case kImageTypeTiff:
    case kImageTypeGif:
    case kImageTypeTga:
    case kImageTypeMetafile:
    case kImageTypeWebp:
    case kImageTypeHeif:
    case kImageTypeAvif:
    case kImageTypeJxl: break;
  }
  return false;
}

ImageTypeCode ImageTypeFromExtension(std::string_view extension) {
  // The dot is required: "jpg" gives unknown while ".jpg" gives JPEG. A lone "." passes this
  // check, but the empty rest equals no known extension.
  if (extension.empty() || extension.front() != '.') return kImageTypeUnknown;
  extension.remove_prefix(1);
  for (const ImageTypeInfo& type : kImageTypes) {
    for (std::string_view known : type.extensions) {
      if (EqualsIgnoringCase(extension, known)) return type.code;
    }
  }
  return kImageTypeUnknown;
}

std::string ExtensionFromImageType(ImageTypeCode code) {
  const ImageTypeInfo* type = FindImageType(code);
  // A KRN file's name is never made from its type.
  if (type == nullptr || !type->writable || code == kImageTypeKrn) return "xxx";
  return std::string(type->extensions.front());
}

std::span<const ImageTypeCode> BatchOutputTypes() { return kBatchOutputTypes; }

// Narrower than IsWritableImageType: KRN, TIFF, WebP and sealed files are writable but not in this
// list.
bool IsBatchOutputType(ImageTypeCode code) {
  return std::find(kBatchOutputTypes.begin(), kBatchOutputTypes.end(), code) !=
         kBatchOutputTypes.end();
}

std::vector<std::string> SlideShowPatterns(const FormatFlags& flags) {
  std::vector<std::string> patterns;
  for (ImageTypeCode code : kSlideShowScanOrder) {
    const ImageTypeInfo& type = *FindImageType(code);
    // The row stores a pointer to a member of FormatFlags, and .* applies it to the caller's flags
    // before the comparison with 0. KRN and sealed files point to the same member, so they are
    // switched on and off together.
    if (flags.*type.slideShowFlag == 0) continue;
    // The count must not exceed the number of extensions, as the span's index is not checked. JPEG
    // with a count of 2 yields "*.jpg" and then "*.jpeg".
    for (std::size_t i = 0; i < type.scannedExtensions; ++i) {
      patterns.push_back("*." + std::string(type.extensions[i]));
    }
  }
  return patterns;
}

// Collects the dialog's types in table order, puts a summary entry first when there are several,
// then adds the single entries and the one for all files. SaveKrn lists one type, so it returns
// two entries and no summary.
std::vector<ImageFileFilter> ImageFileFilters(ImageFileDialog dialog) {
  std::vector<const ImageTypeInfo*> listed;
  for (const ImageTypeInfo& type : kImageTypes) {
    if (InDialog(type, dialog)) listed.push_back(&type);
  }
  std::vector<ImageFileFilter> filters;
  if (listed.size() > 1) {
    // The summary entry names KRN first and the others alphabetically.
    std::vector<const ImageTypeInfo*> named = listed;
    // Sorts a copy, so the single entries below keep the table's order. For the save dialog the
    // names come out as krn, bmp, jpg, krs, pcx, png, tga, tif, webp. Only KRN is moved ahead;
    // sealed files sort by their name.
    std::sort(named.begin(), named.end(), [](const ImageTypeInfo* a, const ImageTypeInfo* b) {
      const bool aKrn = a->code == kImageTypeKrn;
      const bool bKrn = b->code == kImageTypeKrn;
      if (aKrn != bKrn) return aKrn;
      return a->name < b->name;
    });
    std::string types;
    ImageFileFilter all;
    for (std::size_t i = 0; i < named.size(); ++i) {
      if (i > 0) {
        // The names are joined by commas for the reader, the patterns by semicolons, which is the
        // separator ImageFileFilter requires.
        types += ',';
        all.patterns += ';';
      }
      types += Lower(named[i]->name);
      all.patterns += FilterPattern(*named[i], dialog);
    }
    all.text = Translated("ImageTypes", KORRIN_TEXT("ImageTypes", "Image Files (%1)"), types);
    filters.push_back(std::move(all));
  }
  for (const ImageTypeInfo* type : listed) {
    filters.push_back(
        {Translated("ImageTypes", std::string(type->filterText)), FilterPattern(*type, dialog)});
  }
  filters.push_back(
      {Translated("ImageTypes", KORRIN_TEXT("ImageTypes", "All files (*.*)")), "*.*"});
  return filters;
}

namespace {

// One run of bytes expected at a fixed offset. The table's entries give the length explicitly
// because some signatures contain zero bytes, where a view made from the bare literal would end
// too early.
struct ContentSignature {
  ImageTypeCode code;
  std::size_t offset;
  std::string_view bytes;
};

// Repeats the sealed format's magic as text for the signature table. The assertion below stops the
// build if the two differ in length or in any byte. Its cast is needed because \x89 in a signed
// char is negative and would not equal the unsigned 0x89.
constexpr std::string_view kSealedMagic("\x89KRS\r\n\x1A\n", 8);
static_assert(std::equal(kSealedMagic.begin(), kSealedMagic.end(), sealed::kMagic.begin(),
                         sealed::kMagic.end(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }),
              "the sealed format's own magic");

// Signatures at the start of the files. PCX's is weak (manufacturer 10, a
// known version, run-length encoding), so it is tried last.
constexpr ContentSignature kSignatures[] = {
    {kImageTypeKrn, 0, std::string_view("KRN", 3)},
    {kImageTypeSealed, 0, kSealedMagic},
    {kImageTypeJpeg, 0, std::string_view("\xFF\xD8\xFF", 3)},
    {kImageTypePng, 0, std::string_view("\x89PNG\r\n\x1A\n", 8)},
    {kImageTypeGif, 0, std::string_view("GIF87a", 6)},
    {kImageTypeGif, 0, std::string_view("GIF89a", 6)},
    {kImageTypeBmp, 0, std::string_view("BM", 2)},
    {kImageTypeTiff, 0, std::string_view("II*\0", 4)},
    {kImageTypeTiff, 0, std::string_view("MM\0*", 4)},
    {kImageTypeMetafile, 0, std::string_view("\xD7\xCD\xC6\x9A", 4)},
    // A plain metafile header: type 1 (memory) or 2 (disk), 9 words long.
    {kImageTypeMetafile, 0, std::string_view("\x01\x00\x09\x00", 4)},
    {kImageTypeMetafile, 0, std::string_view("\x02\x00\x09\x00", 4)},
    // A bare codestream, and the container's signature box.
    {kImageTypeJxl, 0, std::string_view("\xFF\x0A", 2)},
    {kImageTypeJxl, 0, std::string_view("\0\0\0\x0CJXL \r\n\x87\n", 12)},
};

// The RIFF container of WebP: "RIFF", its length, "WEBP".
bool IsWebpHeader(std::span<const std::uint8_t> head) {
  // The size test comes first so that the comparisons stay inside the head. Bytes 4 to 7, the
  // length, are not compared. "WEBP" has to be checked as well, because WAV and AVI files also
  // begin with "RIFF".
  return head.size() >= 12 && std::equal(head.begin(), head.begin() + 4, "RIFF") &&
         std::equal(head.begin() + 8, head.begin() + 12, "WEBP");
}

// An ISO media file's first box, "ftyp": its major brand and the compatible
// brands that follow, as far as `head` holds them. AVIF names "avif" (a
// picture) or "avis" (a sequence) among them; HEIF names one of its own.
ImageTypeCode IsoMediaType(std::span<const std::uint8_t> head) {
  if (head.size() < 12 || !std::equal(head.begin() + 4, head.begin() + 8, "ftyp")) {
    return kImageTypeUnknown;
  }
  // The box length is big-endian and counts from the start of the file, its own four bytes
  // included.
  const std::size_t boxBytes = (std::size_t{head[0]} << 24) | (std::size_t{head[1]} << 16) |
                               (std::size_t{head[2]} << 8) | head[3];
  // Stops at the end of the box or of the head, whichever comes first, so bytes of the next box
  // are not taken for brands. A length below 12 leaves no brand to look at, and the result is
  // unknown.
  const std::size_t end = std::min(head.size(), boxBytes);
  auto brandAt = [&](std::size_t at) {
    return std::string_view(reinterpret_cast<const char*>(head.data()) + at, 4);
  };
  constexpr std::string_view kHeifBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                              "hevx", "hevm", "hevs", "mif1", "msf1"};
  bool heif = false;
  // The major brand at 8, a version at 12, the compatible brands from 16.
  for (std::size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {
    // The offset jumps from 8 to 16 to step over the version, then moves by 4. A 24-byte box is
    // therefore read at 8, 16 and 20.
    const std::string_view brand = brandAt(at);
    // AVIF decides at once, while a HEIF brand is only remembered until the loop ends. An AVIF
    // file may also name a general brand such as "mif1", even before "avif", and would be taken
    // for HEIF if the first match won.
    if (brand == "avif" || brand == "avis") return kImageTypeAvif;
    heif = heif || std::find(std::begin(kHeifBrands), std::end(kHeifBrands), brand) !=
                       std::end(kHeifBrands);
  }
  return heif ? kImageTypeHeif : kImageTypeUnknown;
}

bool IsPcxHeader(std::span<const std::uint8_t> head) {
  // Three plain byte values are all there is to recognise, so other data can match by chance; the
  // caller asks this last. Version 1 is not accepted.
  if (head.size() < 3 || head[0] != 10 || head[2] != 1) return false;
  return head[1] == 0 || head[1] == 2 || head[1] == 3 || head[1] == 4 || head[1] == 5;
}

}  // namespace

// The first match wins: fixed signatures, then WebP, then the ISO brands, then PCX. An empty head
// matches nothing and gives unknown.
ImageTypeCode ImageTypeFromContent(std::span<const std::uint8_t> head) {
  for (const ContentSignature& s : kSignatures) {
    // A head too short for this signature is skipped, which keeps the comparison from reading past
    // its end; shorter signatures may still match.
    if (head.size() < s.offset + s.bytes.size()) continue;
    if (std::equal(s.bytes.begin(), s.bytes.end(), head.begin() + s.offset,
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
      return s.code;
    }
  }
  if (IsWebpHeader(head)) return kImageTypeWebp;
  if (const ImageTypeCode iso = IsoMediaType(head); iso != kImageTypeUnknown) return iso;
  return IsPcxHeader(head) ? kImageTypePcx : kImageTypeUnknown;
}

ImageTypeCode ImageTypeFromFileContent(const std::string& path) {
  std::array<std::uint8_t, kImageTypeHeadBytes> head{};
  // Opens only a regular file, without waiting on a FIFO. The head is read
  // with one small read: a buffered stream would read far more than its few
  // bytes, and batches ask this of every source before converting it.
  const int fd = platform::OpenRegularFile(path, O_RDONLY);
  if (fd < 0) {
    // errno is passed on at once, before another call can change it. The caller sees the same
    // unknown as for a file without a signature.
    NoteSystemError(errno);
    return kImageTypeUnknown;
  }
  std::size_t read = 0;
  // One read may return fewer bytes than asked for, so it is repeated until the head is full or
  // the file ends. An interrupted call is retried; after a real error, the bytes already read are
  // still judged.
  while (read < head.size()) {
    // The :: is needed because the local counter named read hides the system call.
    const ssize_t n = ::read(fd, head.data() + read, head.size() - read);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) NoteSystemError(errno);
    if (n <= 0) break;
    read += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Passes only the bytes really read, not the zeros that fill the rest of the array. Otherwise a
  // three-byte file "II*" would match TIFF's "II*\0" through the padding.
  return ImageTypeFromContent(std::span<const std::uint8_t>(head.data(), read));
}

ImageTypeCode ImageTypeOfFile(const std::string& path) {
  const ImageTypeCode content = ImageTypeFromFileContent(path);
  // Content wins over the name, so a JPEG named "a.png" is read as JPEG. The extension decides
  // when no type was recognised, as for TGA, and also when the file could not be opened.
  if (IsReadableImageType(content)) return content;
  return ImageTypeFromExtension(GetExtension(path));
}

// Works from the table's untranslated English filter text, so the wording of those entries also
// shapes messages: they need to end in a plural "s" followed by " (" and the pattern.
std::string ImageTypeNoun(ImageTypeCode code) {
  const ImageTypeInfo* type = FindImageType(code);
  if (type == nullptr) return "file of an unknown type";
  // "JPEG Files (*.JPG)" names the type "JPEG file".
  std::string noun(type->filterText.substr(0, type->filterText.find(" (")));
  if (!noun.empty() && noun.back() == 's') noun.pop_back();
  // Only the last word is put in lower case, so that abbreviations before it keep their capitals:
  // "Windows BMP File" becomes "Windows BMP file", and "Placeable Metafile" becomes "Placeable
  // metafile". Without a space, the whole text counts as the last word.
  const std::string::size_type last = noun.find_last_of(' ');
  const std::string::size_type word = last == std::string::npos ? 0 : last + 1;
  for (std::size_t i = word; i < noun.size(); ++i) {
    noun[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(noun[i])));
  }
  return noun;
}
