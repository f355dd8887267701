/*
 * Turns a command number and a snapshot of state into an enable or check decision, without
 * changing anything. An empty result means no rule here, which is not the same as a rule that
 * answers false.
 */
#include "app/ui/shell/command_state.h"

#include "app/ui/shell/command_ids.h"

std::optional<bool> DocumentCommandEnabled(int commandId, const DocumentCommandState& state) {
  const bool idle = state.Idle();
  switch (commandId) {
    case cmd::kFileOpen:
    case cmd::kBatchToKrn:
    case cmd::kBatchFromKrn:
    case cmd::kSlideShowOptions:
    case cmd::kSlideShowSetFolder:
    case cmd::kSlideShowBegin:
    case cmd::kPreferences:
    case cmd::kFilePrint:
    case cmd::kFilePrintPreview:
    case cmd::kFilePrintSetup:
    case cmd::kAppAbout: return idle;
    case cmd::kEditPaste: return idle;
    case cmd::kFileDelete:
    case cmd::kFileRename:
    case cmd::kFileCopyTo:
    case cmd::kFileMoveTo:
    // These act on the file, so a loaded picture whose file is gone disables them, while Save As
    // needs only the picture.
    case cmd::kFileOpenFolder: return idle && state.imageLoaded && state.hasFile;
    case cmd::kFileConfirmDelete: return true;
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
    case cmd::kFileSaveAsKrn:
    case cmd::kFileClose:
    case cmd::kEditCopy:
    case cmd::kImageRotateLeft:
    case cmd::kImageRotateRight:
    case cmd::kImageRotate180:
    case cmd::kImageMirror: return idle && state.imageLoaded;
    case cmd::kSlideShowStop:
    // Idle() is false during a show, so these test the show itself, and a batch still disables
    // them.
    case cmd::kSlideShowPause: return state.slideShowRunning && !state.batchRunning;
    case cmd::kSlideShowShuffle: return idle;
    case cmd::kPasswordManagerDisable: return idle && state.loggedIn;
    case cmd::kPasswordManagerEnable: return idle && !state.loggedIn;
    default: return std::nullopt;
  }
}

// Independent of the enable rule: shuffle stays checked while a running show disables it.
std::optional<bool> DocumentCommandChecked(int commandId, const DocumentCommandState& state) {
  switch (commandId) {
    case cmd::kSlideShowPause: return state.slideShowPaused;
    case cmd::kSlideShowShuffle: return state.shuffle;
    case cmd::kFileConfirmDelete: return state.confirmDelete;
    default: return std::nullopt;
  }
}

std::optional<ViewCommandRule> ViewCommandEnabled(int commandId, const ViewCommandState& state) {
  switch (commandId) {
    // A setting as much as a command: it may be chosen before any image.
    case cmd::kViewFitToWindow: return ViewCommandRule{true, state.fit};
    // Empty braces leave `checked` unset, which marks a plain command; false would mean an
    // unchecked toggle.
    case cmd::kViewActualSize: return ViewCommandRule{state.imageShown, {}};
    case cmd::kViewZoomIn: return ViewCommandRule{state.imageShown && state.canZoomIn, {}};
    case cmd::kViewZoomOut: return ViewCommandRule{state.imageShown && state.canZoomOut, {}};
    case cmd::kViewNextImage:
      // The second half keeps stepping enabled in a show, even when hasNext is false.
      return ViewCommandRule{(state.idle && state.hasNext) || state.slideShowRunning, {}};
    case cmd::kViewPreviousImage:
      return ViewCommandRule{(state.idle && state.hasPrevious) || state.slideShowRunning, {}};
    case cmd::kViewWheelSteps: return ViewCommandRule{true, state.wheelSteps};
    case cmd::kViewCentreSmall: return ViewCommandRule{true, state.centreSmall};
    // `order` holds one value, so at most one of the three sort commands is checked.
    case cmd::kViewSortByName: return ViewCommandRule{true, state.order == FileOrder::kName};
    case cmd::kViewSortByDate: return ViewCommandRule{true, state.order == FileOrder::kDate};
    case cmd::kViewSortBySize: return ViewCommandRule{true, state.order == FileOrder::kSize};
    case cmd::kViewFirstImage:
    // There is no slide show clause here, so a running show disables both jumps.
    case cmd::kViewLastImage: return ViewCommandRule{state.idle && state.hasFolder, {}};
    default: return std::nullopt;
  }
}
