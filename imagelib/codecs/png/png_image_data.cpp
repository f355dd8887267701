#include "imagelib/codecs/png/png_image_data.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "imagelib/core/row_threads.h"

namespace {

// Filtered bytes per run: large enough that priming each run with the 32 KiB
// before it costs a hair of the file's size, small enough that every thread
// has many runs to take.
constexpr std::size_t kRunBytes = std::size_t{256} * 1024;
// deflate's window: what a run may refer back to.
constexpr std::size_t kWindowBytes = std::size_t{32} * 1024;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;
constexpr std::size_t kHeaderBytes = 2;
constexpr std::size_t kTrailerBytes = 4;  // the Adler-32 of the filtered rows
// A sync flush ends a run with an empty stored block (up to 5 bytes and the
// bits that complete the last byte).
constexpr std::size_t kFlushBytes = 16;

// The filter types of PNG, by the number each row's filter byte holds.
enum class Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// What a filtered row likely costs to deflate: the sum of its bytes taken as
// signed distances from zero.
inline unsigned Cost(std::uint8_t v) { return v < 128 ? v : 256u - v; }

inline int Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

template <Filter F>
inline int Predict(int a, int b, int c) {
  if constexpr (F == Filter::kSub) return a;
  if constexpr (F == Filter::kUp) return b;
  if constexpr (F == Filter::kAverage) return (a + b) >> 1;
  if constexpr (F == Filter::kPaeth) return Paeth(a, b, c);
  return 0;
}

// Writes `row` filtered by F to `out` and returns its cost, or a cost of at
// least `limit` once it cannot come in under it. The cost is checked after
// each block of bytes, so that the block's loop has no exit of its own.
template <Filter F>
std::size_t ApplyFilter(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above,
                        std::size_t bytes, std::size_t bpp, std::uint8_t* __restrict out,
                        std::size_t limit) {
  constexpr std::size_t kBlock = 128;
  std::size_t cost = 0;
  const std::size_t lead = std::min(bpp, bytes);
  for (std::size_t i = 0; i < lead; ++i) {
    out[i] = static_cast<std::uint8_t>(row[i] - Predict<F>(0, above[i], 0));
    cost += Cost(out[i]);
  }
  for (std::size_t start = lead; start < bytes && cost < limit; start += kBlock) {
    const std::size_t end = std::min(bytes, start + kBlock);
    unsigned blockCost = 0;
    for (std::size_t i = start; i < end; ++i) {
      const auto v =
          static_cast<std::uint8_t>(row[i] - Predict<F>(row[i - bpp], above[i], above[i - bpp]));
      out[i] = v;
      blockCost += Cost(v);
    }
    cost += blockCost;
  }
  return cost;
}

// One thread's working memory: its deflate stream, the filtered rows of a
// run with the rows before it that prime it, and two rows for choosing a
// filter.
class RunEncoder {
 public:
  RunEncoder(const PngRows& rows, int rowsPerRun, int primeRows)
      : rows_(rows), primeRows_(primeRows), stride_(rows.rowBytes + 1) {
    const std::size_t filtered = static_cast<std::size_t>(rowsPerRun + primeRows) * stride_;
    filtered_.reset(new (std::nothrow) std::uint8_t[filtered]);
    spare_.reset(new (std::nothrow) std::uint8_t[2 * stride_ + rows.rowBytes]);
    if (!filtered_ || !spare_) return;
    std::memset(spare_.get() + 2 * stride_, 0, rows.rowBytes);
    const int strategy = rows.adaptive ? Z_FILTERED : Z_DEFAULT_STRATEGY;
    ready_ =
        deflateInit2(&stream_, rows.level, Z_DEFLATED, -kWindowBits, kMemLevel, strategy) == Z_OK;
  }
  RunEncoder(const RunEncoder&) = delete;
  RunEncoder& operator=(const RunEncoder&) = delete;
  ~RunEncoder() {
    if (ready_) deflateEnd(&stream_);
  }

  [[nodiscard]] bool Ready() const { return ready_; }

