// The viewer's commands as data: each command's object name, menu text and
// status-bar prompt with its tooltip; the menu bar, the toolbar order and the
// accelerator table.
#pragma once

#include <span>
#include <string_view>

#include <QString>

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

// The texts of a command in the user's language: its menu entry (the tooltip
// for a command without one), its status-bar prompt (before the new line of
// `prompt`) and its tooltip (after it).
QString MenuText(const CommandInfo& info);
QString PromptText(const CommandInfo& info);
QString TooltipText(const CommandInfo& info);

inline constexpr int kSeparator = 0;

struct MenuPopup {
  std::string_view title;
  std::span<const int> items;  // command ids; kSeparator for a separator
};
std::span<const MenuPopup> MainMenu();
// A popup's title in the user's language.
QString MenuTitle(const MenuPopup& popup);
// The picture's context menu, kSeparator for a separator.
std::span<const int> ViewContextMenu();

// Toolbar buttons left to right, kSeparator for a separator. The toolbar bitmap
// holds one picture per command, in this order without the separators.
std::span<const int> ToolbarButtons();
inline constexpr int kToolbarButtonSize = 23;

struct Accelerator {
  std::string_view keys;  // in the portable text form of key sequences
  int id;
};
std::span<const Accelerator> AcceleratorTable();
