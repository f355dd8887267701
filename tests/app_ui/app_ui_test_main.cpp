// The widget tests share one application object for the whole run, as the
// program does.
#include <gtest/gtest.h>

#include "app/ui/shell/korrin_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  CKorrinApp app(qtArgc, qtArgv);
  return RUN_ALL_TESTS();
}
