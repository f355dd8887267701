// One colour step for every path that writes KRN: a picture read with a
// colour profile is stored in sRGB, the same pixels whether the image object
// saves it (the viewer's Save As and its batches), krn encrypt or krn
// convert writes it; an untagged picture keeps its pixels.
#include <QColorSpace>
#include <QImage>

#include "app/core/image/file_probe.h"
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

class KrnColourStepTest : public ToolTest {
 protected:
  // The pixels `source` shows in sRGB when read in `space` (untagged: as
  // they are), stored alike by the image object's save, krn encrypt and krn
  // convert, each pixel within `tolerance`.
  void ExpectEveryPathStoresSrgb(const std::string& source, const QColorSpace& space,
                                 bool hasProfile, int tolerance) {
    const ImageTypeCode type = ImageTypeOfFile(source);
    EXPECT_EQ(!ColourProfileOf(source, type).empty(), hasProfile) << "the file carries its profile";

    // What the file's pixels look like in sRGB.
    const Decoded raw = Decode(source);
    ASSERT_EQ(raw.error, kErrNone);
    std::vector<std::uint8_t> expected = raw.rgb;
    if (hasProfile) {
      const QImage view(raw.rgb.data(), raw.width, raw.height, raw.width * 3,
                        QImage::Format_RGB888);
      QImage srgb = view.convertToFormat(QImage::Format_RGB32);
      srgb.setColorSpace(space);
      srgb.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
      srgb = srgb.convertToFormat(QImage::Format_RGB888);
      for (int y = 0; y < raw.height; ++y) {
        std::copy_n(srgb.constScanLine(y), raw.width * 3, expected.begin() + y * raw.width * 3);
      }
      EXPECT_NE(expected, raw.rgb) << "the profile changes how the pixels look";
    }

    const std::string stem = fs::path(source).filename().string();
    // The image object's save, as the viewer's Save As and batches make i
    {
      CImageObject image;
      PasswordKey key;
      key.SetFromText("batch password");
      KrnFileId id;
      ASSERT_EQ(image.LoadFileAs(source, type, key, id), kErrNone);
      ASSERT_TRUE(id.Generate(Out(stem + "-object.krn"), "tester"));
      ASSERT_EQ(image.SaveFile(Out(stem + "-object.krn"), kImageTypeKrn, key, id), kErrNone);
    }
    fs::create_directories(Dir("enc-" + stem));
    ASSERT_EQ(
        Tool({"encrypt", source, "-o", Dir("enc-" + stem), "--password-file", File("pw")}).status,
        0);
    ASSERT_EQ(
        Tool({"convert", source, Out(stem + "-convert.krn"), "--password-file", File("pw")}).status,
        0);
    for (const std::string& krn :
         {Out(stem + "-object.krn"),
          Dir("enc-" + stem) + "/" + fs::path(source).stem().string() + ".krn",
          Out(stem + "-convert.krn")}) {
      const Decoded stored = Decode(krn, "batch password");
      ASSERT_EQ(stored.error, kErrNone) << krn;
      ASSERT_EQ(stored.rgb.size(), expected.size()) << krn;
      int most = 0;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        most = std::max(most, std::abs(int{stored.rgb[i]} - int{expected[i]}));
      }
      EXPECT_LE(most, tolerance) << krn;
    }
  }
};

TEST_F(KrnColourStepTest, EveryPathStoresTheSamePixels) {
  struct Case {
    const char* name;
    const char* format;
    QColorSpace space;  // invalid: untagged
  };
  const Case cases[] = {
      {"p3.png", "PNG", QColorSpace(QColorSpace::DisplayP3)},
      {"adobe.jpg", "JPG", QColorSpace(QColorSpace::AdobeRgb)},
      {"plain.png", "PNG", QColorSpace()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage picture(16, 8, QImage::Format_RGB32);
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 8; ++y) picture.setPixelColor(x, y, QColor(200, 100 + 8 * y, 50 + x));
    }
    if (c.space.isValid()) picture.setColorSpace(c.space);
    const std::string source = In(c.name);
    ASSERT_TRUE(picture.save(QString::fromStdString(source), c.format, 100));
    ExpectEveryPathStoresSrgb(source, c.space, c.space.isValid(), 0);
  }
}

// An AVIF photo that tells its Display P3 colours by code points alone (no
// ICC profile) is shown and stored as one with the profile. (Debian's
// heif-enc writes no nclx box, so there is no HEIF file of the kind here.)
TEST_F(KrnColourStepTest, CodePointsAloneAreTheirProfile) {
  for (const char* name : {"p3.avif"}) {
    SCOPED_TRACE(name);
    const std::string source = In(name);
    fs::copy_file(testpaths::Fixtures() / "modern" / name, source);
    // lcms2's curves beside Qt's own for the same space: a level apar
    ExpectEveryPathStoresSrgb(source, QColorSpace(QColorSpace::DisplayP3), true, 1);
  }
  EXPECT_TRUE(
      ColourProfileOf((testpaths::Fixtures() / "modern" / "blocks.avif").string(), kImageTypeAvif)
          .empty())
      << "sRGB's code points need no profile";
}

}  // namespace
}  // namespace tooltest
