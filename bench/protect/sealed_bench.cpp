// What a password guess costs an attacker who has the file, KRN beside
// sealed (the ratio is the point: guesses per second on one core), and the
// sealed format's own speed on one large file on one thread and on all.
//
//   protect_sealed_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imagelib/core/row_threads.h"
#include "protect/blowfish.h"
#include "protect/password_key.h"
#include "protect/sealed/sealed_stream.h"

namespace {

// One guess of a KRN password as an attacker makes it: the key of the text,
// its Blowfish schedule, and the first enciphered block of the header, whose
// 16-bit size field tells a right key from most wrong ones.
void BM_GuessKrn(benchmark::State& state) {
  std::array<std::uint8_t, 8> block{};
  std::uint64_t n = 0;
  for (auto _ : state) {
    const std::string guess = "guess" + std::to_string(n++);
    PasswordKey key;
    key.SetFromText(guess);
    BlowfishSchedule schedule;
    if (schedule.SetKey(key) != kErrNone) state.SkipWithError("schedule");
    std::array<std::uint8_t, 8> copy = block;
    benchmark::DoNotOptimize(schedule.DecryptBuffer(copy.data(), copy.size()));
    benchmark::DoNotOptimize(copy[0] == 80 && copy[1] == 0);
  }
  state.counters["guesses/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GuessKrn)->UseRealTime();

// One guess of a sealed file's password: the derivation at the default cost
// and the header's key check.
void BM_GuessSealed(benchmark::State& state) {
  sealed::MasterKey right;
  if (sealed::MasterKey::DeriveNew("right", sealed::kDefaultCost, right) != sealed::Status::Ok) {
    state.SkipWithError("derive");
  }
  class Collect final : public sealed::Sink {
   public:
    sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
      bytes.insert(bytes.end(), data, data + size);
      return sealed::Status::Ok;
    }
    std::vector<std::uint8_t> bytes;
  } file;
  const sealed::MemorySource nothing(nullptr, 0);
  if (sealed::Seal(right, {"a.jpg", "image/jpeg", ""}, nothing, file) != sealed::Status::Ok) {
    state.SkipWithError("seal");
  }
  sealed::Header header;
  if (sealed::DecodeHeader(file.bytes.data(), file.bytes.size(), header) != sealed::Status::Ok) {
    state.SkipWithError("header");
  }
  std::uint64_t n = 0;
  for (auto _ : state) {
    sealed::MasterKey key;
    if (sealed::MasterKey::Derive("guess" + std::to_string(n++), header.salt, header.cost, key) !=
        sealed::Status::Ok) {
      state.SkipWithError("derive");
    }
    benchmark::DoNotOptimize(sealed::CheckKey(header, key));
  }
  state.counters["guesses/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GuessSealed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

constexpr std::size_t kLargeBytes = std::size_t{512} << 20;

const std::vector<std::uint8_t>& Large() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> out(kLargeBytes);
    std::uint32_t x = 1;
    for (auto& b : out) {
      x = x * 1664525u + 1013904223u;
      b = static_cast<std::uint8_t>(x >> 24);
    }
    return out;
  }();
  return bytes;
}

const sealed::MasterKey& BenchKey() {
  static const sealed::MasterKey key = [] {
    sealed::MasterKey k;
    (void)sealed::MasterKey::DeriveNew("bench", sealed::kMinCost, k);
    return k;
  }();
  return key;
}

// Counts what it is given, as a sink that is never slower than the cipher.
class Discard final : public sealed::OpenedSink {
 public:
  sealed::Status Begin(const sealed::Metadata&, std::uint64_t) override {
    return sealed::Status::Ok;
  }
  sealed::Status Write(const std::uint8_t*, std::size_t size) override {
    bytes += size;
    return sealed::Status::Ok;
  }
  std::uint64_t bytes = 0;
};

class Keep final : public sealed::Sink {
 public:
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    bytes.insert(bytes.end(), data, data + size);
    return sealed::Status::Ok;
  }
  std::vector<std::uint8_t> bytes;
};

int Threads(const benchmark::State& state) {
  return state.range(0) == 0 ? rowthreads::RowThreads() : static_cast<int>(state.range(0));
}

// Sealing 512 MiB held in memory on 1 thread and on every processor (0).
void BM_SealLargeFile(benchmark::State& state) {
  const sealed::MemorySource source(Large().data(), Large().size());
  sealed::Options options;
  options.threads = Threads(state);
  for (auto _ : state) {
    class Counting final : public sealed::Sink {
     public:
      sealed::Status Write(const std::uint8_t*, std::size_t) override { return sealed::Status::Ok; }
    } sink;
    if (sealed::Seal(BenchKey(), {"large.bin", "application/octet-stream", ""}, source, sink,
                     options) != sealed::Status::Ok) {
      state.SkipWithError("seal");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeBytes));
  state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_SealLargeFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenLargeFile(benchmark::State& state) {
  static const std::vector<std::uint8_t> file = [] {
    Keep out;
    const sealed::MemorySource source(Large().data(), Large().size());
    (void)sealed::Seal(BenchKey(), {"large.bin", "application/octet-stream", ""}, source, out);
    return out.bytes;
  }();
  const sealed::MemorySource source(file.data(), file.size());
  sealed::Header header;
  if (sealed::ReadHeader(source, header) != sealed::Status::Ok) state.SkipWithError("header");
  sealed::Options options;
  options.threads = Threads(state);
  for (auto _ : state) {
    Discard out;
    if (sealed::Open(header, BenchKey(), source, out, options) != sealed::Status::Ok ||
        out.bytes != kLargeBytes) {
      state.SkipWithError("open");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeBytes));
  state.counters["threads"] = Threads(state);
}
BENCHMARK(BM_OpenLargeFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
