// The GIF image-data encoder that needs no string table: it sends literal
// pixel codes, clear codes, and codes for runs of one pixel value that it
// knows the decoder's table holds, so that any LZW decoder reads the stream.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the encoder's data sub-blocks go.
class GifSubBlockSink {
 public:
  virtual ~GifSubBlockSink() = default;
  // One sub-block of 1 to 255 bytes.
  virtual void WriteSubBlock(const std::uint8_t* data, std::size_t length) = 0;
  // True once output has failed; the encoder then stops early.
  [[nodiscard]] virtual bool Failed() const = 0;
};

class GifRunEncoder {
 public:
  enum class Outcome { Complete, Stopped, OutputFailed };

  // `initialWidth` is the minimum code size + 1.
  GifRunEncoder(GifSubBlockSink& sink, int initialWidth);
  GifRunEncoder(const GifRunEncoder&) = delete;
  GifRunEncoder& operator=(const GifRunEncoder&) = delete;

  // Encodes width x height pixels, rows top first, and ends the code stream.
  // The row progress is reported as each row's last pixel is taken; a stop
  // ends the pixels there (Stopped), and the stream is still completed.
  Outcome Encode(const std::uint8_t* pixels, std::size_t width, std::size_t height);

  // Codes needed to send a run of `count` equal pixels right after a clear,
  // when at most `limit` codes may follow a clear.
  static std::uint64_t RunCost(std::uint64_t count, std::uint64_t limit);
  static std::uint64_t IntegerSqrt(std::uint64_t x);

 private:
  void Emit(unsigned code);
  void AppendByte(std::uint8_t byte);
  void FlushBits();
  void ResetAfterClear();
  void EmitCounted(unsigned code);
  void OpenClearAt() { clearAt_ = maxCodesBetweenClears_; }
  void CloseClearAt();
  void SendFromClear(std::uint64_t count);
  void SendClearOrRepeat(std::uint64_t count);
  void SendWithTable(std::uint64_t count);
  void EndRun();

  GifSubBlockSink& sink_;

  std::uint32_t accumulator_ = 0;
  int bitCount_ = 0;
  std::uint8_t block_[255] = {};
  std::size_t blockLength_ = 0;

  const int initialWidth_;
  const unsigned clearCode_;
  const unsigned endCode_;
  const unsigned firstRunCode_;
  const std::uint64_t normalClearAt_;
  const std::uint64_t maxCodesBetweenClears_;

  int codeWidth_ = 0;
  std::uint64_t widenAt_ = 0;
  std::uint64_t clearAt_ = 0;
  std::uint64_t codesSinceClear_ = 0;
  unsigned runPixel_ = 0;
  std::uint64_t runLength_ = 0;
  std::uint64_t tableRunLength_ = 0;
  unsigned tableRunPixel_ = 0;
  bool justCleared_ = true;
};
