// The viewer's commands as data: each command's object name, menu text and
// status-bar prompt with its tooltip; the menu bar, the toolbar order and the
// accelerator table.
#pragma once

#include <span>
#include <string_view>

struct CommandInfo {
  int id;
  std::string_view objectName;
  std::string_view menuText;  // empty for commands that are not in a menu
  std::string_view prompt;    // "status-bar prompt\ntooltip"
};

// Every command the frame makes an action for.
std::span<const CommandInfo> AllCommands();
// Null when `id` is not one of them.
const CommandInfo* FindCommand(int id);

// The status-bar prompt (before the new line) and the tooltip (after it).
std::string_view PromptText(const CommandInfo& info);
std::string_view TooltipText(const CommandInfo& info);

inline constexpr int kSeparator = 0;

struct MenuPopup {
  std::string_view title;
  std::span<const int> items;  // command ids; kSeparator for a separator
};
std::span<const MenuPopup> MainMenu();

// Toolbar buttons left to right, kSeparator for a separator. The toolbar bitmap
// holds one picture per command, in this order without the separators.
std::span<const int> ToolbarButtons();
inline constexpr int kToolbarButtonSize = 23;

struct Accelerator {
  std::string_view keys;  // in the portable text form of key sequences
  int id;
};
std::span<const Accelerator> AcceleratorTable();
