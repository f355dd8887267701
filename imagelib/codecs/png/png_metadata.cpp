/*
 * Keeps the PNG options and metadata in the calling thread's state, from where the reader and
 * writer take them. The setters change that state without opening a LibraryCall; the other
 * functions open one to record their errors. Texts live in two separate lists, one queued for
 * writing and one found by reading.
 */
#include "imagelib/codecs/png/png_metadata.h"

#include <new>
#include <string>

#include "imagelib/core/global_string.h"
#include "imagelib/core/library_call.h"

namespace {

// The member pointer picks key or text, so both getters share one bounds check and one error path.
platform::BlockHandle TextBlock(LibraryCall& call, unsigned index, std::string PngText::*field) {
  const auto& texts = call.state().pngTextsRead;
  if (index >= texts.size()) {
    call.Fail(kErrParameter);
    return nullptr;
  }
  platform::BlockHandle block = MakeGlobalString(texts[index].*field);
  if (block == nullptr) call.Fail(kErrNoMemory);
  return block;
}

}  // namespace

double SetPNGScreenGamma(double gamma) {
  LibraryThreadState& state = ThreadState();
  const double previous = state.pngScreenGamma;
  state.pngScreenGamma = gamma;
  return previous;
}

int SetPNGCompressionLevel(int level) {
  LibraryThreadState& state = ThreadState();
  const int previous = state.pngWriteCompressionLevel;
  // For -1 the writer leaves libpng's own level alone; 9 is stored as 9, but 10 as -1.
  state.pngWriteCompressionLevel = level >= 0 && level <= 9 ? level : -1;
  return previous;
}

void SetPNGBackground(std::uint8_t index, std::uint16_t red, std::uint16_t green,
                      std::uint16_t blue, std::uint16_t gray) {
  ThreadState().pngBackground = PngColour16{index, red, green, blue, gray};
}

void ClearPNGTexts() {
  LibraryCall call;
  call.state().pngTextsToWrite.clear();
  call.state().pngTextsRead.clear();
}

int AddPNGText(const char* text, const char* key, int compressed) {
  LibraryCall call;
  // Tested before the key, so an empty text with a null key gives 0 without an error.
  if (text == nullptr || *text == '\0') return 0;
  if (key == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  try {
    // The entry holds key before text, the reverse of the parameters. Both are copied into
    // strings, so the caller's buffers may go after the call.
    call.state().pngTextsToWrite.push_back(PngText{key, text, compressed});
  } catch (const std::bad_alloc&) {
    call.Fail(kErrNoMemory);
    return 0;
  }
  return 1;
}

int GetPNGTextCount() {
  LibraryCall call;
  return static_cast<int>(call.state().pngTextsRead.size());
}

platform::BlockHandle GetPNGText(unsigned index) {
  LibraryCall call;
  return TextBlock(call, index, &PngText::text);
}

platform::BlockHandle GetPNGTextKey(unsigned index) {
  LibraryCall call;
  return TextBlock(call, index, &PngText::key);
}

int GetPNGResolution(std::uint32_t* x, std::uint32_t* y, std::int32_t* unit) {
  LibraryCall call;
  if (x == nullptr || y == nullptr || unit == nullptr) {
    call.Fail(kErrParameter);
    return 0;
  }
  const LibraryThreadState& state = call.state();
  *x = state.pngReadResX;
  *y = state.pngReadResY;
  *unit = state.pngReadResUnit;
  return 1;
}
