#include "cli/terminal_batch_ui.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/core/image/file_probe.h"
#include "app/core/image/krn_read_problem.h"
#include "app/core/image/unreadable_file.h"
#include "cli/console.h"
#include "cli/interrupt.h"
#include "cli/json_text.h"
#include "cli/remove_originals.h"
#include "cli/source_features.h"
#include "cli/tool_support.h"
#include "cli/tool_text.h"
#include "protect/secure_wipe.h"

namespace cli {

// These words go into the JSON output, so changing one changes what its readers must match.
// FileFinished can put "not-remembered" in their place, which has no status value of its own.
const char* StatusName(BatchFileStatus status) {
  switch (status) {
    case BatchFileStatus::Converted: return "converted";
    case BatchFileStatus::Skipped: return "skipped";
    case BatchFileStatus::NotKrn: return "not-krn";
    case BatchFileStatus::PasswordRefused: return "wrong-password";
    case BatchFileStatus::LoadFailed: return "read-failed";
    case BatchFileStatus::SaveFailed: return "write-failed";
    case BatchFileStatus::Stopped: return "stopped";
    case BatchFileStatus::NotReached: return "not-started";
  }
  return "unknown";
}

std::string FileErrorText(ImageError code, const BatchFileResult& result) {
  // A file no reader takes is named for what it holds.
  if (code == kErrUnreadableType && !result.source.empty()) {
    return UnreadableFileText(result.source);
  }
  const std::string problem = KrnReadProblem(code, result.systemError, result.damagedRow);
  return problem.empty() ? ErrorText(code, result.systemError) : problem;
}

std::string TerminalBatchUi::MovedFrom(const BatchFileResult& result) const {
  // --overwrite new-name moved it first; the batch may have moved it on.
  const std::string byPolicy = prompts_.MovedAwayFrom(result.target);
  if (!byPolicy.empty()) return byPolicy;
  if (!result.renamedFrom.empty()) {
    const std::string before = prompts_.MovedAwayFrom(result.renamedFrom);
    return before.empty() ? result.renamedFrom : before;
  }
  return {};
}

TerminalBatchUi::~TerminalBatchUi() {
  protect::SecureWipe(&sourceKey_, sizeof sourceKey_);
  protect::SecureWipe(&removeKey_, sizeof removeKey_);
}

void TerminalBatchUi::HideBusy() { Console::Get().ClearProgress(); }

void TerminalBatchUi::CloseBusy() { Console::Get().ClearProgress(); }

void TerminalBatchUi::SetFileText(const std::string& text) {
  file_ = text;
  Console::Get().Progress(position_, range_, file_);
}

void TerminalBatchUi::SetRange(int upper) {
  range_ = upper;
  // Nothing is drawn here: the new range shows at the next Step or SetFileText.
  position_ = 0;
}

void TerminalBatchUi::Step() {
  ++position_;
  Console::Get().Progress(position_, range_, file_);
}

std::string TerminalBatchUi::FailureText(const std::string& file, ImageError code,
                                         const BatchFileResult& result) {
  if (code != kErrTooManyPixels) return FileErrorText(code, result);
  auto told = told_.find(file);
  if (told != told_.end()) return told->second;
  std::int64_t width = 0;
  std::int64_t height = 0;
  RefusedSizeOf(file, sourceKey_, width, height);
  return told_[file] = PixelLimitText(width, height);
}

bool TerminalBatchUi::ShowFileError(const std::string& file, ImageError code,
                                    const BatchFileResult& result) {
  // A file cut short by Ctrl+C needs no message of its own.
  if (code == kErrCancelled && Interrupted()) return false;
  Console& console = Console::Get();
  console.Message(ShownName(file) + ": " + FailureText(file, code, result));
  if (!IsNoSpace(result.systemError)) return false;
  diskFull_ = true;
  console.Message(
      ToolText(KORRIN_TEXT("krn",
                           "the disk is full: stopped at this file (the files converted so far "
                           "stay; free some space and run the command again)")));
  return true;
}

void TerminalBatchUi::FileFinished(const BatchFileResult& result) {
  const std::string source = ShownName(result.source);
  std::string message;
  bool removed = false;
  bool failed = false;
  ImageProbe dropped;
  if (noteDropped_ && result.status == BatchFileStatus::Converted) {
    dropped = ProbeImageFile(result.source, ImageTypeOfFile(result.source), ProbeFor::kSamples);
    if (const std::string note = DroppedNote(dropped); !note.empty()) {
      Console::Get().Note(source + ": " + note);
    }
  }
  const char* status = StatusName(result.status);
  switch (result.status) {
    case BatchFileStatus::Converted:
      // Written, but a file whose key the store lost opens by itself no more.
      if (!result.managerError.empty()) {
        message = ToolText(KORRIN_TEXT("krn", "%1: its password was not remembered: %2"),
                           result.target, result.managerError);
        Console::Get().Message(message);
        status = "not-remembered";
        failed = true;
        break;
      }
      ++counts_.converted;
      if (result.endedEarly) Console::Get().Note(source + ": " + ToolText(kEndedEarlyNote));
      if (result.coloursReduced) Console::Get().Note(source + ": " + ToolText(kGifReductionNote));
      if (const std::string from = MovedFrom(result); !from.empty()) {
        const char* why =
            !result.renamedFrom.empty() && result.takenBy == BatchNameTaken::ByThisRun
                ? KORRIN_TEXT("krn", "%1: written as %2, since %3 was written by this run")
            : !result.renamedFrom.empty()
                ? KORRIN_TEXT("krn",
                              "%1: written as %2, since %3 was made by another program meanwhile")
                : KORRIN_TEXT("krn", "%1: written as %2, since %3 exists");
        message = ToolText(why, source, result.target, from);
        Console::Get().Message(message);
      }
      if (removeOriginals_) {
        const std::string kept =
            RemoveOriginalAfterCheck(result.source, result.target, removeKey_, removeWithExif_);
        removed = kept.empty();
        if (!removed) {
          message = source + ": " + kept;
          Console::Get().Message(message);
          status = "not-removed";
          --counts_.converted;
          failed = true;
        }
      }
      if (verbose_) {
        std::cout << Printable(source) << " -> " << Printable(result.target)
                  << (removed ? " (removed)" : "") << '\n';
      }
      break;
    case BatchFileStatus::Skipped:
      if (prompts_.SkippedUnasked(result.target)) {
        // Not skipped as asked: nobody could be asked.
        message = ToolText(KORRIN_TEXT("krn", "%1: already exists"), result.target);
        status = "exists";
        failed = true;
      } else {
        ++counts_.skipped;
      }
      break;
    case BatchFileStatus::NotKrn:
      message = ToolText(KORRIN_TEXT("krn", "%1: not a KRN file (by its extension); passed over"),
                         source);
      Console::Get().Message(message);
      failed = true;
      break;
    case BatchFileStatus::PasswordRefused:
      message = source + ": " + KrnReadProblem(kErrKrnVersion, 0, -1) + " " +
                ToolText(KORRIN_TEXT("krn", "Passed over."));
      Console::Get().Message(message);
      failed = true;
      break;
    case BatchFileStatus::LoadFailed:
    case BatchFileStatus::SaveFailed:
      // Told already by the error box.
      message =
          (result.status == BatchFileStatus::LoadFailed ? source : result.target) + ": " +
          FailureText(result.status == BatchFileStatus::LoadFailed ? result.source : result.target,
                      result.error, result);
      failed = true;
      break;
    case BatchFileStatus::Stopped:
    case BatchFileStatus::NotReached:
      ++counts_.notDone;
      message =
          ToolText(result.status == BatchFileStatus::Stopped ? KORRIN_TEXT("krn", "stopped")
                                                             : KORRIN_TEXT("krn", "not started"));
      break;
  }
  if (failed) ++counts_.failed;
  auto word = std::find_if(counts_.byStatus.begin(), counts_.byStatus.end(),
                           [&](const auto& counted) { return counted.first == status; });
  if (word == counts_.byStatus.end()) {
    counts_.byStatus.emplace_back(status, 1);
  } else {
    ++word->second;
  }
  if (json_) {
    Console::Get().ClearProgress();
    std::cout << "{\"source\":" << JsonString(source) << ",\"target\":" << JsonString(result.target)
              << ",\"status\":\"" << status << "\",\"error\":" << result.error
              << ",\"message\":" << JsonString(OneLine(message));
    if (const std::string from = MovedFrom(result); !from.empty()) {
      std::cout << ",\"renamedFrom\":" << JsonString(from);
    }
    if (noteDropped_) std::cout << ",\"dropped\":" << DroppedJson(dropped);
    if (removeOriginals_) std::cout << ",\"removed\":" << (removed ? "true" : "false");
    if (result.endedEarly) std::cout << ",\"endedEarly\":true";
    if (result.coloursReduced) std::cout << ",\"coloursReduced\":true";
    std::cout << "}\n";
    std::cout.flush();
  }
}

std::string TerminalBatchUi::Summary() const {
  const int total = counts_.converted + counts_.skipped + counts_.failed + counts_.notDone;
  std::string text = std::to_string(total) + (total == 1 ? " file: " : " files: ") +
                     std::to_string(counts_.converted) + " converted";
  for (const auto& [word, count] : counts_.byStatus) {
    if (word != std::string("converted")) text += ", " + std::to_string(count) + " " + word;
  }
  return text;
}

}  // namespace cli
