/*
 * Checks the box that reports an image error, using scripted prompts that record each message and
 * hand back prepared answers. Without the offer to continue the box has one button and the result
 * is false; with it, the result is true when the user cancels.
 */
#include "app/core/image/image_error_box.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_prompts.h"

namespace {

TEST(ImageErrorBoxTest, WithoutTheOfferAnInformationBoxThatNeverStops) {
  ScriptedPrompts prompts;
  EXPECT_FALSE(ShowImageError(prompts, "/home/ann/cat.png", kErrInvalidPng));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "/home/ann/cat.png\nError : Invalid PNG file");
  EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
}

TEST(ImageErrorBoxTest, WithTheOfferCancelStopsAndOkGoesOn) {
  ScriptedPrompts prompts;
  // The answers are used up in order: OK gives false for the first call and Cancel gives true for
  // the second.
  prompts.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Cancel};
  EXPECT_FALSE(ShowImageError(prompts, "a.krn", kErrKrnVersion, true));
  EXPECT_TRUE(ShowImageError(prompts, "a.krn", kErrKrnVersion, true));
  ASSERT_EQ(prompts.messages.size(), 2u);
  for (const auto& m : prompts.messages) {
    EXPECT_EQ(m.text,
              "a.krn\nError : There was an error reading the file : version info.\n"
              "Double-check your password.\nPress OK To continue");
    EXPECT_EQ(m.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(m.icon, MessageIcon::None);
  }
}

TEST(ImageErrorBoxTest, CodesWithoutTextShowTheirNumber) {
  // 99 stands for a code without a text of its own, so the message falls back on the number.
  EXPECT_EQ(ImageErrorMessage("x.gif", static_cast<ImageError>(99), false),
            "x.gif\nError : Error #99 (contact Brackwater Software)");
}

}  // namespace
