// The KRN reader and writer share their rows among threads as every codec
// does; the names stay reachable here for the code that limits them.
#pragma once

#include "imagelib/core/row_threads.h"

namespace protect {

using rowthreads::EncodeInOrder;
using rowthreads::RowRing;
using rowthreads::RowThreadLimit;
using rowthreads::RowThreads;
using rowthreads::RowThreadsFor;
using rowthreads::RunWithHelpers;

}  // namespace protect
