// KRN write and read speed on a photo-like 4000 x 3000 image on 1, 4 and all
// threads, beside the same rows only deflated or only inflated at zlib's
// default level on one thread (the part of the work that is zlib's, and the
// floor of a write or read on one core), the same rows through libdeflate
// where it was found at build time, and the speed of the cipher and its key
// setup.
//
//   protect_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>
#ifdef KORRIN_BENCH_LIBDEFLATE
#include <libdeflate.h>
#endif

#include "imagelib/core/row_threads.h"
#include "protect/blowfish.h"
#include "protect/krn_reader.h"
#include "protect/krn_writer.h"
#include "tests/support/protect_images.h"
#include "tests/support/protect_krn_files.h"

namespace {

// Measures writing and reading a KRN file of one 4000 x 3000 image, the bare compression work on
// the same rows, and the Blowfish cipher by itself. The image, key, scratch path and compressed
// rows are function-local statics, built on first use and shared by the cases that need them.
// Image cases count uncompressed bytes, whatever the stored size, so their rates compare directly;
// cipher cases count the bytes of their buffer. The scratch file is deleted by main after the last
// benchmark.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// Starting from a size_t makes both products size_t: 12000 bytes a row and 36000000 bytes an
// image.
constexpr std::size_t kRowBytes = std::size_t{kWidth} * 3;
constexpr std::size_t kImageBytes = kRowBytes * kHeight;

const krnfiles::Image& Photo() {
  static const krnfiles::Image image{
      kWidth, kHeight, 3, protectimages::GradientNoiseRgb(kWidth, kHeight), {}};
  return image;
}

// The process id keeps runs at the same time apart, while all benchmarks within one run share the
// file.
const std::string& ScratchPath() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("korrin-bench-" + std::to_string(getpid()) + ".krn"))
                                      .string();
  return path;
}

const PasswordKey& Key() {
  static const PasswordKey key = krnfiles::KeyOf("benchmark password");
  return key;
}

// The rows as KRN stores them: one finished stream each.
const std::vector<std::vector<std::uint8_t>>& DeflatedRows() {
  static const auto rows = [] {
    std::vector<std::vector<std::uint8_t>> out;
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    // Twice the row size leaves room even for a row that does not shrink, so a single Z_FINISH
    // call can complete each stream.
    std::vector<std::uint8_t> buffer(2 * kRowBytes);
    for (int y = 0; y < kHeight; ++y) {
      z.next_in = const_cast<Bytef*>(Photo().pixels.data() + y * kRowBytes);
      z.avail_in = kRowBytes;
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, Z_FINISH);
      // avail_out is the space left over, so the difference is the length of the stream: with
      // 15000 of 24000 bytes left, 9000 are kept.
      out.emplace_back(buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
      // Starts an independent stream for the next row while keeping the allocated state and level,
      // which is much cheaper than ending and initialising again.
      deflateReset(&z);
    }
    deflateEnd(&z);
    return out;
  }();
  return rows;
}

// The thread counts of the write and read benchmarks: 1, 4 and every processor.
void ThreadCounts(benchmark::internal::Benchmark* b) {
  b->ArgName("threads");
  // Runs at registration, so the processor count is taken once. If it is 1 or 4, that case is
  // registered twice.
  for (int threads : {1, 4, rowthreads::RowThreads()}) b->Arg(threads);
}

