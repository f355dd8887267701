#include "cli/source_features.h"

#include <vector>

#include "cli/tool_text.h"

namespace cli {

std::string DroppedNote(const ImageProbe& features) {
  // One whole sentence for each set of what is dropped, indexed by its bits
  // (transparency 1, 16-bit samples 2, animation 4), so that each can be
  // translated as a whole.
  static const char* const kNotes[] = {
      nullptr,
      KORRIN_TEXT("krn",
                  "its transparency is not kept (a KRN file holds 8-bit red, green and blue only)"),
      KORRIN_TEXT("krn",
                  "its 16-bit samples are not kept (a KRN file holds 8-bit red, green and blue "
                  "only)"),
      KORRIN_TEXT("krn",
                  "its transparency and its 16-bit samples are not kept (a KRN file holds 8-bit "
                  "red, green and blue only)"),
      KORRIN_TEXT("krn",
                  "its animation is not kept (a KRN file holds one picture of 8-bit red, green "
                  "and blue only: the first frame)"),
      KORRIN_TEXT("krn",
                  "its transparency and its animation are not kept (a KRN file holds one picture "
                  "of 8-bit red, green and blue only: the first frame)"),
      KORRIN_TEXT("krn",
                  "its 16-bit samples and its animation are not kept (a KRN file holds one "
                  "picture of 8-bit red, green and blue only: the first frame)"),
      KORRIN_TEXT("krn",
                  "its transparency, its 16-bit samples and its animation are not kept (a KRN "
                  "file holds one picture of 8-bit red, green and blue only: the first frame)"),
  };
  const int which = (features.transparency ? 1 : 0) | (features.sixteenBit ? 2 : 0) |
                    (features.animation ? 4 : 0);
  return which == 0 ? std::string() : ToolText(kNotes[which]);
}

std::string DroppedJson(const ImageProbe& features) {
  std::vector<const char*> dropped;
  if (features.transparency) dropped.push_back("\"transparency\"");
  if (features.sixteenBit) dropped.push_back("\"16-bit\"");
  if (features.animation) dropped.push_back("\"animation\"");
  std::string json = "[";
  for (std::size_t i = 0; i < dropped.size(); ++i)
    json += (i > 0 ? "," : "") + std::string(dropped[i]);
  return json + "]";
}

}  // namespace cli
