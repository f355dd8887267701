// The rows of one KRN file shared among threads: what is written is byte for
// byte what one thread writes, progress and stops come in row order, and a
// damaged file read on several threads gives the error one thread gives.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/row_threads.h"
#include "platform/memory_block.h"
#include "protect/blowfish.h"
#include "protect/krn_format.h"
#include "tests/support/protect_images.h"
#include "tests/support/protect_krn_files.h"
#include "tests/support/protect_krn_plain.h"
#include "tests/support/test_paths.h"

namespace {

using krnfiles::KeyOf;

// One thread is left out because it supplies the expected result in the tests that use this list.
constexpr int kThreadCounts[] = {2, 3, 8};

// A file that cannot be opened gives an empty vector and no error.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KrnRowThreads, ManyThreadsWriteTheBytesOfOne) {
  struct Case {
    const char* name;
    krnfiles::Image image;
  };
  const Case cases[] = {
      // More rows than the ring holds, so records are reused.
      {"photo-like rows", {97, 61, 3, protectimages::GradientNoiseRgb(97, 61), {}}},
      {"indexed rows",
       {40, 33, 1, protectimages::IndexPattern(40, 33, 16), protectimages::RampPalette(16)}},
      {"one row", {50, 1, 3, protectimages::GradientNoiseRgb(50, 1), {}}},
      {"fewer rows than threads", {9, 2, 3, protectimages::GradientNoiseRgb(9, 2), {}}},
  };
  testpaths::ScratchDir dir;
  KrnFileId id;
  // The id is stored in the file, so every write must use the same one or the bytes would differ
  // for that reason alone.
  id.bytes.fill(0x3C);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string one = dir.file("one.krn");
    // The reference is written with a count of 0, which names no number of threads; an explicit 1
    // is therefore tested in the loop like the others.
    ASSERT_EQ(krnfiles::Write(one, KeyOf("pw"), c.image, id, "Korrin", "me", 0), kErrNone);
    const std::vector<std::uint8_t> expected = FileBytes(one);
    // With one or two rows, a count of 3 or 8 leaves threads without a row, which must neither
    // hang nor change the output.
    for (int threads : {1, 2, 3, 8}) {
      SCOPED_TRACE(threads);
      const std::string many = dir.file("many.krn");
      ASSERT_EQ(krnfiles::Write(many, KeyOf("pw"), c.image, id, "Korrin", "me", threads), kErrNone);
      EXPECT_EQ(FileBytes(many), expected);
      const auto back = krnfiles::Read(many, KeyOf("pw"), threads);
      ASSERT_EQ(back.error, kErrNone);
      EXPECT_EQ(back.image.pixels, c.image.pixels);
    }
  }
}

// Writes a photo-like image with `threads`, asking `goOn` after each row.
ImageError WriteAsking(const std::string& path, int threads, const std::function<bool(int)>& goOn,
                       int width = 64, int height = 45) {
  const auto pixels = protectimages::GradientNoiseRgb(width, height);
  KrnWriter writer;
  writer.SetKey(KeyOf("pw"));
  writer.SetThreads(threads);
  if (ImageError e = writer.SetImageInfo(width, height, 3, 0, nullptr); e != kErrNone) return e;
  if (ImageError e = writer.Open(path); e != kErrNone) return e;
  // From here the file is open, so errors no longer return at once: the remaining steps are
  // skipped, but EndRows and Close still run.
  ImageError e = writer.WriteMagicAndId();
  if (e == kErrNone) e = writer.WriteHeader();
  if (e == kErrNone) e = writer.BeginRows();
  // The size of one row in bytes, 64 * 3 = 192 at the default width.
  if (e == kErrNone) e = writer.WriteRows(pixels.data(), static_cast<std::size_t>(width) * 3, goOn);
  static_cast<void>(writer.EndRows());
  const ImageError closed = writer.Close();
  // The first error counts: a cancel is returned even if closing went well, and an error from
  // Close only shows when all before it succeeded.
  return e != kErrNone ? e : closed;
}

TEST(KrnRowThreads, RowsAreReportedInOrderAndAStopLeavesTheRowsOfOneThread) {
  testpaths::ScratchDir dir;
  // The number of live memory blocks is compared at the end, so a stop must also free what the
  // threads still had in work.
  const long blocksBefore = platform::LiveBlockCountForTesting();
  // The first row, one in the middle and the last of 45. A stop at 44 still counts as a cancel,
  // although no row is left to write.
  for (int stopAt : {0, 17, 44}) {
    SCOPED_TRACE(stopAt);
    ASSERT_EQ(WriteAsking(dir.file("one.krn"), 1, [&](int row) { return row != stopAt; }),
              kErrCancelled);
    // A cancelled file is not empty, and the threaded one must match it exactly, whatever rows
    // other threads had already prepared past the stop.
    const auto expected = FileBytes(dir.file("one.krn"));
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(threads);
      std::vector<int> asked;
      const auto caller = std::this_thread::get_id();
      const ImageError e = WriteAsking(dir.file("many.krn"), threads, [&](int row) {
        // The question is asked on the thread that called WriteRows, so a callback may change its
        // own state, such as `asked`, without a lock.
        EXPECT_EQ(std::this_thread::get_id(), caller);
        asked.push_back(row);
        return row != stopAt;
      });
      EXPECT_EQ(e, kErrCancelled);
      // For a stop at 17 this is 0 to 17, 18 entries: the refused row is asked about and none
      // after it.
      std::vector<int> inOrder(static_cast<std::size_t>(stopAt) + 1);
      for (std::size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = static_cast<int>(i);
      EXPECT_EQ(asked, inOrder);
      EXPECT_EQ(FileBytes(dir.file("many.krn")), expected);
    }
  }
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocksBefore);
}

