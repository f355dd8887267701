// A marker for measuring start-up: with KORRIN_STARTUP_TRACE set in the
// environment, the first paint of the main window writes one line to standard
// error ("korrin: first paint"), which a benchmark script times.
#pragma once

// Call from paint handlers; only the first call of the process writes.
void NoteFirstPaint();

// The same for the first paint of an image in the view ("korrin: first image
// paint"), so that opening a file can be timed to the moment it shows.
void NoteFirstImagePaint();

// With KORRIN_STARTUP_TRACE set, writes "korrin: <step>" at every call, so the
// steps of opening a file can be timed apart.
void NoteTraceStep(const char* step);