void BM_KrnWrite(benchmark::State& state) {
  const auto& image = Photo();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (krnfiles::Write(ScratchPath(), Key(), image, {}, "Korrin", "", threads) != kErrNone) {
      state.SkipWithError("write");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImageBytes));
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(ScratchPath())) / 1e6;
}
BENCHMARK(BM_KrnWrite)->Apply(ThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeflateRowsOnly(benchmark::State& state) {
  const auto& image = Photo();
  std::vector<std::uint8_t> buffer(2 * kRowBytes);
  z_stream z{};
  // Set up once outside the loop, so the timing covers compression and the reset per row but not
  // the allocation of zlib's state.
  deflateInit(&z, Z_DEFAULT_COMPRESSION);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      z.next_in = const_cast<Bytef*>(image.pixels.data() + y * kRowBytes);
      z.avail_in = kRowBytes;
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      // Z_STREAM_END is the only result that shows the whole row was consumed and the stream
      // finished in this one call. Each row then overwrites the buffer of the one before, since
      // only the work is of interest.
      if (deflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("deflate");
      deflateReset(&z);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  deflateEnd(&z);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImageBytes));
}
BENCHMARK(BM_DeflateRowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KrnRead(benchmark::State& state) {
  // Writes its own input before the timed loop, so this benchmark also works when a filter selects
  // it alone.
  if (krnfiles::Write(ScratchPath(), Key(), Photo()) != kErrNone) state.SkipWithError("write");
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto back = krnfiles::Read(ScratchPath(), Key(), threads);
    if (back.error != kErrNone) state.SkipWithError("read");
    benchmark::DoNotOptimize(back.image.pixels.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImageBytes));
}
BENCHMARK(BM_KrnRead)->Apply(ThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InflateRowsOnly(benchmark::State& state) {
  // The first call compresses all 3000 rows; taking the reference here keeps that out of the timed
  // loop.
  const auto& rows = DeflatedRows();
  std::vector<std::uint8_t> pixels(kImageBytes);
  z_stream z{};
  inflateInit(&z);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      z.next_in = const_cast<Bytef*>(rows[y].data());
      z.avail_in = static_cast<uInt>(rows[y].size());
      z.next_out = pixels.data() + y * kRowBytes;
      // Room for exactly one row, so Z_STREAM_END also shows that the stream did not hold more
      // than a row.
      z.avail_out = kRowBytes;
      if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate");
      inflateReset(&z);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  inflateEnd(&z);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImageBytes));
}
BENCHMARK(BM_InflateRowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KORRIN_BENCH_LIBDEFLATE
// The same rows through libdeflate: zlib streams at zlib's default level 6,
// one compressor or decompressor for all rows, and the stored size beside
// zlib's.
void BM_LibdeflateRowsOnly(benchmark::State& state) {
  const auto& image = Photo();
  std::vector<std::uint8_t> buffer(2 * kRowBytes);
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
  std::size_t total = 0;
  for (auto _ : state) {
    // Reset in each iteration, so that after the loop it holds the size of one pass over the image
    // and not the sum of all passes.
    total = 0;
    for (int y = 0; y < kHeight; ++y) {
      const std::size_t n = libdeflate_zlib_compress(
          compressor, image.pixels.data() + y * kRowBytes, kRowBytes, buffer.data(), buffer.size());
      // libdeflate returns 0 when the output does not fit the buffer.
      if (n == 0) state.SkipWithError("compress");
      total += n;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  libdeflate_free_compressor(compressor);
  std::size_t zlibTotal = 0;
  // Comes after the timed loop because the first call of DeflatedRows does a full zlib pass.
  for (const auto& row : DeflatedRows()) zlibTotal += row.size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImageBytes));
  state.counters["MB"] = static_cast<double>(total) / 1e6;
  state.counters["zlib_MB"] = static_cast<double>(zlibTotal) / 1e6;
}
BENCHMARK(BM_LibdeflateRowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibdeflateInflateRowsOnly(benchmark::State& state) {
  const auto& rows = DeflatedRows();
  std::vector<std::uint8_t> pixels(kImageBytes);
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      // With a null pointer for the actual size, libdeflate accepts only a stream that expands to
      // exactly kRowBytes; a shorter row is an error as well.
      if (libdeflate_zlib_decompress(decompressor, rows[y].data(), rows[y].size(),
                                     pixels.data() + y * kRowBytes, kRowBytes,
                                     nullptr) != LIBDEFLATE_SUCCESS) {
        state.SkipWithError("decompress");
      }
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  libdeflate_free_decompressor(decompressor);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImageBytes));
}
BENCHMARK(BM_LibdeflateInflateRowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_BlowfishEncrypt(benchmark::State& state) {
  BlowfishSchedule schedule;
  // The key is scheduled once before the loop, so only the cipher is timed; BM_BlowfishKeySetup
  // measures the scheduling.
  if (schedule.SetKey(Key()) != kErrNone) state.SkipWithError("schedule");
  // 1 MiB is a whole number of Blowfish's 8-byte blocks, 131072 of them. It is worked on in place,
  // so each iteration starts from the previous result.
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20, 0x5A);
  for (auto _ : state) {
    benchmark::DoNotOptimize(schedule.EncryptBuffer(buffer.data(), buffer.size()));
    // Makes the compiler treat the buffer's contents as observed, so the writes of an iteration
    // cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_BlowfishEncrypt);

void BM_BlowfishDecrypt(benchmark::State& state) {
  BlowfishSchedule schedule;
  if (schedule.SetKey(Key()) != kErrNone) state.SkipWithError("schedule");
  // This filler was never enciphered, so the output means nothing; the benchmark needs only the
  // work.
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20, 0x5A);
  for (auto _ : state) {
    benchmark::DoNotOptimize(schedule.DecryptBuffer(buffer.data(), buffer.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_BlowfishDecrypt);

void BM_BlowfishKeySetup(benchmark::State& state) {
  BlowfishSchedule schedule;
  for (auto _ : state) {
    if (schedule.SetKey(Key()) != kErrNone) state.SkipWithError("schedule");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlowfishKeySetup)->Unit(benchmark::kMicrosecond);

// What a compressed row of this image costs to encipher when the key is
// scheduled for every buffer, against the kept schedule.
void BM_EncipherRowSchedulingPerBuffer(benchmark::State& state) {
  // A copy of the middle row, because DeflatedRows hands out a shared constant and this row is
  // padded and enciphered in place.
  std::vector<std::uint8_t> row(DeflatedRows()[kHeight / 2]);
  // Rounds up to whole 8-byte cipher blocks, with zero bytes as padding: 9001 gives 1126 blocks,
  // or 9008 bytes, and 9008 stays as it is.
  row.resize((row.size() + 7) / 8 * 8);
  for (auto _ : state) {
    if (BlowfishEncryptBuffer(row.data(), row.size(), Key()) != 1) state.SkipWithError("cipher");
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * row.size()));
}
BENCHMARK(BM_EncipherRowSchedulingPerBuffer)->Unit(benchmark::kMicrosecond);

void BM_EncipherRowKeptSchedule(benchmark::State& state) {
  std::vector<std::uint8_t> row(DeflatedRows()[kHeight / 2]);
  row.resize((row.size() + 7) / 8 * 8);
  BlowfishSchedule schedule;
  // Done once here, whereas BM_EncipherRowSchedulingPerBuffer hands over the key with every
  // buffer. The row is prepared in the same way in both, so the difference in time is the
  // scheduling.
  if (schedule.SetKey(Key()) != kErrNone) state.SkipWithError("schedule");
  for (auto _ : state) {
    benchmark::DoNotOptimize(schedule.EncryptBuffer(row.data(), row.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * row.size()));
}
BENCHMARK(BM_EncipherRowKeptSchedule)->Unit(benchmark::kMicrosecond);

}  // namespace

// Spells out the steps of BENCHMARK_MAIN so that the scratch file can be deleted after the last
// benchmark. If the selected benchmarks never wrote it, remove just fails and the result is
// ignored.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(ScratchPath().c_str());
  return 0;
}
