// What the information panel lists: the camera of a photo's EXIF block (in a
// JPEG marker or a PNG chunk, either byte order), the file's size and type,
// and of protected files only what their header says.
#include "app/core/image/image_details.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include <libexif/exif-data.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "app/core/image/sealed_image_io.h"
#include "tests/app_core_image/image_object_fixture.h"

namespace {

using imagetest::Fill;
using imagetest::Gradient;
using Bytes = std::vector<std::uint8_t>;
using ImageDetailsTest = imagetest::ImageObjectTest;

// One text entry to be put in a block: the directory it goes into, its tag, and the text without a
// terminator, which ExifBlock adds.
struct ExifText {
  ExifIfd ifd;
  ExifTag tag;
  std::string text;
};

// An EXIF block as a camera writes it (with its "Exif" tag), made by libexif.
Bytes ExifBlock(const std::vector<ExifText>& texts, ExifByteOrder order = EXIF_BYTE_ORDER_INTEL) {
  // Everything made here hangs on this object, so the one unref at the end frees the directories
  // and entries with it.
  ExifData* data = exif_data_new();
  exif_data_set_byte_order(data, order);
  for (const ExifText& t : texts) {
    ExifEntry* entry = exif_entry_new();
    entry->tag = t.tag;
    entry->format = EXIF_FORMAT_ASCII;
    // An EXIF ASCII value counts its closing NUL, so a five-letter make has 6 components of one
    // byte each and a size of 6.
    entry->components = t.text.size() + 1;
    entry->size = static_cast<unsigned int>(t.text.size() + 1);
    // The zeroed buffer is one byte longer than the text, which leaves the NUL in place after the
    // copy. It has to come from the C heap, because libexif releases entry data with its default
    // free.
    entry->data = static_cast<unsigned char*>(std::calloc(1, entry->size));
    std::memcpy(entry->data, t.text.data(), t.text.size());
    // The directory takes its own reference, so the unref below gives up only this function's and
    // the entry lives on. The tag is set before this call because libexif looks it up and ignores
    // a second entry with the same tag in one directory.
    exif_content_add_entry(data->ifd[t.ifd], entry);
    exif_entry_unref(entry);
  }
  unsigned char* saved = nullptr;
  unsigned int size = 0;
  // libexif allocates the buffer and leaves it to the caller, hence the copy into a vector before
  // the free.
  exif_data_save_data(data, &saved, &size);
  Bytes block(saved, saved + size);
  std::free(saved);
  exif_data_unref(data);
  return block;
}

// Make and model belong in the main directory, the lens and the date taken in the EXIF one, so a
// reader has to look in both to find all four.
const std::vector<ExifText> kCamera = {
    {EXIF_IFD_0, EXIF_TAG_MAKE, "Canon"},
    {EXIF_IFD_0, EXIF_TAG_MODEL, "Canon EOS R5"},
    {EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL, "RF24-105mm F4 L IS USM"},
    {EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:05:01 14:03:22"},
};
// The date is still in EXIF's own form here, with colons between year, month and day;
// DescribeImage is what turns it into 2024-05-01.
const CameraDetails kCameraDetails{"Canon", "Canon EOS R5", "RF24-105mm F4 L IS USM",
                                   "2024:05:01 14:03:22"};

// Lets the tests look lines up by label. Order is lost and a repeated label keeps its last value.
// Looking up a missing label with [] adds it with an empty value, so a test that wants a line to
// be absent must call count before it uses [] on that label.
std::map<std::string, std::string> AsMap(const std::vector<ImageDetail>& lines) {
  std::map<std::string, std::string> out;
  for (const ImageDetail& line : lines) out[line.label] = line.value;
  return out;
}

TEST(CameraDetailsTest, ComeFromEitherByteOrderWithOrWithoutTheExifTag) {
  for (ExifByteOrder order : {EXIF_BYTE_ORDER_INTEL, EXIF_BYTE_ORDER_MOTOROLA}) {
    const Bytes tagged = ExifBlock(kCamera, order);
    // The tag is "Exif" and two NUL bytes. The block must be longer than these six for subspan(6)
    // to be valid and leave something to read.
    ASSERT_GT(tagged.size(), 6u);
    EXPECT_EQ(ReadCameraDetails(tagged), kCameraDetails) << order;
    // Past the tag the block starts at its TIFF header, the form a PNG chunk holds.
    EXPECT_EQ(ReadCameraDetails(std::span(tagged).subspan(6)), kCameraDetails) << order;
  }
}

TEST(CameraDetailsTest, HostileOrBrokenBlocksGiveOnlyPrintableShortTextOrNothing) {
  // The line feed and the escape byte each become a space, which gives the two spaces after the
  // first word, and the blanks at the end are trimmed. The hex escape in the literal ends at the
  // bracket, which is no hex digit.
  const Bytes block = ExifBlock({{EXIF_IFD_0, EXIF_TAG_MAKE, "Evil\n\x1b[31mCorp  "},
                                 {EXIF_IFD_0, EXIF_TAG_MODEL, std::string(5000, 'M')}});
  // The 5000 letters of the model come back as 120, the longest text expected here.
  const CameraDetails camera = ReadCameraDetails(block);
  EXPECT_EQ(camera.make, "Evil  [31mCorp");
  EXPECT_EQ(camera.model, std::string(120, 'M'));

  const Bytes whole = ExifBlock(kCamera);
  // The cuts leave nothing, part of the tag, the tag alone, the tag with the 8-byte TIFF header (6
  // + 8 = 14), and a piece that ends among the directory entries. EXIF stores values over four
  // bytes outside their entry, so the make's text is beyond each cut.
  for (std::size_t cut : {0u, 3u, 6u, 14u, 40u}) {
    const CameraDetails part = ReadCameraDetails(std::span(whole).first(cut));
    EXPECT_TRUE(part.make.empty() && part.lens.empty()) << cut;
  }
  // Noise with neither the tag nor a byte order mark must give the same as no block at all.
  const Bytes noise(300, 0xA5);
  EXPECT_EQ(ReadCameraDetails(noise), CameraDetails{});
}

// The rows cover a model that starts with the whole make, one that shares just its first word, one
// that shares nothing and is joined with a space, and either part empty, where no stray space may
// remain.
TEST(CameraDetailsTest, TheCameraNameSaysTheMakeOnce) {
  const struct {
    const char* make;
    const char* model;
    const char* name;
  } cases[] = {
      {"Canon", "Canon EOS R5", "Canon EOS R5"},
      {"NIKON CORPORATION", "NIKON D850", "NIKON D850"},
      {"FUJIFILM", "X-T4", "FUJIFILM X-T4"},
      {"", "X-T4", "X-T4"},
      {"Apple", "", "Apple"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CameraName({c.make, c.model, "", ""}), c.name) << c.make << " / " << c.model;
  }
}

TEST(CameraDetailsTest, FileSizesAreShortWithTheExactCountBeside) {
  EXPECT_EQ(FileSizeText(0), "0 bytes");
  EXPECT_EQ(FileSizeText(1023), "1,023 bytes");
  EXPECT_EQ(FileSizeText(1024), "1 KiB");
  // 2,456,789 / 1,048,576 is 2.34, shown as 2.3, so the exact count is added. The sizes that are
  // whole multiples of their unit, 1024 and 128 << 20, go without it.
  EXPECT_EQ(FileSizeText(2456789), "2.3 MiB (2,456,789 bytes)");
  EXPECT_EQ(FileSizeText(std::uint64_t{128} << 20), "128 MiB");
}

// A JPEG with the block in an APP1 marker after its start, and a PNG with it
// in an eXIf chunk before the end.
Bytes WithExifMarker(Bytes jpeg, const Bytes& block) {
  // A JPEG segment's length counts its own two bytes but not the marker: a block of 300 bytes
  // gives 302, written 01 2E. The field has 16 bits, so the block may have at most 65,533 bytes.
  const std::size_t length = block.size() + 2;
  Bytes marker = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                  static_cast<std::uint8_t>(length & 0xFF)};
  marker.insert(marker.end(), block.begin(), block.end());
  // The first two bytes are the start-of-image marker, which must stay in front.
  jpeg.insert(jpeg.begin() + 2, marker.begin(), marker.end());
  return jpeg;
}

Bytes WithExifChunk(Bytes png, const Bytes& block) {
  // The eXIf chunk starts at the TIFF header, so the six bytes of the tag are dropped; the block
  // must have at least that many.
  const Bytes body(block.begin() + 6, block.end());
  Bytes chunk(4);
  const auto n = static_cast<std::uint32_t>(body.size());
  // The length comes high byte first and counts the data alone, neither the type nor the checksum.
  chunk = {static_cast<std::uint8_t>(n >> 24),
           static_cast<std::uint8_t>(n >> 16),
           static_cast<std::uint8_t>(n >> 8),
           static_cast<std::uint8_t>(n),
           'e',
           'X',
           'I',
           'f'};
  chunk.insert(chunk.end(), body.begin(), body.end());
  // The checksum covers the type and the data but not the length, so it starts 4 bytes in and runs
  // 4 bytes longer than the body.
  const std::uint32_t crc =
      static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(body.size() + 4)));
  for (int shift : {24, 16, 8, 0}) chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
  // The closing IEND chunk is 12 bytes: length, type and checksum with no data. This holds only
  // for a PNG with nothing after that chunk.
  png.insert(png.end() - 12, chunk.begin(), chunk.end());
  return png;
}

