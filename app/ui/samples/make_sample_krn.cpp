// Writes the sample KRN file that the repository carries: the sample picture
// protected under the demonstration password "korrin-demo". Run by hand when
// the picture or the format changes; its output is committed beside it.
//
//   korrin_make_sample_krn SAMPLE.png OUTPUT.krn
//
// The file's id is made afresh each time, so every run writes different bytes.

#include <cstdio>
#include <string>

#include "app/core/image/image_object.h"
#include "app/core/settings/settings_store.h"
#include "platform/desktop/owner_name.h"
#include "protect/krn_file_id.h"
#include "protect/password_key.h"

namespace {

constexpr const char* kDemoPassword = "korrin-demo";
constexpr const char* kSampleAuthor = "Korrin sample images";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SAMPLE.png OUTPUT.krn\n", argv[0]);
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];
  CImageObject image;
  PasswordKey none;
  KrnFileId loadedId;
  if (ImageError code = image.LoadFile(input, none, loadedId); code != kErrNone) {
    std::fprintf(stderr, "%s: %s\n", input.c_str(), ImageErrorText(code).c_str());
    return 1;
  }
  // The author the file names; the settings file is neither read nor written.
  theSettings.SetAuthor(kSampleAuthor);
  PasswordKey key;
  key.SetFromText(kDemoPassword);
  KrnFileId id;
  if (!id.Generate(output, platform::OwnerName())) {
    std::fprintf(stderr, "no random bytes for the file id\n");
    return 1;
  }
  if (ImageError code = image.SaveFile(output, kImageTypeKrn, key, id); code != kErrNone) {
    std::fprintf(stderr, "%s: %s\n", output.c_str(), ImageErrorText(code).c_str());
    return 1;
  }
  return 0;
}
