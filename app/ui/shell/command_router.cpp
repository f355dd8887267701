/*
 * Asks the targets in chain order and stops at the first that answers, so that order is the
 * priority.
 */
#include "app/ui/shell/command_router.h"

bool CommandRouter::Route(int commandId) const {
  for (CommandTarget* target : chain_) {
    if (target != nullptr && target->HandlesCommand(commandId)) {
      target->OnCommand(commandId);
      return true;
    }
  }
  return false;
}

bool CommandRouter::Handles(int commandId) const {
  for (CommandTarget* target : chain_) {
    if (target != nullptr && target->HandlesCommand(commandId)) return true;
  }
  return false;
}

CommandUpdate CommandRouter::Update(int commandId) const {
  for (const CommandTarget* target : chain_) {
    if (target == nullptr) continue;
    if (std::optional<CommandUpdate> update = target->OnUpdateCommand(commandId)) return *update;
  }
  // This is a second pass so that a later target's rule beats an earlier target's bare handler.
  for (const CommandTarget* target : chain_) {
    if (target != nullptr && target->HandlesCommand(commandId)) return CommandUpdate{true, {}};
  }
  return CommandUpdate{false, {}};
}
