// The fixture of the graphics tests: each test starts on the real display
// with no faults armed, and must end with as many graphics objects and memory
// blocks alive as it started with.
#pragma once

#include <gtest/gtest.h>

#include "platform/graphics/display.h"
#include "platform/graphics/graphics_faults.h"
#include "platform/memory_block.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetDisplayForTesting();
    platform::ClearGraphicsFaultsForTesting();
    platform::FailNthBlockAllocationForTesting(0);
    objects_ = platform::LiveGraphicsObjectCountForTesting();
    blocks_ = platform::LiveBlockCountForTesting();
  }
  void TearDown() override {
    EXPECT_EQ(platform::LiveGraphicsObjectCountForTesting(), objects_)
        << "graphics objects leaked or freed twice";
    EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks_) << "memory blocks leaked";
    platform::ClearGraphicsFaultsForTesting();
    platform::FailNthBlockAllocationForTesting(0);
    platform::ResetDisplayForTesting();
  }

  // A 256-colour palette display.
  static platform::DisplayProfile PaletteDisplay() {
    platform::DisplayProfile p;
    p.bitsPerPixel = 8;
    p.rasterCaps = platform::kTrueColourRasterCaps | platform::RC_PALETTE;
    return p;
  }

 private:
  long objects_ = 0;
  long blocks_ = 0;
};
