// The File menu's two batch conversions: the setup dialog, the folder it
// remembers, and the conversion behind the busy dialog.
#pragma once

class ShellServices;

// "Batch Convert to Krn...". `batchRunning` is set while the conversion runs.
void RunBatchToKrnCommand(ShellServices& services, bool& batchRunning);
// "Batch Convert from Krn...".
void RunBatchFromKrnCommand(ShellServices& services, bool& batchRunning);
