/*
 * Builds the text for a failed image operation and shows it through the front end's prompts.
 * ShowImageError asks ImageErrorMessage for the whole text, which in turn takes the cause from
 * ImageErrorReason unless the file is of a type no reader takes. Nothing is kept between calls.
 */
#include "app/core/image/image_error_box.h"

#include "app/core/image/krn_read_problem.h"
#include "app/core/image/unreadable_file.h"
#include "app/core/prompts.h"
#include "app/core/translated_text.h"
#include "platform/translatable_text.h"

namespace {

// The same context that the KORRIN_TEXT marks below name, so that lookups find the marked texts.
constexpr const char* kContext = "ImageError";

}  // namespace

std::string ImageErrorReason(ImageError code, std::optional<ReadDetails> krn) {
  // An empty answer from KrnReadProblem means it has nothing better to say, and the code's general
  // text follows.
  if (krn) {
    std::string problem = KrnReadProblem(code, krn->systemError, krn->damagedRow);
    if (!problem.empty()) return problem;
  }
  return Translated(kContext, ImageErrorText(code));
}

std::string ImageErrorMessage(const std::string& fileName, ImageError code, bool offerContinue,
                              std::optional<ReadDetails> krn) {
  // A file no reader takes is named for what it holds.
  std::string text = code == kErrUnreadableType
                         ? Translated(kContext, KORRIN_TEXT("ImageError", "%1: %2"), fileName,
                                      UnreadableFileText(fileName))
                         : fileName +
                               Translated(kContext, KORRIN_TEXT("ImageError", "\nError : ")) +
                               ImageErrorReason(code, krn);
  // Added last, so it follows either form of the text.
  if (offerContinue)
    text += Translated(kContext, KORRIN_TEXT("ImageError", "\nPress OK To continue"));
  return text;
}

bool ShowImageError(Prompts& prompts, const std::string& fileName, ImageError code,
                    bool offerContinue, std::optional<ReadDetails> krn) {
  const std::string text = ImageErrorMessage(fileName, code, offerContinue, krn);
  if (!offerContinue) {
    prompts.ShowMessage(text, MessageButtons::Ok, MessageIcon::Information);
    return false;
  }
  // Only an explicit Cancel stops; any other answer counts as going on.
  return prompts.ShowMessage(text, MessageButtons::OkCancel, MessageIcon::None) ==
         MessageAnswer::Cancel;
}
