// The viewer's own remembered choices, kept in the settings store beside the
// others: whether pictures are fitted to the window, the recently opened
// files and the main window's place.
#pragma once

#include <string_view>

#include "app/core/files/file_order.h"

class CSettingsStore;

namespace setting_names {
inline constexpr std::string_view kViewFitToWindow = "View\\FitToWindow";
inline constexpr std::string_view kSlideShuffle = "SlideShow\\Shuffle";
inline constexpr std::string_view kViewCentreSmall = "View\\CentreSmall";
inline constexpr std::string_view kViewWheelSteps = "View\\WheelSteps";
inline constexpr std::string_view kConfirmDelete = "General\\ConfirmDelete";
inline constexpr std::string_view kViewSortOrder = "View\\SortOrder";
inline constexpr std::string_view kPrintFitToPage = "Print\\FitToPage";
inline constexpr std::string_view kPrintCentre = "Print\\Centre";
inline constexpr std::string_view kViewImageDetails = "View\\ImageDetails";
inline constexpr std::string_view kSingleWindow = "General\\SingleWindow";
inline constexpr std::string_view kViewThumbnailStrip = "View\\ThumbnailStrip";
}  // namespace setting_names

// Off unless the user turned it on: the picture shows at its own size.
[[nodiscard]] bool GetFitToWindow(const CSettingsStore& settings);
void SetFitToWindow(CSettingsStore& settings, bool fit);

// Off unless chosen: the slide show keeps its sorted order.
[[nodiscard]] bool GetSlideShowShuffle(const CSettingsStore& settings);
void SetSlideShowShuffle(CSettingsStore& settings, bool shuffle);

// Whether a picture smaller than the window is put in its middle in the
// window; off unless chosen (it stays at the top left). Full screen and the
// slide show always centre it.
[[nodiscard]] bool GetCentreSmallPictures(const CSettingsStore& settings);
void SetCentreSmallPictures(CSettingsStore& settings, bool centre);

// On unless turned off: the mouse wheel steps through the pictures of the
// folder while the picture fits the window.
[[nodiscard]] bool GetWheelStepsPictures(const CSettingsStore& settings);
void SetWheelStepsPictures(CSettingsStore& settings, bool steps);

// On unless turned off: Delete asks before it moves a file to the trash.
[[nodiscard]] bool GetConfirmDelete(const CSettingsStore& settings);
void SetConfirmDelete(CSettingsStore& settings, bool confirm);

// The order in which the pictures of a folder are stepped through; by name
// (numbers in order) unless chosen otherwise. The slide show keeps its own.
[[nodiscard]] FileOrder GetFileOrder(const CSettingsStore& settings);
void SetFileOrder(CSettingsStore& settings, FileOrder order);

// Off unless chosen: whether the information panel shows beside the picture.
[[nodiscard]] bool GetShowImageDetails(const CSettingsStore& settings);
void SetShowImageDetails(CSettingsStore& settings, bool show);

// On unless turned off: a second start of the viewer with a file hands the
// file to the window already running.
[[nodiscard]] bool GetSingleWindow(const CSettingsStore& settings);
void SetSingleWindow(CSettingsStore& settings, bool single);

// Off unless chosen in the print dialog's options: the picture prints at its
// physical size from the top left of the page.
[[nodiscard]] bool GetPrintFitToPage(const CSettingsStore& settings);
void SetPrintFitToPage(CSettingsStore& settings, bool fit);
[[nodiscard]] bool GetPrintCentre(const CSettingsStore& settings);
void SetPrintCentre(CSettingsStore& settings, bool centre);

// Off unless chosen: the strip of the folder's pictures along the bottom of
// the window.
[[nodiscard]] bool GetShowThumbnailStrip(const CSettingsStore& settings);
void SetShowThumbnailStrip(CSettingsStore& settings, bool show);
