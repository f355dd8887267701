/*
 * Keeps the viewer's choices in the settings store the caller passes in, with the getter and the
 * setter of a choice sharing one key from the header. Nothing is held here between calls, so a
 * getter asks the store afresh each time. The second argument of a read is the value for a choice
 * that was not stored, and that is where the defaults live. The file order is the one choice that
 * is not a plain flag: it is stored as a number and mapped back to an enumerator.
 */
#include "app/core/settings/viewer_settings.h"

#include <cstdint>

#include "app/core/settings/settings_store.h"

bool GetFitToWindow(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kViewFitToWindow, false);
}

void SetFitToWindow(CSettingsStore& settings, bool fit) {
  settings.SetBool(setting_names::kViewFitToWindow, fit);
}

bool GetSlideShowShuffle(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kSlideShuffle, false);
}

void SetSlideShowShuffle(CSettingsStore& settings, bool shuffle) {
  settings.SetBool(setting_names::kSlideShuffle, shuffle);
}

bool GetCentreSmallPictures(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kViewCentreSmall, false);
}

void SetCentreSmallPictures(CSettingsStore& settings, bool centre) {
  settings.SetBool(setting_names::kViewCentreSmall, centre);
}

bool GetShowImageDetails(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kViewImageDetails, false);
}

void SetShowImageDetails(CSettingsStore& settings, bool show) {
  settings.SetBool(setting_names::kViewImageDetails, show);
}

bool GetSingleWindow(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kSingleWindow, true);
}

void SetSingleWindow(CSettingsStore& settings, bool single) {
  settings.SetBool(setting_names::kSingleWindow, single);
}

bool GetWheelStepsPictures(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kViewWheelSteps, true);
}

void SetWheelStepsPictures(CSettingsStore& settings, bool steps) {
  settings.SetBool(setting_names::kViewWheelSteps, steps);
}

FileOrder GetFileOrder(const CSettingsStore& settings) {
  // A store without the key yields 0, which falls to the default branch. A stored 1 gives kDate
  // and 2 gives kSize, while 0, 7 or -1 all give kName, so an unknown number never becomes an
  // invalid enumerator.
  switch (settings.GetLong(setting_names::kViewSortOrder, 0)) {
    case 1: return FileOrder::kDate;
    case 2: return FileOrder::kSize;
    default: return FileOrder::kName;
  }
}

void SetFileOrder(CSettingsStore& settings, FileOrder order) {
  // The enumerator's own number goes into the store. The values of FileOrder must therefore agree
  // with the cases in GetFileOrder, and renumbering them would change the meaning of orders
  // already stored.
  settings.SetLong(setting_names::kViewSortOrder, static_cast<std::int32_t>(order));
}

bool GetPrintFitToPage(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kPrintFitToPage, false);
}

void SetPrintFitToPage(CSettingsStore& settings, bool fit) {
  settings.SetBool(setting_names::kPrintFitToPage, fit);
}

bool GetPrintCentre(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kPrintCentre, false);
}

void SetPrintCentre(CSettingsStore& settings, bool centre) {
  settings.SetBool(setting_names::kPrintCentre, centre);
}

bool GetConfirmDelete(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kConfirmDelete, true);
}

void SetConfirmDelete(CSettingsStore& settings, bool confirm) {
  settings.SetBool(setting_names::kConfirmDelete, confirm);
}

bool GetShowThumbnailStrip(const CSettingsStore& settings) {
  return settings.GetBool(setting_names::kViewThumbnailStrip, false);
}

void SetShowThumbnailStrip(CSettingsStore& settings, bool show) {
  settings.SetBool(setting_names::kViewThumbnailStrip, show);
}
