#include "app/core/image/image_error_box.h"

#include "app/core/image/unreadable_file.h"
#include "app/core/prompts.h"
#include "app/core/translated_text.h"
#include "platform/translatable_text.h"

namespace {

constexpr const char* kContext = "ImageError";

}  // namespace

std::string ImageErrorMessage(const std::string& fileName, ImageError code, bool offerContinue) {
  // A file no reader takes is named for what it holds.
  std::string text = code == kErrUnreadableType
                         ? fileName + ": " + UnreadableFileText(fileName)
                         : fileName +
                               Translated(kContext, KORRIN_TEXT("ImageError", "\nError : ")) +
                               Translated(kContext, ImageErrorText(code));
  if (offerContinue)
    text += Translated(kContext, KORRIN_TEXT("ImageError", "\nPress OK To continue"));
  return text;
}

bool ShowImageError(Prompts& prompts, const std::string& fileName, ImageError code,
                    bool offerContinue) {
  const std::string text = ImageErrorMessage(fileName, code, offerContinue);
  if (!offerContinue) {
    prompts.ShowMessage(text, MessageButtons::Ok, MessageIcon::Information);
    return false;
  }
  return prompts.ShowMessage(text, MessageButtons::OkCancel, MessageIcon::None) ==
         MessageAnswer::Cancel;
}
