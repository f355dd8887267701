// How a batch shows at the terminal: the progress bar, one message per file
// that failed, optionally one JSON object per file on standard output, and
// the counts at the end.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/core/batch/batch_ui.h"
#include "cli/terminal_prompts.h"
#include "protect/password_key.h"

namespace cli {

struct BatchCounts {
  int converted = 0;
  int skipped = 0;
  int failed = 0;
  int notDone = 0;
  // How many files ended with each status word, in the order of the words'
  // first use.
  std::vector<std::pair<std::string, int>> byStatus;
};

class TerminalBatchUi : public BatchUi {
 public:
  TerminalBatchUi(TerminalPrompts& prompts, bool json, bool verbose)
      : prompts_(prompts), json_(json), verbose_(verbose) {}
  ~TerminalBatchUi() override;
  TerminalBatchUi(const TerminalBatchUi&) = delete;
  TerminalBatchUi& operator=(const TerminalBatchUi&) = delete;

  Prompts& GetPrompts() override { return prompts_; }
  void CreateBusy() override {}
  void ShowBusy() override {}
  void HideBusy() override;
  void CloseBusy() override;
  void SetActionText(const std::string& /*text*/) override {}
  void SetFileText(const std::string& text) override;
  void SetRange(int upper) override;
  void Step() override;
  void SetStatusText(const std::string& /*text*/) override {}
  // Stops the batch at the first file that did not fit on the disk: the
  // files after it would not fit either.
  bool ShowFileError(const std::string& file, ImageError code,
                     const BatchFileResult& result) override;
  void FileFinished(const BatchFileResult& result) override;

  [[nodiscard]] const BatchCounts& Counts() const { return counts_; }
  // The batch stopped because the disk was full.
  [[nodiscard]] bool DiskFull() const { return diskFull_; }
  // Converting into KRN: each file says what of it the KRN file does not
  // keep, and the JSON objects carry a "dropped" list.
  void NoteWhatKrnDrops() { noteDropped_ = true; }
  // The key that KRN sources are read with, for messages that read a
  // source's header again (the picture's size beside the pixel limit).
  void SetSourceKey(const PasswordKey& key) { sourceKey_.CopyFrom(key); }
  // --remove-originals: each converted source goes once its KRN file, read
  // back with `key`, gives its pixels (RemoveOriginalAfterCheck); photos with
  // EXIF data only with `evenWithExif`.
  void RemoveOriginalsWith(const PasswordKey& key, bool evenWithExif) {
    removeOriginals_ = true;
    removeWithExif_ = evenWithExif;
    removeKey_.CopyFrom(key);
  }
  // "10 files: 8 converted, 1 skipped, 1 read-failed": the words of --json.
  [[nodiscard]] std::string Summary() const;

 private:
  // The name `result`'s target was moved away from, as the message names it.
  [[nodiscard]] std::string MovedFrom(const BatchFileResult& result) const;

  // The message of a file's failure, the pixel limit's with the size.
  [[nodiscard]] std::string FailureText(const std::string& file, ImageError code,
                                        const BatchFileResult& result);

  TerminalPrompts& prompts_;
  PasswordKey sourceKey_;
  bool removeOriginals_ = false;
  bool removeWithExif_ = false;
  PasswordKey removeKey_;
  // The messages told for failed files, by file, for their JSON lines.
  std::map<std::string, std::string> told_;
  bool json_;
  bool verbose_;
  int range_ = 0;
  int position_ = 0;
  std::string file_;
  BatchCounts counts_;
  bool diskFull_ = false;
  bool noteDropped_ = false;
};

// The message of a file's failure: the error's text, the system's reason,
// and for a damaged KRN file the row that is damaged.
[[nodiscard]] std::string FileErrorText(ImageError code, const BatchFileResult& result);

// The status word of --json output.
[[nodiscard]] const char* StatusName(BatchFileStatus status);

}  // namespace cli
