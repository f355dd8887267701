#include "imagelib/core/row_threads.h"

#include <gtest/gtest.h>

namespace {

TEST(RowThreads, AJobsPartIsTheProcessorsOverTheJobsThatStillHaveFiles) {
  struct Case {
    int jobs;
    std::size_t files;
    int processors;
    int done;
    int part;
  };
  const Case cases[] = {
      {15, 100, 15, 0, 1},    // every job busy: one thread each
      {4, 100, 15, 0, 3},     // fewer jobs than processors
      {15, 1, 15, 0, 15},     // a batch of one file
      {15, 100, 15, 95, 3},   // the last five files
      {15, 100, 15, 99, 15},  // the last file
      {15, 3, 15, 5, 15},     // more done than counted
      {30, 100, 15, 0, 1},    // more jobs than processors
  };
  for (const Case& c : cases) {
    rowthreads::ThreadBudget budget(c.jobs, c.files, c.processors);
    for (int i = 0; i < c.done; ++i) budget.FileDone();
    EXPECT_EQ(budget.Part(), c.part)
        << c.jobs << " jobs, " << c.files << " files, " << c.done << " done";
  }
}

TEST(RowThreads, AFileOfAJobStartsWithThePartAndMayGrowToTheBudgetsProcessors) {
  rowthreads::ThreadBudget budget(4, 10, 8);
  // 8 MB of rows: worth many threads.
  constexpr int kRows = 2000;
  constexpr std::size_t kRowBytes = 4000;
  {
    const rowthreads::ThreadBudgetScope job(&budget);
    const rowthreads::RowShare share = rowthreads::RowShareFor(kRows, kRowBytes);
    EXPECT_EQ(share.start, 2);
    EXPECT_EQ(share.most, 8);
    EXPECT_EQ(share.Now(), 2);
    for (int i = 0; i < 9; ++i) budget.FileDone();
    EXPECT_EQ(share.Now(), 8);
    // A small file is not worth threads, however many are free.
    EXPECT_EQ(rowthreads::RowShareFor(10, 100).most, 1);
    const rowthreads::RowThreadLimit one(1);
    EXPECT_EQ(rowthreads::RowShareFor(kRows, kRowBytes).most, 1);
  }
  // Outside the job: a fixed count.
  const rowthreads::RowShare alone = rowthreads::RowShareFor(kRows, kRowBytes);
  EXPECT_EQ(alone.start, alone.most);
}

}  // namespace
