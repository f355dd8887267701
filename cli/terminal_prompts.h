// The application's questions at the terminal. Without a terminal each gets
// its cautious answer (no, skip) and the tool says why.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>

#include "app/core/prompts.h"

namespace cli {

// NewName: a target that exists is kept, and the source is written under the
// first free "<title>-<n>.<ext>".
enum class OverwritePolicy { Ask, All, Skip, NewName };

// The target a name typed at the overwrite question names: a name that is
// not absolute is in the folder of `existing`, and without an extension it
// takes the extension of `existing`. `typed` is not empty.
[[nodiscard]] std::string NewNameBeside(const std::string& existing, const std::string& typed);

class TerminalPrompts : public Prompts {
 public:
  explicit TerminalPrompts(OverwritePolicy overwrite = OverwritePolicy::Ask)
      : overwrite_(overwrite) {}

  // Answers given in advance to the next yes/no questions (--create-store).
  void PresetYesNo(MessageAnswer answer) { presetYesNo_.push_back(answer); }

  // Targets passed over because nobody could be asked about them.
  [[nodiscard]] bool SkippedUnasked(const std::string& target) const {
    return skippedUnasked_.count(target) != 0;
  }

  // The target that --overwrite new-name wrote in place of `target`; empty
  // when it did not move it.
  [[nodiscard]] std::string MovedAwayFrom(const std::string& target) const {
    auto found = movedFrom_.find(target);
    return found == movedFrom_.end() ? std::string() : found->second;
  }

  MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons,
                            MessageIcon icon) override;
  bool AskFilePassword(bool notFound, std::string& password) override;
  bool AskLogin(std::string& userName, std::string& password) override;
  OverwriteAnswer AskOverwrite(const std::string& existing, std::string& newName) override;
  RetryAnswer AskRetryPassword(const std::string& file, std::string& password) override;

 private:
  OverwritePolicy overwrite_;
  std::deque<MessageAnswer> presetYesNo_;
  std::set<std::string> skippedUnasked_;
  std::map<std::string, std::string> movedFrom_;
};

}  // namespace cli
