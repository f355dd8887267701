// The document's enable rules: which commands may run, decided in one place
// from the named state of the document and the password manager.
#pragma once

#include <optional>

#include "app/core/files/file_order.h"

struct DocumentCommandState {
  bool imageLoaded = false;
  bool slideShowRunning = false;
  bool batchRunning = false;
  bool loggedIn = false;
  // A picture is being opened (its top rows may show already).
  bool opening = false;
  bool slideShowPaused = false;
  // The picture shown came from a file that is still there.
  bool hasFile = false;
  bool confirmDelete = true;
  bool shuffle = false;

  [[nodiscard]] bool Idle() const { return !slideShowRunning && !batchRunning && !opening; }
};

// The enable state of `commandId` under `state`, or nothing when the document
// has no rule for that command (the frame or the application decides then).
[[nodiscard]] std::optional<bool> DocumentCommandEnabled(int commandId,
                                                         const DocumentCommandState& state);
// Whether `commandId` shows as checked under `state`, for the document's
// toggles; nothing for the others.
[[nodiscard]] std::optional<bool> DocumentCommandChecked(int commandId,
                                                         const DocumentCommandState& state);

// The view's named state for its zoom commands.
struct ViewCommandState {
  bool imageShown = false;
  bool fit = false;
  bool canZoomIn = false;
  bool canZoomOut = false;
  // No slide show, batch or open is running.
  bool idle = true;
  // A slide show runs (and no batch): Next and Previous step through it.
  bool slideShowRunning = false;
  bool hasNext = false;
  bool hasPrevious = false;
  bool hasFolder = false;
  // The user's choices for the wheel and for small pictures.
  bool wheelSteps = true;
  bool centreSmall = false;
  FileOrder order = FileOrder::kName;
};

struct ViewCommandRule {
  bool enabled = false;
  std::optional<bool> checked;
};

// The rule of the view for `commandId`, or nothing when it has none.
[[nodiscard]] std::optional<ViewCommandRule> ViewCommandEnabled(int commandId,
                                                                const ViewCommandState& state);
