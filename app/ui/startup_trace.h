// A marker for measuring start-up: with KORRIN_STARTUP_TRACE set in the
// environment, the first paint of the main window writes one line to standard
// error ("korrin: first paint"), which a benchmark script times.
#pragma once

// Call from paint handlers; only the first call of the process writes.
void NoteFirstPaint();
