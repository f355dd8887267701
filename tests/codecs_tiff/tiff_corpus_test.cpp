// ReadTIFF on the real files of the test corpus: each against libtiff's own
// RGBA rendering where the corpus has one, else against the reference decode.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "imagelib/codecs/tiff/tiff_reader.h"
#include "tests/support/jpeg_png_tiff_image.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"
#include "tests/support/upright_reference.h"

namespace {

namespace fs = std::filesystem;

// Alpha: libtiff premultiplies, we drop the alpha byte, the reference
// composites onto black; 16-bit samples are cut or rounded one level apart.
constexpr int kTolerance = 2;

// The notes column of refs.tsv, by path under the corpus folder.
std::map<std::string, std::string> ReferenceNotes() {
  std::map<std::string, std::string> notes;
  std::ifstream in(testpaths::TestData() / "refs.tsv");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string path, decoder, size, note;
    std::getline(fields, path, '\t');
    std::getline(fields, decoder, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, note);
    notes[path] = note;
  }
  return notes;
}

// libtiff's RGBA interface refuses the file (float and 12-bit samples, CMYK
// in 16 bits, damaged directories): the corpus says so, we give 20.
bool LibtiffRefuses(const std::string& note) {
  return note.find("tiff2rgba failed") != std::string::npos ||
         note.find("tiff2rgba output unreadable") != std::string::npos;
}

// The files libtiff's RGBA interface refuses and the reader takes sample by
// sample (float, 12-bit and 16-bit CMYK samples), against the reference
// decode, with the tolerance of each.
std::optional<int> ReadSampleBySample(const std::string& name) {
  static const struct {
    const char* file;
    int tolerance;
  } kFiles[] = {
      {"tiff/imagers-rgb32f_color.tiff", 1},
      {"tiff/libtiff-test_float64_predictor2_le_lzw.tif", 1},
      // The reference cuts 12 bits to 8 (v / 16), we scale (v x 255 / 4095).
      {"tiff/pillow-12bit.cropped.tif", 2},
      {"tiff/pillow-tiff_strip_cmyk_16l_jpeg.tif", 1},
  };
  for (const auto& f : kFiles) {
    if (name == f.file) return f.tolerance;
  }
  return std::nullopt;
}

// The files with an Orientation tag other than 1, by path under the corpus
// folder, and the orientation that turns their reference decode upright.
// libtiff's rendering mirrors such files without turning them, so it is not
// used for them.
struct Oriented {
  bool oriented = false;
  int turnReference = 1;
};
Oriented OrientationOf(const std::string& name) {
  static const struct {
    const char* file;
    int turnReference;
  } kOriented[] = {
      // Tag 6; the reference decoder turns it upright itself.
      {"tiff/pillow-g4_orientation_6.tif", 1},
      // Tag 8; the reference shows libtiff's mirroring of it.
      {"bad/pillow-crash-74d2a78403a5a59db1fb0a2b8735ac068a75f6e3.tif", 7},
  };
  for (const auto& o : kOriented) {
    if (name == o.file) return {true, o.turnReference};
  }
  return {};
}

void CheckFolder(const std::string& folder) {
  const auto notes = ReferenceNotes();
  int compared = 0;
  for (const fs::path& file : ppm::CorpusFiles(testpaths::TestData() / folder)) {
    const std::string ext = file.extension().string();
    if (ext != ".tif" && ext != ".tiff") continue;
    const std::string name = folder + "/" + file.filename().string();
    SCOPED_TRACE(name);
    const auto d = jpttest::Read(ReadTIFF, file.string());
    const Oriented oriented = OrientationOf(name);
    auto ref =
        oriented.oriented ? std::nullopt : ppm::Read(fs::path(file.string() + ".tiff2rgba.ppm"));
    if (!ref) ref = ppm::Read(fs::path(file.string() + ".ref.ppm"));
    const auto note = notes.find(name);
    const std::optional<int> bySamples = ReadSampleBySample(name);
    if (!bySamples && (!ref || (note != notes.end() && LibtiffRefuses(note->second)))) {
      EXPECT_EQ(d.error, kErrInvalidTiff);
      EXPECT_FALSE(d.gotImage);
      continue;
    }
    ASSERT_EQ(d.error, kErrNone);
    ASSERT_TRUE(ref);
    ref = uprightref::Upright(*ref, oriented.turnReference);
    ASSERT_EQ(d.width, ref->width);
    ASSERT_EQ(d.height, ref->height);
    EXPECT_EQ(d.blockSize, static_cast<std::size_t>(d.width) * d.height * 4);
    const auto diff = ppm::Compare(*ref, d.rgb.data(), bySamples.value_or(kTolerance));
    EXPECT_EQ(diff.pixelsOver, 0u) << ppm::Describe(*ref, diff);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST(TiffCorpus, EveryFileMatchesLibtiffsRendering) {
  KORRIN_REQUIRE_TESTDATA();
  CheckFolder("tiff");
}

TEST(TiffCorpus, DamagedFilesReadOrFailCleanly) {
  KORRIN_REQUIRE_TESTDATA();
  CheckFolder("bad");
}

}  // namespace
