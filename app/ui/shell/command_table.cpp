#include "app/ui/shell/command_table.h"

#include <array>

#include "app/ui/shell/command_ids.h"

namespace {

constexpr std::array kCommands{
    CommandInfo{cmd::kFileNew, "fileNew", "", "Create a new document\nNew"},
    CommandInfo{cmd::kFileOpen, "fileOpen", "&Open...\tCtrl+O",
                "Open an existing image file\nOpen"},
    CommandInfo{cmd::kFileClose, "fileClose", "", "Close the current image\nClose"},
    CommandInfo{cmd::kFileSave, "fileSave", "&Save\tCtrl+S", "Save the current imaget\nSave"},
    CommandInfo{cmd::kFileSaveAs, "fileSaveAs", "Save &As...",
                "Save the current image with a new name\nSave As"},
    CommandInfo{cmd::kFileSaveAsKrn, "fileSaveAsKrn", "Sav&e As Krn...",
                "Save current image in Korrin (KRN) format\nSave as KRN"},
    CommandInfo{cmd::kBatchToKrn, "batchToKrn", "Batch Convert &to Krn...",
                "Convert multiple files to KRN format\nBatch Convert to KRN"},
    CommandInfo{cmd::kBatchFromKrn, "batchFromKrn", "Batch Convert &from Krn...",
                "Convert KRN files to other formats\nBatch Convert from KRN"},
    CommandInfo{cmd::kFilePrint, "filePrint", "&Print...\tCtrl+P",
                "Print the current image\nPrint"},
    CommandInfo{cmd::kFilePrintPreview, "filePrintPreview", "Print Pre&view",
                "Display full pages\nPrint Preview"},
    CommandInfo{cmd::kFilePrintSetup, "filePrintSetup", "P&rint Setup...",
                "Change the printer and printing options\nPrint Setup"},
    CommandInfo{cmd::kAppExit, "appExit", "E&xit",
                "Quit the application; prompts to save documents\nExit"},
    CommandInfo{cmd::kPasswordManagerDisable, "passwordManagerDisable", "&Disable",
                "Disable the password manager.\nDisable Pwd Manager"},
    CommandInfo{cmd::kPasswordManagerEnable, "passwordManagerEnable", "&Enable",
                "Enable the password manager\nEnable Pwd Manager"},
    CommandInfo{cmd::kSlideShowOptions, "slideShowOptions", "&Options...",
                "Configure slide show options\nSlide Show Options"},
    CommandInfo{cmd::kSlideShowSetFolder, "slideShowSetFolder", "Set Source &Folder...",
                "Specify the image source folder for the slide show\nSet Slide Show Files"},
    CommandInfo{cmd::kSlideShowBegin, "slideShowBegin", "&Begin",
                "Start slide show\nStart Slide Show"},
    CommandInfo{cmd::kSlideShowStop, "slideShowStop", "&Stop", "Stop slide show\nStop Slide Show"},
    CommandInfo{cmd::kViewToolbar, "viewToolbar", "&Toolbar",
                "Show or hide the toolbar\nToggle ToolBar"},
    CommandInfo{cmd::kViewStatusBar, "viewStatusBar", "&Status Bar",
                "Show or hide the status bar\nToggle StatusBar"},
    CommandInfo{cmd::kViewFullScreen, "viewFullScreen", "F&ull Screen\tF11",
                "Show the image on the whole screen; Esc ends it\nFull Screen"},
    CommandInfo{cmd::kViewFitToWindow, "viewFitToWindow", "&Fit to Window\tCtrl+0",
                "Shrink large images to fit the window\nFit to Window"},
    CommandInfo{cmd::kViewActualSize, "viewActualSize", "&Actual Size\tCtrl+1",
                "Show the image at its own size\nActual Size"},
    CommandInfo{cmd::kViewZoomIn, "viewZoomIn", "Zoom &In\tCtrl++", "Enlarge the image\nZoom In"},
    CommandInfo{cmd::kViewZoomOut, "viewZoomOut", "Zoom &Out\tCtrl+-",
                "Reduce the image\nZoom Out"},
    CommandInfo{cmd::kViewNextImage, "viewNextImage", "&Next Image\tPage Down",
                "Show the next image of the folder\nNext Image"},
    CommandInfo{cmd::kViewPreviousImage, "viewPreviousImage", "&Previous Image\tPage Up",
                "Show the previous image of the folder\nPrevious Image"},
    CommandInfo{cmd::kViewFirstImage, "viewFirstImage", "Fi&rst Image\tHome",
                "Show the first image of the folder\nFirst Image"},
    CommandInfo{cmd::kViewLastImage, "viewLastImage", "&Last Image\tEnd",
                "Show the last image of the folder\nLast Image"},
    CommandInfo{cmd::kPreferences, "preferences", "Preferences...",
                "View and edit program settings\nPreferences"},
    CommandInfo{cmd::kAppAbout, "appAbout", "&About Korrin...",
                "Display program information, version number and copyright\nAbout"},
    CommandInfo{cmd::kEditCopy, "editCopy", "",
                "Copy the selection and put it on the Clipboard\nCopy"},
    CommandInfo{cmd::kEditCut, "editCut", "", "Cut the selection and put it on the Clipboard\nCut"},
    CommandInfo{cmd::kEditPaste, "editPaste", "", "Insert Clipboard contents\nPaste"},
    CommandInfo{cmd::kEditUndo, "editUndo", "", "Undo the last action\nUndo"},
    CommandInfo{cmd::kNextPane, "nextPane", "", "Switch to the next window pane\nNext Pane"},
    CommandInfo{cmd::kPrevPane, "prevPane", "",
                "Switch back to the previous window pane\nPrevious Pane"},
};

constexpr std::array kFileItems{cmd::kFileOpen,         cmd::kFileSave,       cmd::kFileSaveAs,
                                cmd::kFileSaveAsKrn,    kSeparator,           cmd::kBatchToKrn,
                                cmd::kBatchFromKrn,     kSeparator,           cmd::kFilePrint,
                                cmd::kFilePrintPreview, cmd::kFilePrintSetup, kSeparator,
                                cmd::kAppExit};
constexpr std::array kPasswordItems{cmd::kPasswordManagerDisable, cmd::kPasswordManagerEnable};
constexpr std::array kSlideShowItems{cmd::kSlideShowOptions, cmd::kSlideShowSetFolder, kSeparator,
                                     cmd::kSlideShowBegin, cmd::kSlideShowStop};
constexpr std::array kViewItems{cmd::kViewToolbar,
                                cmd::kViewStatusBar,
                                cmd::kViewFullScreen,
                                kSeparator,
                                cmd::kViewFitToWindow,
                                cmd::kViewActualSize,
                                cmd::kViewZoomIn,
                                cmd::kViewZoomOut,
                                kSeparator,
                                cmd::kViewNextImage,
                                cmd::kViewPreviousImage,
                                cmd::kViewFirstImage,
                                cmd::kViewLastImage,
                                kSeparator,
                                cmd::kPreferences};
constexpr std::array kHelpItems{cmd::kAppAbout};

const std::array kMenu{
    MenuPopup{"&File", kFileItems},
    MenuPopup{"&Password Manager", kPasswordItems},
    MenuPopup{"&Slide Show", kSlideShowItems},
    MenuPopup{"&View", kViewItems},
    MenuPopup{"&Help", kHelpItems},
};

constexpr std::array kToolbar{cmd::kFileOpen,
                              cmd::kFileSaveAs,
                              cmd::kFileSaveAsKrn,
                              kSeparator,
                              cmd::kBatchToKrn,
                              cmd::kBatchFromKrn,
                              kSeparator,
                              cmd::kPasswordManagerEnable,
                              cmd::kPasswordManagerDisable,
                              kSeparator,
                              cmd::kSlideShowBegin,
                              cmd::kSlideShowStop,
                              kSeparator,
                              cmd::kFilePrint};

constexpr std::array kAccelerators{
    Accelerator{"Ctrl+C", cmd::kEditCopy},
    Accelerator{"Ctrl+N", cmd::kFileNew},
    Accelerator{"Ctrl+O", cmd::kFileOpen},
    Accelerator{"Ctrl+P", cmd::kFilePrint},
    Accelerator{"Ctrl+S", cmd::kFileSave},
    Accelerator{"Ctrl+V", cmd::kEditPaste},
    Accelerator{"Alt+Backspace", cmd::kEditUndo},
    Accelerator{"Shift+Del", cmd::kEditCut},
    Accelerator{"F6", cmd::kNextPane},
    Accelerator{"Shift+F6", cmd::kPrevPane},
    Accelerator{"Ctrl+Ins", cmd::kEditCopy},
    Accelerator{"Shift+Ins", cmd::kEditPaste},
    Accelerator{"Ctrl+X", cmd::kEditCut},
    Accelerator{"Ctrl+Z", cmd::kEditUndo},
    Accelerator{"Ctrl+0", cmd::kViewFitToWindow},
    Accelerator{"Ctrl+1", cmd::kViewActualSize},
    Accelerator{"Ctrl++", cmd::kViewZoomIn},
    // Plus is a shifted key on many keyboards.
    Accelerator{"Ctrl+=", cmd::kViewZoomIn},
    Accelerator{"Ctrl+-", cmd::kViewZoomOut},
    Accelerator{"PgDown", cmd::kViewNextImage},
    Accelerator{"PgUp", cmd::kViewPreviousImage},
    Accelerator{"Home", cmd::kViewFirstImage},
    Accelerator{"End", cmd::kViewLastImage},
    Accelerator{"F11", cmd::kViewFullScreen},
};

}  // namespace

std::span<const CommandInfo> AllCommands() { return kCommands; }

const CommandInfo* FindCommand(int id) {
  for (const CommandInfo& info : kCommands) {
    if (info.id == id) return &info;
  }
  return nullptr;
}

std::string_view PromptText(const CommandInfo& info) {
  return info.prompt.substr(0, info.prompt.find('\n'));
}

std::string_view TooltipText(const CommandInfo& info) {
  const size_t nl = info.prompt.find('\n');
  return nl == std::string_view::npos ? std::string_view{} : info.prompt.substr(nl + 1);
}

std::span<const MenuPopup> MainMenu() { return kMenu; }
std::span<const int> ToolbarButtons() { return kToolbar; }
std::span<const Accelerator> AcceleratorTable() { return kAccelerators; }
