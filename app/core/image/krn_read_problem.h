// What a failed read means, in the words every front end uses, where the
// error's own text leaves it open: a KRN file whose password does not fit,
// one whose row is damaged or that is no KRN file, and a file that ends
// early (which no password would mend).
#pragma once

#include <string>

#include "imagelib/core/image_error.h"

// The sentence for a read of a KRN file that failed with `code` (with the
// system's reason `systemError`, 0 for none, and the damaged row, -1 for
// none); empty when the code is none of these cases, and the error's own
// text applies. In the viewer's language (the texts are in its catalogue);
// English in the krn tool, which installs no translation.
[[nodiscard]] std::string KrnReadProblem(ImageError code, int systemError, int damagedRow);
