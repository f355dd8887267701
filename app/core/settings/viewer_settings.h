// The viewer's own remembered choices, kept in the settings store beside the
// others: whether pictures are fitted to the window, the recently opened
// files and the main window's place.
#pragma once

#include <string_view>

class CSettingsStore;

namespace setting_names {
inline constexpr std::string_view kViewFitToWindow = "View\\FitToWindow";
}  // namespace setting_names

// Off unless the user turned it on: the picture shows at its own size.
[[nodiscard]] bool GetFitToWindow(const CSettingsStore& settings);
void SetFitToWindow(CSettingsStore& settings, bool fit);
