/*
 * Builds the lines of label and value that describe an image. DescribeImage leads: it takes size
 * and type from the image object, dates and file size from the file system, profile and camera
 * data from one probe of the file, and then adds what is particular to KRN or sealed files. The
 * helpers return an empty string for whatever is missing, and Add leaves such lines out. Text that
 * comes from the file goes through Printable before it is shown.
 */
#include "app/core/image/image_details.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include <libexif/exif-data.h>

#include "app/core/image/file_probe.h"
#include "app/core/image/image_graphics.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "app/core/image/sealed_image_io.h"
#include "app/core/translated_text.h"
#include "platform/translatable_text.h"
#include "protect/krn_format.h"
#include "protect/sealed/sealed_format.h"
#include "protect/sealed/sealed_stream.h"

namespace {

constexpr char kContext[] = "ImageDetails";

// Longer texts are no camera's name.
constexpr std::size_t kMostTextBytes = 120;

struct ExifDataDeleter {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

// Control characters (a line break, an escape) become blanks; blanks at
// either end go.
std::string Printable(std::string text) {
  // Cut before trimming, so that a blank left at the cut goes too.
  if (text.size() > kMostTextBytes) text.resize(kMostTextBytes);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Gives the text of one EXIF entry, or nothing when it is absent or not stored as ASCII.
std::string EntryText(ExifData* data, ExifIfd ifd, ExifTag tag) {
  ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
  if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII) return {};
  std::array<char, 256> value{};
  if (exif_entry_get_value(entry, value.data(), value.size()) == nullptr) return {};
  value.back() = '\0';
  return Printable(value.data());
}

std::string Text(const char* english) { return Translated(kContext, english); }
std::string Text(const char* english, const std::string& argument) {
  return Translated(kContext, english, argument);
}

// Groups the digits in threes from the right: 1234567 gets a comma at 4, then at 1, and becomes
// 1,234,567. The position is signed so that it can fall below zero and end the loop, and stopping
// at 0 keeps 123 from getting a leading comma.
std::string Number(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

std::string LocalTime(std::time_t when) {
  std::tm parts{};
  // Fails for a time whose year does not fit; the empty text then drops the line.
  if (localtime_r(&when, &parts) == nullptr) return {};
  std::array<char, 32> text{};
  const std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &parts);
  return std::string(text.data(), n);
}

// EXIF writes its dates "2024:05:01 14:03:22".
std::string ExifDate(std::string taken) {
  // Changes only the two colons of the date, not those of the time. Text of another shape passes
  // through as it is.
  if (taken.size() >= 10 && taken[4] == ':' && taken[7] == ':') {
    taken[4] = '-';
    taken[7] = '-';
  }
  return taken;
}

// Translates the label but not the value, which callers must pass ready to show.
void Add(std::vector<ImageDetail>& lines, const char* label, const std::string& value) {
  if (!value.empty()) lines.push_back({Text(label), value});
}

void AddFileLines(std::vector<ImageDetail>& lines, const std::string& path) {
  struct statx info {};
  // Follows links, so the lines describe the file a link points to. On failure all of them are
  // left out.
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return;
  Add(lines, KORRIN_TEXT("ImageDetails", "File size"), FileSizeText(info.stx_size));
  Add(lines, KORRIN_TEXT("ImageDetails", "Modified"),
      LocalTime(static_cast<std::time_t>(info.stx_mtime.tv_sec)));
  // Not every file system records a creation time; the field means something only when this bit
  // comes back set.
  if ((info.stx_mask & STATX_BTIME) != 0) {
    Add(lines, KORRIN_TEXT("ImageDetails", "Created"),
        LocalTime(static_cast<std::time_t>(info.stx_btime.tv_sec)));
  }
}

void AddKrnLines(std::vector<ImageDetail>& lines, const CImageObject& image) {
  Add(lines, KORRIN_TEXT("ImageDetails", "Protection"),
      Text(KORRIN_TEXT("ImageDetails", "KRN file, enciphered with its password")));
  Add(lines, KORRIN_TEXT("ImageDetails", "Written by"), Printable(image.GetProgram()));
  Add(lines, KORRIN_TEXT("ImageDetails", "Author"), Printable(image.GetAuthor()));
  const auto& [day, month, year] = image.GetKrnDate();
  // Three zeros stand for no date. Otherwise day 17, month 3, year 2009 is written as 2009-03-17.
  if (day != 0 || month != 0 || year != 0) {
    std::array<char, 16> date{};
    std::snprintf(date.data(), date.size(), "%04d-%02d-%02d", year, month, day);
    Add(lines, KORRIN_TEXT("ImageDetails", "Written on"), date.data());
  }
}

// The clear header only: how the key is made and the rest cut, never the
// salt, the key's id or its check.
void AddSealedLines(std::vector<ImageDetail>& lines, const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  sealed::Header header;
  const sealed::Status status = sealed::ReadHeader(sealed::FileSource(fd), header);
  // Closed before the status is looked at, so that both outcomes release the descriptor.
  close(fd);
  if (status != sealed::Status::Ok) return;
  Add(lines, KORRIN_TEXT("ImageDetails", "Protection"),
      Text(KORRIN_TEXT("ImageDetails", "Sealed file, version %1"),
           std::to_string(sealed::kVersion)));
  // One pass has a text of its own for the singular. The memory cost is widened to 64 bits before
  // it is multiplied, since 4 GiB in bytes no longer fits in 32; a cost of 65536 KiB shows as 64
  // MiB.
  Add(lines, KORRIN_TEXT("ImageDetails", "Key derivation"),
      "Argon2id, " +
          (header.cost.ops == 1
               ? Text(KORRIN_TEXT("ImageDetails", "1 pass"))
               : Text(KORRIN_TEXT("ImageDetails", "%1 passes"), std::to_string(header.cost.ops))) +
          ", " + FileSizeText(std::uint64_t{header.cost.memoryKiB} * 1024));
  Add(lines, KORRIN_TEXT("ImageDetails", "Cipher"),
      "XChaCha20-Poly1305, " +
          Text(KORRIN_TEXT("ImageDetails", "chunks of %1"), FileSizeText(header.ChunkBytes())));
}

}  // namespace

// Reads the camera fields from an EXIF block with or without its leading tag; a missing tag is put
// in front first. An entry that cannot be found leaves its field empty.
CameraDetails ReadCameraDetails(std::span<const std::uint8_t> exif) {
  static constexpr std::uint8_t kExifTag[6] = {'E', 'x', 'i', 'f', 0, 0};
  // libexif takes a block after its tag, or a JPEG file.
  std::vector<std::uint8_t> block;
  const bool tagged =
      exif.size() >= sizeof kExifTag && std::memcmp(exif.data(), kExifTag, sizeof kExifTag) == 0;
  if (!tagged) block.assign(kExifTag, kExifTag + sizeof kExifTag);
  block.insert(block.end(), exif.begin(), exif.end());
  const std::unique_ptr<ExifData, ExifDataDeleter> data(exif_data_new());
  if (!data) return {};
  // What the file stores, without the entries the standard would add.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  // The option above must be cleared before this call, because it is the loading that adds those
  // entries.
  exif_data_load_data(data.get(), block.data(), static_cast<unsigned int>(block.size()));
  CameraDetails camera;
  // Make and model are in the main directory, lens and date in the EXIF one.
  camera.make = EntryText(data.get(), EXIF_IFD_0, EXIF_TAG_MAKE);
  camera.model = EntryText(data.get(), EXIF_IFD_0, EXIF_TAG_MODEL);
  camera.lens = EntryText(data.get(), EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL);
  camera.taken = EntryText(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
  return camera;
}

// Joins make and model without saying the make twice. Make "Acme Optical" with model "ACME X1"
// gives "ACME X1", as the first word matches without regard to case; with model "X1" it gives
// "Acme Optical X1". If one is empty, the other is returned alone.
std::string CameraName(const CameraDetails& camera) {
  if (camera.make.empty()) return camera.model;
  if (camera.model.empty()) return camera.make;
  // The model often starts with the make's first word.
  const std::string firstWord = camera.make.substr(0, camera.make.find(' '));
  const bool named = camera.model.size() >= firstWord.size() &&
                     strncasecmp(camera.model.c_str(), firstWord.c_str(), firstWord.size()) == 0;
  return named ? camera.model : camera.make + " " + camera.model;
}

// Writes a size in the largest fitting unit with the exact count beside it: 1536 becomes "1.5 KiB
// (1,536 bytes)". Below 1024 the count stands alone.
std::string FileSizeText(std::uint64_t bytes) {
  const std::string exact = Text(KORRIN_TEXT("ImageDetails", "%1 bytes"), Number(bytes));
  if (bytes < 1024) return exact;
  static constexpr std::array<const char*, 4> kUnits = {"KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // Stops at the last unit, so larger sizes stay in TiB.
  while (value >= 1024 && unit + 1 < kUnits.size()) {
    value /= 1024;
    ++unit;
  }
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), value < 10 ? "%.1f %s" : "%.0f %s", value, kUnits[unit]);
  // A whole number of units needs no byte count beside it.
  if (bytes % 1024 == 0 && value == static_cast<double>(static_cast<std::uint64_t>(value))) {
    std::snprintf(text.data(), text.size(), "%.0f %s", value, kUnits[unit]);
    return text.data();
  }
  return std::string(text.data()) + " (" + exact + ")";
}

std::vector<ImageDetail> DescribeImage(const CImageObject& image, const std::string& path) {
  std::vector<ImageDetail> lines;
  if (!image.HasImage()) return lines;
  const ImageSize size = image.GetSize();
  Add(lines, KORRIN_TEXT("ImageDetails", "Size"),
      Text(KORRIN_TEXT("ImageDetails", "%1 pixels"),
           std::to_string(size.cx) + " \u00D7 " + std::to_string(size.cy)));
  // An image without a path gets no lines that need the file.
  const bool sealedFile = !path.empty() && IsSealedFile(path);
  const ImageTypeCode type = image.GetType();
  if (const ImageTypeInfo* info = FindImageType(type)) {
    Add(lines, KORRIN_TEXT("ImageDetails", "Type"),
        std::string(info->name) + " (" + std::string(info->mimeType) + ")");
  }
  if (!path.empty()) AddFileLines(lines, path);

  // The file's own bytes say what the camera was and which profile the
  // pixels are in; a sealed file's are in memory only while it is read.
  ImageProbe probe;
  if (!path.empty() && !sealedFile && type != kImageTypeKrn) {
    // Asks for both kinds of data at once by joining the flags as numbers, so the file is probed a
    // single time.
    probe = ProbeImageFile(path, type,
                           static_cast<ProbeFor>(static_cast<unsigned>(ProbeFor::kColour) |
                                                 static_cast<unsigned>(ProbeFor::kExif)));
  }
  // Falls back to the profile the image object keeps, which is also the one used for KRN and
  // sealed files, as they are not probed.
  const std::vector<std::uint8_t>& profile =
      probe.colourProfile.empty() ? image.GetColourProfile() : probe.colourProfile;
  std::string profileName = ColourProfileNameThroughGraphics(profile);
  // An empty name has two meanings: no profile at all, or a profile that has no name to show.
  if (profileName.empty()) {
    profileName = profile.empty() ? Text(KORRIN_TEXT("ImageDetails", "none (sRGB)"))
                                  : Text(KORRIN_TEXT("ImageDetails", "embedded, without a name"));
  }
  Add(lines, KORRIN_TEXT("ImageDetails", "Colour profile"), Printable(profileName));
  if (!probe.exif.empty()) {
    const CameraDetails camera = ReadCameraDetails(probe.exif);
    Add(lines, KORRIN_TEXT("ImageDetails", "Camera"), CameraName(camera));
    Add(lines, KORRIN_TEXT("ImageDetails", "Lens"), camera.lens);
    Add(lines, KORRIN_TEXT("ImageDetails", "Taken"), ExifDate(camera.taken));
  }
  if (type == kImageTypeKrn) AddKrnLines(lines, image);
  if (sealedFile) AddSealedLines(lines, path);
  return lines;
}
