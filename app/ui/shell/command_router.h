// The routing chain of commands: each command goes to the document first, then
// to the frame, then to the application. The first target that handles a
// command runs it; the first that has an update rule for it decides whether it
// is enabled (and checked). A command that no target handles is disabled.
#pragma once

#include <optional>
#include <vector>

struct CommandUpdate {
  bool enabled = true;
  std::optional<bool> checked;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  // True when this target has a handler for `commandId`.
  [[nodiscard]] virtual bool HandlesCommand(int commandId) const = 0;
  // Runs the handler; called only when HandlesCommand is true.
  virtual void OnCommand(int commandId) = 0;
  // The enable state this target decides for `commandId`, if it has a rule.
  [[nodiscard]] virtual std::optional<CommandUpdate> OnUpdateCommand(int commandId) const = 0;
};

class CommandRouter {
 public:
  // Targets in the order they are asked; null entries are skipped.
  void SetChain(std::vector<CommandTarget*> chain) { chain_ = std::move(chain); }

  // Runs the command on the first target that handles it; false when none did.
  bool Route(int commandId) const;
  // True when a target of the chain handles the command.
  [[nodiscard]] bool Handles(int commandId) const;

  [[nodiscard]] CommandUpdate Update(int commandId) const;

 private:
  std::vector<CommandTarget*> chain_;
};
