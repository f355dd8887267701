#include "cli/remove_originals.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/core/image/file_probe.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "cli/source_features.h"
#include "cli/tool_support.h"
#include "cli/tool_text.h"

namespace cli {
namespace {

// The pixels of `image`, or nothing without an image.
std::string PixelsOf(CImageObject& image) {
  const std::uint8_t* px = image.LockPixels();
  if (px == nullptr) return {};
  const ImageSize size = image.GetSize();
  std::string bytes(reinterpret_cast<const char*>(px),
                    static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) * 3);
  image.UnlockPixels();
  return bytes;
}

}  // namespace

std::string RemoveOriginalAfterCheck(const std::string& source, const std::string& target,
                                     const PasswordKey& key, bool evenWithExif) {
  if (ShownName(source) == "-") {
    return ToolText(KORRIN_TEXT("krn", "standard input is no file to remove"));
  }
  const ImageTypeCode type = ImageTypeOfFile(source);
  // A metafile is drawn: its KRN file holds one drawing of it, at one size.
  if (type == kImageTypeMetafile) {
    return ToolText(KORRIN_TEXT("krn", "kept, since its KRN file holds one drawing of it"));
  }
  const ImageProbe probe = ProbeImageFile(source, type, ProbeFor::kAll);
  if (!DroppedNote(probe).empty()) {
    return ToolText(KORRIN_TEXT("krn", "kept, since its KRN file does not keep all it holds"));
  }
  // A photo's camera, date and place are no pixels, and the KRN file holds
  // none of them: the photo is all that has them.
  if (!probe.exif.empty() && !evenWithExif) {
    return ToolText(KORRIN_TEXT("krn",
                                "kept, since its KRN file does not keep its EXIF data (camera, "
                                "date, place; --even-with-exif removes it)"));
  }
  CImageObject written;
  CImageObject original;
  KrnFileId id;
  if (written.LoadFileAs(target, kImageTypeKrn, key, id) != kErrNone) {
    return ToolText(KORRIN_TEXT("krn", "kept, since %1 does not read back"), target);
  }
  if (original.LoadFileAs(source, type, PasswordKey{}, id) != kErrNone) {
    return ToolText(KORRIN_TEXT("krn", "kept, since it does not read again"));
  }
  if (written.GetSize().cx != original.GetSize().cx ||
      written.GetSize().cy != original.GetSize().cy || PixelsOf(written) != PixelsOf(original)) {
    return ToolText(KORRIN_TEXT("krn", "kept, since %1 does not give the same pixels"), target);
  }
  if (::unlink(source.c_str()) != 0) {
    return ToolText(KORRIN_TEXT("krn", "kept, since it cannot be removed (%1)"),
                    std::strerror(errno));
  }
  return {};
}

}  // namespace cli