  // Deflates rows [first, end) into `out` (room for `room` bytes), after the
  // stream's header for the first run, with a sync flush or, for the last
  // run, the end of the stream. Sets the bytes written and the Adler-32 of
  // the filtered rows.
  ImageError Encode(int first, int end, std::uint8_t* out, std::size_t room, std::size_t& written,
                    std::uint32_t& adler) {
    const int from = std::max(0, first - primeRows_);
    for (int y = from; y < end; ++y) {
      FilterRow(y, filtered_.get() + static_cast<std::size_t>(y - from) * stride_);
    }
    const std::size_t primed = static_cast<std::size_t>(first - from) * stride_;
    const std::size_t bytes = static_cast<std::size_t>(end - first) * stride_;
    std::uint8_t* const data = filtered_.get() + primed;
    if (deflateReset(&stream_) != Z_OK) return kErrPngCreate;
    if (primed > 0) {
      const std::size_t window = std::min(primed, kWindowBytes);
      if (deflateSetDictionary(&stream_, data - window, static_cast<uInt>(window)) != Z_OK) {
        return kErrPngCreate;
      }
    }
    std::size_t header = 0;
    if (first == 0) {
      WriteHeader(out);
      header = kHeaderBytes;
    }
    const bool last = end == rows_.height;
    stream_.next_in = data;
    stream_.avail_in = static_cast<uInt>(bytes);
    stream_.next_out = out + header;
    stream_.avail_out = static_cast<uInt>(room - header);
    const int result = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool complete = last ? result == Z_STREAM_END
                               : result == Z_OK && stream_.avail_in == 0 && stream_.avail_out > 0;
    if (!complete) return kErrPngCreate;
    written = room - stream_.avail_out;
    adler =
        static_cast<std::uint32_t>(adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(bytes)));
    return kErrNone;
  }

 private:
  // The zlib header: a 32 KiB window and the level class zlib itself names.
  void WriteHeader(std::uint8_t* out) const {
    const int level = rows_.level < 0 ? 6 : rows_.level;
    const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned method = Z_DEFLATED | ((kWindowBits - 8) << 4);
    unsigned flags = levelClass << 6;
    flags += 31 - (method * 256 + flags) % 31;
    out[0] = static_cast<std::uint8_t>(method);
    out[1] = static_cast<std::uint8_t>(flags);
  }

  // Row y with its filter byte: the filter of least cost, the first in
  // filter order on a tie; no filter unless adaptive.
  void FilterRow(int y, std::uint8_t* out) {
    const std::size_t bytes = rows_.rowBytes;
    const std::uint8_t* row = rows_.pixels + static_cast<std::size_t>(y) * bytes;
    if (!rows_.adaptive) {
      out[0] = static_cast<std::uint8_t>(Filter::kNone);
      std::memcpy(out + 1, row, bytes);
      return;
    }
    const std::uint8_t* above =
        y > 0 ? row - bytes : spare_.get() + 2 * stride_;  // a row of zeros above the first
    const auto bpp = static_cast<std::size_t>(rows_.bytesPerPixel);
    std::uint8_t* best = spare_.get();
    std::uint8_t* trial = spare_.get() + stride_;
    Filter chosen = Filter::kNone;
    std::size_t least = 0;
    for (std::size_t i = 0; i < bytes; ++i) least += Cost(row[i]);
    auto consider = [&](Filter filter, std::size_t cost) {
      if (cost >= least) return;
      least = cost;
      chosen = filter;
      std::swap(best, trial);
    };
    // One pixel to a row leaves nothing to the left, one row nothing above:
    // such images take only the filter that looks where there is something.
    const bool oneColumn = bytes <= bpp;
    const bool oneRow = rows_.height == 1;
    if (!oneColumn)
      consider(Filter::kSub, ApplyFilter<Filter::kSub>(row, above, bytes, bpp, trial, least));
    if (!oneRow)
      consider(Filter::kUp, ApplyFilter<Filter::kUp>(row, above, bytes, bpp, trial, least));
    if (oneColumn || oneRow) return Finish(chosen, row, best, out);
    consider(Filter::kAverage, ApplyFilter<Filter::kAverage>(row, above, bytes, bpp, trial, least));
    consider(Filter::kPaeth, ApplyFilter<Filter::kPaeth>(row, above, bytes, bpp, trial, least));
    Finish(chosen, row, best, out);
  }

