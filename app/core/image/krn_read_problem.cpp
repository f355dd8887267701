/*
 * Turns a read's error code into a translated sentence, using the damaged row and the system's
 * error to tell apart failures that share one code. An empty result leaves the wording to the
 * caller.
 */
#include "app/core/image/krn_read_problem.h"

#include "app/core/translated_text.h"
#include "platform/translatable_text.h"

namespace {

// Each KORRIN_TEXT below repeats this context as a literal, so a change here must be made there
// too.
constexpr const char* kContext = "KrnReadProblem";

}  // namespace

std::string KrnReadProblem(ImageError code, int systemError, int damagedRow) {
  switch (code) {
    case kErrKrnVersion:
      return Translated(kContext,
                        KORRIN_TEXT("KrnReadProblem", "The password does not fit this file."));
    case kErrKrnMagic:
      return Translated(kContext, KORRIN_TEXT("KrnReadProblem",
                                              "This is not a KRN file, or its beginning is "
                                              "damaged."));
    case kErrKrnDecompress:
      // Rows count from 0 here and from 1 in the text: damagedRow 4 is shown as row 5. Row 0 is a
      // real row, so the test is for negative values.
      if (damagedRow < 0) return {};
      return Translated(kContext,
                        KORRIN_TEXT("KrnReadProblem",
                                    "The file is damaged: its password fits (its header reads), "
                                    "but row %1 does not decompress."),
                        std::to_string(damagedRow + 1));
    case kErrReadFile:
      // A read that failed in the system has its own reason; one that found
      // no more bytes met the end of a file cut short.
      if (systemError != 0) return {};
      return Translated(kContext,
                        KORRIN_TEXT("KrnReadProblem",
                                    "The file ends early: it was cut short, as by a copy or a "
                                    "download that did not finish."));
    default: return {};
  }
}
