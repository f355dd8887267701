// The overwrite rules that both batch conversions apply to a target that is
// already there: the confirmation's six answers and the "all" flags they set,
// and the names the run has written already, which it never overwrites.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/core/batch/batch_outcome.h"

class BatchUi;

class BatchOverwriteRules {
 public:
  // `names` is how targets are claimed (see BatchNames); `privateFiles`
  // makes the files that Exclusive creates readable by their owner only.
  explicit BatchOverwriteRules(BatchNames names = BatchNames::InRun, bool privateFiles = false)
      : names_(names), privateFiles_(privateFiles) {}
  ~BatchOverwriteRules();
  BatchOverwriteRules(const BatchOverwriteRules&) = delete;
  BatchOverwriteRules& operator=(const BatchOverwriteRules&) = delete;

  enum class Decision {
    // Write the file to the (possibly new) target.
    Write,
    // Pass over this file; the progress has been advanced by two.
    Skip,
    // Stop the batch.
    Abort,
  };

  // Applies the rules to `target`, asking the confirmation (with the busy
  // dialog hidden) when it exists and neither "all" flag decides. For Use New
  // Name `target` becomes the edited name. A target that this run decided to
  // write before (two sources with one title) is not asked about: it becomes
  // the first free "<title>-<n>.<ext>" from n = 2, and `renamedFrom` (when
  // given) is set to the name it would have had; it is emptied otherwise.
  //
  // Exclusive: a target that is not there is created, empty, with O_EXCL;
  // one that another process created first, or that an earlier file of the
  // run holds, becomes the next free name as above, and `takenBy` (when
  // given) is set to say which.
  //
  // When the UI asks about the files of this run (AsksAboutFilesOfThisRun),
  // such a target is asked about too, with the free name proposed; an
  // Overwrite answer never replaces a file of this run: it takes the free
  // name and says so, and `renamedFrom` is set as above.
  Decision Apply(BatchUi& ui, std::string& target, std::string* renamedFrom = nullptr,
                 BatchNameTaken* takenBy = nullptr);

  // The run is done with `target`: Exclusive keeps the name when the file was
  // written, and otherwise removes the empty file it made and gives the name
  // back for a later source. InRun keeps every name it decided on.
  void Settle(const std::string& target, bool written);
  void SetPrivateFiles(bool privateFiles) { privateFiles_ = privateFiles; }

 private:
  Decision Ask(BatchUi& ui, std::string& target);
  Decision ApplyAsking(BatchUi& ui, std::string& target, std::string* renamedFrom,
                       BatchNameTaken* takenBy);
  // Sends a target of this run to the first free name and tells the user.
  void TakeFreeName(BatchUi& ui, std::string& target, std::string* renamedFrom) const;
  void SkipSteps(BatchUi& ui) const;
  [[nodiscard]] bool Claimed(const std::string& target) const;
  [[nodiscard]] std::string DistinctName(const std::string& target) const;
  // Exclusive: creates `target`, or the next free name when it is taken
  // (numbered from `wanted`, the name before any answer or rule renamed it,
  // when `target` is `wanted` numbered), and the folders above it when they
  // are gone.
  void CreateExclusively(std::string& target, const std::string& wanted, std::string* renamedFrom,
                         BatchNameTaken* takenBy);

  BatchNames names_;
  bool privateFiles_;
  // Exclusive: the empty files made for targets not yet written, by their
  // BatchPathKey, with their tickets of the termination clean-up.
  std::unordered_map<std::string, int> reserved_;

  bool overwriteAll_ = false;
  bool skipAll_ = false;
  // The targets the run writes, as BatchPathKey gives them.
  std::unordered_set<std::string> claimed_;
};
