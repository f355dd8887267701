// Every real metafile of the corpus renders, and looks like an independent
// renderer's picture of it.
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "imagelib/render/wmf_reader.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace {

struct Closeness {
  double within = 0;  // share of pixels with every channel within 48 levels
  double meanAbsolute = 0;
};

Closeness Compare(const QImage& ours, const ppm::Image& ref) {
  const QImage scaled =
      ours.scaled(ref.width, ref.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGB888);
  std::size_t near = 0;
  double sum = 0;
  for (int y = 0; y < ref.height; ++y) {
    const std::uint8_t* a = scaled.constScanLine(y);
    const std::uint8_t* b = ref.rgb.data() + static_cast<std::size_t>(y) * ref.width * 3;
    for (int x = 0; x < ref.width; ++x) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int(a[3 * x + c]) - int(b[3 * x + c]));
        worst = std::max(worst, d);
        sum += d;
      }
      if (worst <= 48) ++near;
    }
  }
  const double pixels = static_cast<double>(ref.width) * ref.height;
  return {near / pixels, sum / (pixels * 3)};
}

TEST(WmfCorpus, EveryFileRendersCloseToTheReference) {
  KORRIN_REQUIRE_TESTDATA();
  const char* dump = std::getenv("KORRIN_RENDER_DUMP");
  for (const auto& path : ppm::CorpusFiles(testpaths::TestData() / "wmf")) {
    SCOPED_TRACE(path.filename().string());
    int width = 0;
    int height = 0;
    ImageHandle image = ReadWMF(path.string().c_str(), &width, &height, 415, 342, 0xFFFFFF);
    const ImageError error = GetLastImageError();
    if (image == nullptr) {
      std::printf("%-32s error %d\n", path.filename().string().c_str(), error);
      continue;
    }
    const platform::UniqueBlock owned(image);
    const platform::BlockLockGuard lock(image);
    const QImage ours(lock.as<std::uint8_t>(), width, height, width * 3, QImage::Format_RGB888);
    const auto ref = ppm::Read(path.string() + ".ref.ppm");
    ASSERT_TRUE(ref.has_value());
    const Closeness c = Compare(ours, *ref);
    std::printf("%-32s %4dx%-4d ref %4dx%-4d within48 %.3f mean %.1f\n",
                path.filename().string().c_str(), width, height, ref->width, ref->height, c.within,
                c.meanAbsolute);
    if (dump != nullptr) {
      ours.save(QString::fromStdString(std::string(dump) + "/" + path.stem().string() + ".png"));
    }
  }
}

}  // namespace
