// The numeric command identifiers of the viewer's menu, toolbar and
// accelerators. They are stable: actions carry them, and the command routing,
// the enable rules and the prompt texts are keyed by them.
#pragma once

namespace cmd {

// File menu.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFileSaveAsKrn = 32784;
inline constexpr int kFileDelete = 32914;
inline constexpr int kFileRename = 32915;
inline constexpr int kFileCopyTo = 32916;
inline constexpr int kFileMoveTo = 32917;
inline constexpr int kFileOpenFolder = 32918;
inline constexpr int kFileConfirmDelete = 32929;
inline constexpr int kBatchToKrn = 32787;
inline constexpr int kBatchFromKrn = 32789;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kAppExit = 57665;

// Password Manager menu.
inline constexpr int kPasswordManagerDisable = 32771;
inline constexpr int kPasswordManagerEnable = 32772;

// Slide Show menu.
inline constexpr int kSlideShowOptions = 32776;
inline constexpr int kSlideShowSetFolder = 32782;
inline constexpr int kSlideShowBegin = 32777;
inline constexpr int kSlideShowStop = 32778;
inline constexpr int kSlideShowPause = 32919;
inline constexpr int kSlideShowShuffle = 32920;

// View menu.
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kPreferences = 32785;
inline constexpr int kViewFitToWindow = 32900;
inline constexpr int kViewActualSize = 32901;
inline constexpr int kViewZoomIn = 32902;
inline constexpr int kViewZoomOut = 32903;
inline constexpr int kViewNextImage = 32904;
inline constexpr int kViewPreviousImage = 32905;
inline constexpr int kViewFirstImage = 32906;
inline constexpr int kViewLastImage = 32907;
inline constexpr int kViewFullScreen = 32908;
inline constexpr int kViewWheelSteps = 32927;
inline constexpr int kViewCentreSmall = 32928;
inline constexpr int kViewSortByName = 32930;
inline constexpr int kViewSortByDate = 32931;
inline constexpr int kViewSortBySize = 32932;
// The information panel beside the picture.
inline constexpr int kViewImageDetails = 32940;
// A second start hands its file to this window.
inline constexpr int kFileSingleWindow = 32941;
inline constexpr int kViewThumbnailStrip = 32950;

// Image menu.
inline constexpr int kImageRotateLeft = 32910;
inline constexpr int kImageRotateRight = 32911;
inline constexpr int kImageRotate180 = 32912;
inline constexpr int kImageMirror = 32913;

// The picture's context menu, where the pointer is or (from the keyboard) in
// the middle of the view.
inline constexpr int kViewContextMenu = 32926;

// Help menu.
inline constexpr int kHelpShortcuts = 32924;
inline constexpr int kAppAbout = 57664;

// Copy the picture to the clipboard, paste one as a new image.
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;

// Commands that only accelerators reach; nothing handles them.
inline constexpr int kEditCut = 57635;
inline constexpr int kEditUndo = 57643;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;

}  // namespace cmd

// Status bar indicator panes and their texts' string numbers.
namespace pane {
inline constexpr int kStatusText = 103;
inline constexpr int kIndicatorCaps = 59137;
inline constexpr int kIndicatorNum = 59138;
inline constexpr int kIndicatorScroll = 59139;
}  // namespace pane