  void Finish(Filter chosen, const std::uint8_t* row, const std::uint8_t* best,
              std::uint8_t* out) const {
    out[0] = static_cast<std::uint8_t>(chosen);
    std::memcpy(out + 1, chosen == Filter::kNone ? row : best, rows_.rowBytes);
  }

  const PngRows& rows_;
  const int primeRows_;
  const std::size_t stride_;
  std::unique_ptr<std::uint8_t[]> filtered_;
  std::unique_ptr<std::uint8_t[]> spare_;
  z_stream stream_{};
  bool ready_ = false;
};

int RowsPerRun(const PngRows& rows) {
  const std::size_t perRun = kRunBytes / (rows.rowBytes + 1);
  return static_cast<int>(
      std::clamp<std::size_t>(perRun, 1, static_cast<std::size_t>(rows.height)));
}

}  // namespace

rowthreads::RowShare PngDataThreads(const PngRows& rows) {
  return rowthreads::RowShareFor(rows.height, rows.rowBytes + 1);
}

ImageError DeflatePngRows(const PngRows& rows, rowthreads::RowShare threads,
                          const PngDataSink& sink) {
  if (rows.pixels == nullptr || rows.height < 1 || rows.rowBytes < 1) return kErrParameter;
  const std::size_t stride = rows.rowBytes + 1;
  const int rowsPerRun = RowsPerRun(rows);
  const int primeRows = static_cast<int>(std::min<std::size_t>(
      (kWindowBytes + stride - 1) / stride, static_cast<std::size_t>(rows.height)));
  const int runs = (rows.height - 1) / rowsPerRun + 1;
  threads = {std::clamp(threads.start, 1, runs), std::clamp(threads.most, 1, runs)};

  // Runs are deflated into a ring of buffers, each handed to the sink in
  // order.
  const std::size_t runBytes = static_cast<std::size_t>(rowsPerRun) * stride;
  const std::size_t bufferBytes =
      compressBound(static_cast<uLong>(runBytes)) + kFlushBytes + kHeaderBytes + kTrailerBytes;
  const rowthreads::RowRing buffers(threads, bufferBytes, runs);
  if (!buffers.Ready()) return kErrNoMemory;

  struct Run {
    std::size_t size = 0;
    std::uint32_t adler = 0;
    ImageError code = kErrNone;
  };
  auto firstRow = [&](int run) { return run * rowsPerRun; };
  auto endRow = [&](int run) { return std::min(rows.height, firstRow(run) + rowsPerRun); };
  RunEncoder lead(rows, rowsPerRun, primeRows);
  if (!lead.Ready()) return kErrNoMemory;
  ImageError code = kErrNone;
  std::uint32_t adler = 1;
  rowthreads::EncodeInOrder<RunEncoder, Run>(
      runs, threads, buffers.Count(),
      [&] {
        std::unique_ptr<RunEncoder> encoder(new (std::nothrow)
                                                RunEncoder(rows, rowsPerRun, primeRows));
        if (encoder && !encoder->Ready()) encoder.reset();
        return encoder;
      },
      lead,
      [&](RunEncoder& encoder, int run) {
        Run result;
        result.code = encoder.Encode(firstRow(run), endRow(run), buffers.Buffer(run),
                                     bufferBytes - kTrailerBytes, result.size, result.adler);
        return result;
      },
      [&](int run, Run& result) {
        code = result.code;
        if (code != kErrNone) return false;
        const auto length =
            static_cast<z_off_t>(static_cast<std::size_t>(endRow(run) - firstRow(run)) * stride);
        adler = run == 0 ? result.adler
                         : static_cast<std::uint32_t>(adler32_combine(adler, result.adler, length));
        std::uint8_t* data = buffers.Buffer(run);
        if (endRow(run) == rows.height) {
          for (int shift = 24; shift >= 0; shift -= 8) {
            data[result.size++] = static_cast<std::uint8_t>(adler >> shift);
          }
        }
        code = sink(data, result.size, endRow(run));
        return code == kErrNone;
      });
  return code;
}
