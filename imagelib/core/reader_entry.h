// The frame of a reader's entry: the library call, the size outputs set to 0,
// the arguments checked and the file opened; then the decoding runs and the
// entry records how it ended. The steps of a decoding return an ImageError and
// leave the recording to the entry, so a reader states each failure once.
#pragma once

#include "imagelib/core/codec_file.h"
#include "imagelib/core/image_error.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/library_state.h"

// What a decoding hands back: the image and the size it is reported with.
struct DecodedImage {
  ImageHandle image = nullptr;
  int width = 0;
  int height = 0;
};

// How a reader's entry takes its arguments, where readers differ.
struct ReaderEntryRules {
  // An empty file name is a missing argument (kErrParameter), not a file
  // that does not open (kErrOpenFile).
  bool emptyNameMissing = false;
  // The size outputs are set to 0 first; else they are written only when a
  // handle comes back.
  bool zeroSizes = true;
};

class ReaderEntry {
 public:
  // A missing name, width or height fails the call with kErrParameter.
  ReaderEntry(const char* fileName, int* width, int* height, ReaderEntryRules rules = {})
      : fileName_(fileName), width_(width), height_(height) {
    if (rules.zeroSizes && width_ != nullptr) *width_ = 0;
    if (rules.zeroSizes && height_ != nullptr) *height_ = 0;
    if (fileName_ == nullptr || width_ == nullptr || height_ == nullptr ||
        (rules.emptyNameMissing && *fileName_ == '\0')) {
      call_.Fail(kErrParameter);
    }
  }
  ReaderEntry(const ReaderEntry&) = delete;
  ReaderEntry& operator=(const ReaderEntry&) = delete;

  // False when an argument is missing; the call has failed then.
  explicit operator bool() const { return call_.ok(); }
  [[nodiscard]] LibraryCall& call() { return call_; }

  // Opens the file for reading; false, with kErrOpenFile recorded, when it
  // does not open.
  [[nodiscard]] bool Open(CodecFile& file) {
    if (file.Open(fileName_, "rb")) return true;
    call_.Fail(kErrOpenFile);
    return false;
  }

  // Records how the decoding ended: the image and its size handed back when
  // `error` is none, nothing otherwise.
  [[nodiscard]] ImageHandle Finish(ImageError error, const DecodedImage& decoded) {
    if (error != kErrNone) {
      call_.Fail(error);
      return nullptr;
    }
    *width_ = decoded.width;
    *height_ = decoded.height;
    return decoded.image;
  }

 private:
  LibraryCall call_;
  const char* fileName_;
  int* width_;
  int* height_;
};

// The whole entry of a reader of a CodecFile: `decode(call, file, decoded)`
// runs on the open file and returns an ImageError.
template <typename Decode>
[[nodiscard]] ImageHandle ReadImageFile(const char* fileName, int* width, int* height,
                                        Decode&& decode, ReaderEntryRules rules = {}) {
  ReaderEntry entry(fileName, width, height, rules);
  CodecFile file;
  if (!entry || !entry.Open(file)) return nullptr;
  DecodedImage decoded;
  const ImageError error = decode(entry.call(), file, decoded);
  return entry.Finish(error, decoded);
}
