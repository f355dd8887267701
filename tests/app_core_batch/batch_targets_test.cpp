// The names of batch targets.
#include "app/core/batch/batch_targets.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchTargetPath, IsTheSourcesNameWithTheTargetsExtension) {
  const struct {
    const char* source;
    const char* target;
  } cases[] = {
      {"/pics/a.jpg", "/out/a.krn"},
      {"/pics/archive.tar.png", "/out/archive.tar.krn"},
      // Names without an extension keep their name, below dotted folders too.
      {"/pics/photo", "/out/photo.krn"},
      {"/my.dir/photo", "/out/photo.krn"},
      {"/pics/.hidden", "/out/.hidden.krn"},
      {"photo.bmp", "/out/photo.krn"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BatchTargetPath("/out", c.source, "krn"), c.target) << c.source;
  }
}

}  // namespace