// A batch job's share of the processors grows while its file is written and
// read, as the other jobs run out of files; the file stays that of one thread.
TEST(KrnRowThreads, AShareThatGrowsWhileAFileIsWrittenOrReadChangesNoByte) {
  // 2.5 MB of rows: worth every thread the budget has.
  constexpr int kBigWidth = 1200;
  constexpr int kBigHeight = 700;
  testpaths::ScratchDir dir;
  const auto always = [](int) { return true; };
  ASSERT_EQ(WriteAsking(dir.file("one.krn"), 1, always, kBigWidth, kBigHeight), kErrNone);
  const auto expected = FileBytes(dir.file("one.krn"));
  {
    // The checks show 2 threads at first and 8 after three FileDone calls, which fits 8 threads
    // shared by 4 jobs and in the end held by one.
    rowthreads::ThreadBudget budget(4, 4, 8);
    const rowthreads::ThreadBudgetScope job(&budget);
    ASSERT_EQ(rowthreads::RowThreads(), 2);
    // A count of 0 leaves the number to the budget in scope, so the scope has to be opened before
    // the write.
    const ImageError e = WriteAsking(
        dir.file("grown.krn"), 0,
        [&](int row) {
          // The three other jobs end, one after another.
          if (row == 100 || row == 300 || row == 500) budget.FileDone();
          return true;
        },
        kBigWidth, kBigHeight);
    ASSERT_EQ(e, kErrNone);
    EXPECT_EQ(rowthreads::RowThreads(), 8);
  }
  EXPECT_EQ(FileBytes(dir.file("grown.krn")), expected);

  // A new budget, since the jobs of the first have ended. It is declared before the scope and the
  // thread that refer to it, so it outlives both.
  rowthreads::ThreadBudget budget(4, 4, 8);
  const rowthreads::ThreadBudgetScope job(&budget);
  // The read takes no row callback, so a second thread ends the jobs by time, a pause of at least
  // 2 ms before each. Which row is being read at that moment varies, and the pixels must be right
  // in every case.
  std::thread others([&budget] {
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      budget.FileDone();
    }
  });
  const auto back = krnfiles::Read(dir.file("grown.krn"), KeyOf("pw"), 0);
  // Joined before the assertion: a failed ASSERT returns at once, and destroying a thread that is
  // still joinable ends the whole program.
  others.join();
  ASSERT_EQ(back.error, kErrNone);
  EXPECT_EQ(back.image.pixels, protectimages::GradientNoiseRgb(kBigWidth, kBigHeight));
}

// A file of kRows rows of kWidth pixels under the password "p", in which
// `damage` may change the record of any row before it is appended, cut to
// `keep` bytes when that is not 0.
constexpr int kWidth = 16;
constexpr int kRows = 40;

// One row as it goes into the file. The two lengths are kept apart from the data so that a test
// can make them disagree with it.
struct RowRecord {
  std::vector<std::uint8_t> data;
  std::uint32_t compressed;
  std::uint32_t padded;
};

// Bytes rise by 1 along a row and by 5 from row to row, modulo 256: row 7 starts 35, 36, 37. The
// 40 rows start at 0 to 195, all different, so a row put in the wrong place is noticed.
std::vector<std::uint8_t> RowOf(int row, int bytes = kWidth * 3) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(row * 5 + i);
  return out;
}

// Builds the content in plain form, lets `damage` change each record, and enciphers only then, so
// the damage is what a reader finds after deciphering. `cutInsideRow` counts bytes from the start
// of the record of `cutRow`; a `cutRow` of -1 keeps the whole file.
void WriteDamaged(const std::string& path, const std::function<void(int, RowRecord&)>& damage,
                  std::size_t cutInsideRow = 0, int cutRow = -1) {
  krnplain::Header h;
  h.width = kWidth;
  h.height = kRows;
  auto plain = krnplain::Prefix(h);
  std::size_t cutAt = 0;
  for (int row = 0; row < kRows; ++row) {
    const auto stream = krnplain::Deflate(RowOf(row));
    RowRecord record{stream, static_cast<std::uint32_t>(stream.size()),
                     static_cast<std::uint32_t>(krn::RoundUpToBlock(stream.size()))};
    damage(row, record);
    // Taken before the row is appended, while plain.size() is still the start of its record.
    if (row == cutRow) cutAt = plain.size() + cutInsideRow;
    // The last argument is capped at 256, so a record that claims 1024 padded bytes passes 1024 as
    // its length but 256 here.
    krnplain::AppendRow(plain, record.data, record.compressed, record.padded,
                        std::min<std::size_t>(record.padded, 256));
  }
  BlowfishSchedule schedule;
  ASSERT_EQ(schedule.SetKey(KeyOf("p")), kErrNone);
  krnplain::Transform(plain, schedule, krnplain::Direction::Encipher);
  // Cut after enciphering, because Blowfish works on whole blocks of 8 bytes and a cut 5 bytes
  // into a record would leave it a partial one.
  if (cutRow >= 0) plain.resize(cutAt);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(plain.data()),
            static_cast<std::streamsize>(plain.size()));
}

