/*
 * Checks that an owner's name is cut from the account comment at the first comma, and that an
 * empty first field gives an empty name.
 */
#include "platform/desktop/owner_name.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnerNameTest, FullNameIsTheFirstCommaFieldOfTheComment) {
  struct Case {
    const char* gecos;
    const char* name;
  } cases[] = {
      {"Ann Lee,Room 4,555-1234,", "Ann Lee"}, {"Ann Lee", "Ann Lee"}, {",Room 4", ""}, {"", ""},
      {"Zoë Ångström,,,", "Zoë Ångström"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FullNameFromGecos(c.gecos), c.name) << "comment: " << c.gecos;
  }
}

TEST(OwnerNameTest, OwnerNameHoldsNoOfficeFields) {
  // The real name depends on the account, so just its form is checked.
  EXPECT_EQ(platform::OwnerName().find(','), std::string::npos);
}

}  // namespace
