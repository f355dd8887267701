#include "app/core/image/image_error_box.h"

#include "app/core/prompts.h"

std::string ImageErrorMessage(const std::string& fileName, ImageError code, bool offerContinue) {
  std::string text = fileName + "\nError : " + ImageErrorText(code);
  if (offerContinue) text += "\nPress OK To continue";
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
