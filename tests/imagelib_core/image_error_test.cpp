/*
 * Pins the exact message ImageErrorText gives for a sample of codes, and the numbered fallback for
 * codes that have no message of their own.
 */
#include "imagelib/core/image_error.h"

#include <gtest/gtest.h>

TEST(ImageErrorText, KnownCodesHaveTheirOwnTexts) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {0, "<none>"},
      {1, "There is not enough memory to complete the requested operation."},
      {2, "Unable to open file"},
      {5, "Parameter error"},
      {14, "Operation cancelled by user"},
      {35, "Invalid TGA file"},
      {50, "There was an error reading the file : version info.\nDouble-check your password."},
      {53, "There was an error while decompressing the image data."},
      {63,
       "The file was replaced by another program while it was being saved; nothing was written "
       "over it."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImageErrorText(static_cast<ImageError>(c.code)), c.text) << "code " << c.code;
}

TEST(ImageErrorText, CodesWithoutTextUseTheFallbackWithTheirNumber) {
  // 12, 19, 23 and 24 are gaps among codes as high as 63, while 99 and -1 lie outside them; the
  // number keeps its sign, so -1 reads "Error #-1".
  for (int code : {12, 19, 23, 24, 99, -1}) {
    EXPECT_EQ(ImageErrorText(static_cast<ImageError>(code)),
              "Error #" + std::to_string(code) + " (contact Brackwater Software)");
  }
}
