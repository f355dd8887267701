// The File menu's two batch conversions: the setup dialog, the folder it
// remembers, and the conversion behind the busy dialog.
#pragma once

class ShellServices;

// "Batch Convert to Krn...". `batchRunning` is set while the conversion runs.
void RunBatchToKrnCommand(ShellServices& services, bool& batchRunning);
// "Batch Convert from Krn...".
void RunBatchFromKrnCommand(ShellServices& services, bool& batchRunning);

// Files the viewer's batches convert at once: one per processor, at most
// kMaxBatchJobs, so that a batch of large pictures holds no more than that
// many in memory. Questions, progress and results stay in source order on
// the interface thread whatever the count.
inline constexpr int kMaxBatchJobs = 4;
[[nodiscard]] int BatchJobCount();
// Sets the count for tests; 0 returns to the processors' count.
void SetBatchJobCountForTesting(int jobs);