TEST(KrnRowThreads, DamagedFilesGiveTheErrorOfTheFirstBadRowOnAnyNumberOfThreads) {
  // Makes a damage function that changes one row and leaves the others alone. Both captures are by
  // value because the function is kept in the table after this call has returned.
  auto at = [](int target, std::function<void(RowRecord&)> change) {
    return [target, change](int row, RowRecord& r) {
      if (row == target) change(r);
    };
  };
  // Flips four bits of the middle byte and leaves the lengths right, so the fault lies in the
  // stream alone.
  auto corrupt = [](RowRecord& r) { r.data[r.data.size() / 2] ^= 0x55; };
  // 1024 is a multiple of 8, so the length fits the block size and only its amount is wrong.
  auto oversized = [](RowRecord& r) { r.padded = 1024; };
  // With a padded length of 56 this claims 57 bytes, one more than the record has.
  auto lengthPastRecord = [](RowRecord& r) { r.compressed = r.padded + 1; };
  // A valid stream of 47 bytes where a row needs 48. It unpacks without a fault, so the error has
  // to come from comparing the lengths; both stored lengths are set anew to fit the stream.
  auto shorterRow = [](RowRecord& r) {
    r.data = krnplain::Deflate(RowOf(0, kWidth * 3 - 1));
    r.compressed = static_cast<std::uint32_t>(r.data.size());
    r.padded = static_cast<std::uint32_t>(krn::RoundUpToBlock(r.data.size()));
  };
  auto none = [](int, RowRecord&) {};
  struct Case {
    const char* name;
    std::function<void(int, RowRecord&)> damage;
    int cutRow;  // -1: whole file
    std::size_t cutInside;
    ImageError expected;
  };
  // In the last two cases a thread may meet the cut at row 30 before the corrupt row is unpacked,
  // yet the earlier row must decide the error, as it does when rows are read one by one.
  const Case cases[] = {
      {"good file", none, -1, 0, kErrNone},
      {"corrupt stream in row 7", at(7, corrupt), -1, 0, kErrKrnDecompress},
      {"corrupt last row", at(kRows - 1, corrupt), -1, 0, kErrKrnDecompress},
      {"stream of a shorter row in row 3", at(3, shorterRow), -1, 0, kErrKrnDecompress},
      {"record larger than the work buffer in row 20", at(20, oversized), -1, 0, kErrKrnDecompress},
      {"length past the record in row 33", at(33, lengthPastRecord), -1, 0, kErrKrnDecompress},
      {"cut inside the block of row 25", none, 25, 5, kErrReadFile},
      {"cut inside the stream of row 25", none, 25, 12, kErrReadFile},
      {"cut before row 0", none, 0, 0, kErrReadFile},
      {"corrupt row 9, cut in row 30: the corrupt row counts", at(9, corrupt), 30, 12,
       kErrKrnDecompress},
      {"corrupt row 29, cut in row 30", at(29, corrupt), 30, 12, kErrKrnDecompress},
  };
  testpaths::ScratchDir dir;
  const long blocksBefore = platform::LiveBlockCountForTesting();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDamaged(dir.file("d.krn"), c.damage, c.cutInside, c.cutRow);
    // The read on one thread is checked against the table first and is then the measure for the
    // other counts.
    const auto one = krnfiles::Read(dir.file("d.krn"), KeyOf("p"), 1);
    EXPECT_EQ(one.error, c.expected);
    if (c.expected == kErrNone) {
      for (int row = 0; row < kRows; ++row) {
        const auto want = RowOf(row);
        ASSERT_TRUE(
            std::equal(want.begin(), want.end(), one.image.pixels.begin() + row * kWidth * 3))
            << row;
      }
    }
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(threads);
      const auto many = krnfiles::Read(dir.file("d.krn"), KeyOf("p"), threads);
      EXPECT_EQ(many.error, one.error);
      // Pixels are compared only after a good read; what a failed one leaves in the image is not
      // laid down here.
      if (one.error == kErrNone) {
        EXPECT_EQ(many.image.pixels, one.image.pixels);
      }
    }
  }
  // Ten of the eleven files fail to read, so this also covers the memory held by threads at the
  // moment of an error.
  EXPECT_EQ(platform::LiveBlockCountForTesting(), blocksBefore);
}

}  // namespace