TEST_F(ImageDetailsTest, APhotoListsItsSizeTypeFileAndCamera) {
  CImageObject source;
  Fill(source, 40, 30, Gradient);
  const struct {
    ImageTypeCode type;
    const char* name;
    Bytes (*withExif)(Bytes, const Bytes&);
    const char* typeText;
  } cases[] = {{kImageTypeJpeg, "photo.jpg", WithExifMarker, "JPG (image/jpeg)"},
               {kImageTypePng, "photo.png", WithExifChunk, "PNG (image/png)"}};
  for (const auto& c : cases) {
    const std::string path = scratch_.file(c.name);
    ASSERT_EQ(source.SaveFile(path, c.type, PasswordKey(), KrnFileId()), kErrNone);
    // The file is saved first and the block spliced in afterwards, so the camera lines below can
    // come only from the spliced block.
    imagetest::WriteBytes(path, c.withExif(imagetest::ReadBytes(path), ExifBlock(kCamera)));
    CImageObject image;
    KrnFileId id;
    ASSERT_EQ(image.LoadFile(path, PasswordKey(), id), kErrNone) << c.name;
    auto lines = AsMap(DescribeImage(image, path));
    EXPECT_EQ(lines["Size"], "40 \u00D7 30 pixels") << c.name;
    EXPECT_EQ(lines["Type"], c.typeText);
    EXPECT_NE(lines["File size"].find(" bytes"), std::string::npos) << lines["File size"];
    // The time differs on every run, so just its length is checked: 19 characters, as in
    // 2024-05-01 14:03:22.
    EXPECT_EQ(lines["Modified"].size(), 19u) << lines["Modified"];
    EXPECT_EQ(lines["Colour profile"], "none (sRGB)");
    EXPECT_EQ(lines["Camera"], "Canon EOS R5") << c.name;
    EXPECT_EQ(lines["Lens"], "RF24-105mm F4 L IS USM");
    EXPECT_EQ(lines["Taken"], "2024-05-01 14:03:22");
    EXPECT_EQ(lines.count("Protection"), 0u);
  }
  // A picture without a file (pasted) has only what its pixels say.
  auto pasted = AsMap(DescribeImage(source, ""));
  EXPECT_EQ(pasted.count("File size"), 0u);
  EXPECT_EQ(pasted.count("Camera"), 0u);
  EXPECT_EQ(pasted["Size"], "40 \u00D7 30 pixels");
  EXPECT_TRUE(DescribeImage(CImageObject(), "").empty());
}

