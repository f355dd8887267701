#include "app/core/image/image_error_box.h"

#include <QCoreApplication>

#include "app/core/prompts.h"
#include "platform/translatable_text.h"

namespace {

// The viewer's text in the user's language where it installed a catalogue;
// the English one elsewhere (the krn tool installs none).
std::string Translated(const std::string& text) {
  return QCoreApplication::translate("ImageError", text.c_str()).toStdString();
}

}  // namespace

std::string ImageErrorMessage(const std::string& fileName, ImageError code, bool offerContinue) {
  std::string text = fileName + Translated(KORRIN_TEXT("ImageError", "\nError : ")) +
                     Translated(ImageErrorText(code));
  if (offerContinue) text += Translated(KORRIN_TEXT("ImageError", "\nPress OK To continue"));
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
