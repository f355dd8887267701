// Test and benchmark programs of the application logic read metafiles and
// convert colour profiles in their own process, as the viewer does (krn's
// own tests run the krn program, which loads its graphics module).
#include "app/core/image/image_graphics.h"

namespace {
const bool g_bound = (BindImageGraphicsInProcess(), true);
}  // namespace