TEST_F(ImageDetailsTest, AnEmbeddedProfileIsNamed) {
  const std::filesystem::path file = testpaths::TestData() / "jpeg/mozilla-jpg-srgb-icc.jpg";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no test data";
  CImageObject image;
  KrnFileId id;
  ASSERT_EQ(image.LoadFile(file.string(), PasswordKey(), id), kErrNone);
  auto lines = AsMap(DescribeImage(image, file.string()));
  // The text for a picture without a profile also contains "sRGB", so this check alone would pass
  // without one; the next line rules that out.
  EXPECT_NE(lines["Colour profile"].find("sRGB"), std::string::npos) << lines["Colour profile"];
  EXPECT_NE(lines["Colour profile"], "none (sRGB)");
}

TEST_F(ImageDetailsTest, ProtectedFilesTellTheirHeaderAndNothingOfTheirKey) {
  CImageObject source;
  Fill(source, 24, 16, Gradient);
  const std::string krn = scratch_.file("a.krn");
  ASSERT_EQ(source.SaveFile(krn, kImageTypeKrn, imagetest::KeyOf("secret"), KrnFileId()), kErrNone);
  CImageObject image;
  KrnFileId id;
  ASSERT_EQ(image.LoadFile(krn, imagetest::KeyOf("secret"), id), kErrNone);
  auto lines = AsMap(DescribeImage(image, krn));
  EXPECT_EQ(lines["Protection"], "KRN file, enciphered with its password");
  EXPECT_EQ(lines["Written by"], "Korrin");
  const std::time_t now = std::time(nullptr);
  // The date is expected in local time, so a UTC date would fail here for part of the day.
  std::tm today{};
  localtime_r(&now, &today);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &today);
  EXPECT_EQ(lines["Written on"], date);

  // A sealed file: how its key is derived and its chunks cut, no salt, id or check.
  sealed::MasterKey key;
  // The cost chosen here is what the key derivation line further down spells out as 1 pass and 8
  // KiB.
  ASSERT_EQ(sealed::MasterKey::DeriveNew("secret", sealed::kMinCost, key), sealed::Status::Ok);
  const std::string png = scratch_.file("b.png");
  ASSERT_EQ(source.SaveFile(png, kImageTypePng, PasswordKey(), KrnFileId()), kErrNone);
  const Bytes plain = imagetest::ReadBytes(png);
  // Collects what Seal writes, piece after piece in the order it comes, so that the result can be
  // put in a file.
  struct VectorSink final : sealed::Sink {
    sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
      bytes.insert(bytes.end(), data, data + size);
      return sealed::Status::Ok;
    }
    Bytes bytes;
  } file;
  ASSERT_EQ(sealed::Seal(key, {"b.png", "image/png", "Ann"},
                         sealed::MemorySource(plain.data(), plain.size()), file),
            sealed::Status::Ok);
  const std::string sealedPath = scratch_.file("b.krs");
  imagetest::WriteBytes(sealedPath, file.bytes);
  // The image passed is the unsealed source and no key is given, so the protection lines can come
  // only from what the file at this path shows without being opened.
  lines = AsMap(DescribeImage(source, sealedPath));
  EXPECT_EQ(lines["Protection"], "Sealed file, version 1");
  EXPECT_EQ(lines["Key derivation"], "Argon2id, 1 pass, 8 KiB");
  EXPECT_EQ(lines["Cipher"], "XChaCha20-Poly1305, chunks of 256 KiB");
  for (const auto& [label, value] : lines) {
    EXPECT_EQ(value.find("Ann"), std::string::npos) << label << ": the author is inside the seal";
  }
}

}  // namespace
