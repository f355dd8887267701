// The comments and density that travel with JPEG files: the comments queued
// for the next write, and what the last read on this thread found.
#pragma once

#include "platform/memory_block.h"

// Queues a copy of `text` for every following WriteJPEG until
// ClearJPEGComments. Returns 1; a null text queues nothing, returns 0 with
// kErrParameter.
int AddJPEGComment(const char* text);

// Empties the queue of comments to write; the comments of the last read stay.
void ClearJPEGComments();

// Number of comment markers the last ReadJPEG found.
[[nodiscard]] int GetJPEGCommentCount();

// Comment `index` of the last read as a text block that the caller frees.
// Errors: kErrParameter index beyond the list (no block), kErrNoMemory.
[[nodiscard]] platform::BlockHandle GetJPEGComment(unsigned index);

// The JFIF density of the last read (libjpeg's 1, 1, 0 for a file without a
// JFIF marker). Unit: 0 aspect ratio only, 1 per inch, 2 per centimetre.
// Returns 1, or 0 with kErrParameter when a pointer is missing.
int GetJPEGDensity(int* x, int* y, int* unit);
