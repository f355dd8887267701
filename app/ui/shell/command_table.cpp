/*
 * Holds the static tables that describe the user interface's commands and the functions that read
 * them. One table gives each command its texts; the menu, toolbar, context menu and key tables
 * refer to commands by number only, so a wording is changed in one place. The tables keep
 * untranslated source text, and translation happens each time a text function is called, not when
 * the tables are built. A caller typically walks one of the number lists, looks each number up
 * with FindCommand and passes the result to MenuText, PromptText or TooltipText.
 */
#include "app/ui/shell/command_table.h"

#include <array>
#include <string>

#include <QtGlobal>

#include "app/ui/shell/command_ids.h"
#include "app/ui/shell/translations.h"

namespace {

// Each entry has the number, a short text name, the menu text and the prompt. In the menu text `&`
// marks the mnemonic and the part after the tab is the key to display; in the prompt the newline
// parts the long description from the short tooltip. QT_TRANSLATE_NOOP only marks a literal for
// the translation tools and leaves it unchanged. The whole literal, tab and newline included, is
// the lookup key, so editing it detaches its existing translations. Six entries have an empty menu
// text; they stand in no menu or toolbar below and are reached here through kAccelerators.
constexpr std::array kCommands{
    CommandInfo{cmd::kFileNew, "fileNew", "",
                QT_TRANSLATE_NOOP("Commands", "Create a new document\nNew")},
    CommandInfo{cmd::kFileOpen, "fileOpen", QT_TRANSLATE_NOOP("Commands", "&Open...\tCtrl+O"),
                QT_TRANSLATE_NOOP("Commands", "Open an existing image file\nOpen")},
    CommandInfo{cmd::kFileClose, "fileClose", QT_TRANSLATE_NOOP("Commands", "&Close Image\tCtrl+W"),
                QT_TRANSLATE_NOOP("Commands", "Close the current image\nClose")},
    CommandInfo{cmd::kFileSave, "fileSave", QT_TRANSLATE_NOOP("Commands", "&Save\tCtrl+S"),
                QT_TRANSLATE_NOOP("Commands", "Save the current imaget\nSave")},
    CommandInfo{cmd::kFileSaveAs, "fileSaveAs", QT_TRANSLATE_NOOP("Commands", "Save &As..."),
                QT_TRANSLATE_NOOP("Commands", "Save the current image with a new name\nSave As")},
    CommandInfo{
        cmd::kFileSaveAsKrn, "fileSaveAsKrn", QT_TRANSLATE_NOOP("Commands", "Sav&e As Krn..."),
        QT_TRANSLATE_NOOP("Commands", "Save current image in Korrin (KRN) format\nSave as KRN")},
    CommandInfo{cmd::kFileRename, "fileRename", QT_TRANSLATE_NOOP("Commands", "Re&name...\tF2"),
                QT_TRANSLATE_NOOP("Commands", "Give the image's file another name\nRename")},
    CommandInfo{cmd::kFileCopyTo, "fileCopyTo", QT_TRANSLATE_NOOP("Commands", "Cop&y To..."),
                QT_TRANSLATE_NOOP("Commands", "Copy the image's file to another folder\nCopy To")},
    CommandInfo{cmd::kFileMoveTo, "fileMoveTo", QT_TRANSLATE_NOOP("Commands", "&Move To..."),
                QT_TRANSLATE_NOOP("Commands", "Move the image's file to another folder\nMove To")},
    CommandInfo{cmd::kFileDelete, "fileDelete", QT_TRANSLATE_NOOP("Commands", "&Delete\tDel"),
                QT_TRANSLATE_NOOP("Commands", "Move the image's file to the trash\nDelete")},
    CommandInfo{
        cmd::kFileOpenFolder, "fileOpenFolder",
        QT_TRANSLATE_NOOP("Commands", "Open Containing Fol&der"),
        QT_TRANSLATE_NOOP("Commands",
                          "Show the folder of the image's file in the file manager\nOpen Folder")},
    CommandInfo{cmd::kFileConfirmDelete, "fileConfirmDelete",
                QT_TRANSLATE_NOOP("Commands", "Ask &Before Deleting"),
                QT_TRANSLATE_NOOP("Commands",
                                  "Ask before a file is moved to the trash\nAsk Before Deleting")},
    CommandInfo{cmd::kBatchToKrn, "batchToKrn",
                QT_TRANSLATE_NOOP("Commands", "Batch Convert &to Krn..."),
                QT_TRANSLATE_NOOP("Commands",
                                  "Convert multiple files to KRN format\nBatch Convert to KRN")},
    CommandInfo{cmd::kBatchFromKrn, "batchFromKrn",
                QT_TRANSLATE_NOOP("Commands", "Batch Convert &from Krn..."),
                QT_TRANSLATE_NOOP("Commands",
                                  "Convert KRN files to other formats\nBatch Convert from KRN")},
    CommandInfo{cmd::kFilePrint, "filePrint", QT_TRANSLATE_NOOP("Commands", "&Print...\tCtrl+P"),
                QT_TRANSLATE_NOOP("Commands", "Print the current image\nPrint")},
    CommandInfo{cmd::kFilePrintPreview, "filePrintPreview",
                QT_TRANSLATE_NOOP("Commands", "Print Pre&view"),
                QT_TRANSLATE_NOOP("Commands", "Display full pages\nPrint Preview")},
    CommandInfo{
        cmd::kFilePrintSetup, "filePrintSetup", QT_TRANSLATE_NOOP("Commands", "P&rint Setup..."),
        QT_TRANSLATE_NOOP("Commands", "Change the printer and printing options\nPrint Setup")},
    CommandInfo{
        cmd::kAppExit, "appExit", QT_TRANSLATE_NOOP("Commands", "E&xit"),
        QT_TRANSLATE_NOOP("Commands", "Quit the application; prompts to save documents\nExit")},
    CommandInfo{
        cmd::kPasswordManagerDisable, "passwordManagerDisable",
        QT_TRANSLATE_NOOP("Commands", "&Disable"),
        QT_TRANSLATE_NOOP("Commands", "Disable the password manager.\nDisable Pwd Manager")},
    CommandInfo{cmd::kPasswordManagerEnable, "passwordManagerEnable",
                QT_TRANSLATE_NOOP("Commands", "&Enable"),
                QT_TRANSLATE_NOOP("Commands", "Enable the password manager\nEnable Pwd Manager")},
    CommandInfo{cmd::kSlideShowOptions, "slideShowOptions",
                QT_TRANSLATE_NOOP("Commands", "&Options..."),
                QT_TRANSLATE_NOOP("Commands", "Configure slide show options\nSlide Show Options")},
    CommandInfo{cmd::kSlideShowSetFolder, "slideShowSetFolder",
                QT_TRANSLATE_NOOP("Commands", "Set Source &Folder..."),
                QT_TRANSLATE_NOOP(
                    "Commands",
                    "Specify the image source folder for the slide show\nSet Slide Show Files")},
    CommandInfo{cmd::kSlideShowBegin, "slideShowBegin", QT_TRANSLATE_NOOP("Commands", "&Begin"),
                QT_TRANSLATE_NOOP("Commands", "Start slide show\nStart Slide Show")},
    CommandInfo{cmd::kSlideShowStop, "slideShowStop", QT_TRANSLATE_NOOP("Commands", "&Stop"),
                QT_TRANSLATE_NOOP("Commands", "Stop slide show\nStop Slide Show")},
    CommandInfo{cmd::kSlideShowPause, "slideShowPause",
                QT_TRANSLATE_NOOP("Commands", "&Pause\tSpace"),
                QT_TRANSLATE_NOOP("Commands",
                                  "Hold the slide show on this image, or go on\nPause Slide Show")},
    CommandInfo{
        cmd::kSlideShowShuffle, "slideShowShuffle", QT_TRANSLATE_NOOP("Commands", "S&huffle"),
        QT_TRANSLATE_NOOP("Commands",
                          "Show the images of the next slide shows in a random order\nShuffle")},
    CommandInfo{cmd::kViewToolbar, "viewToolbar", QT_TRANSLATE_NOOP("Commands", "&Toolbar"),
                QT_TRANSLATE_NOOP("Commands", "Show or hide the toolbar\nToggle ToolBar")},
    CommandInfo{cmd::kViewStatusBar, "viewStatusBar", QT_TRANSLATE_NOOP("Commands", "&Status Bar"),
                QT_TRANSLATE_NOOP("Commands", "Show or hide the status bar\nToggle StatusBar")},
    CommandInfo{cmd::kFileSingleWindow, "fileSingleWindow",
                QT_TRANSLATE_NOOP("Commands", "Open Files in One &Window"),
                QT_TRANSLATE_NOOP("Commands",
                                  "Starting Korrin with a file again opens it in this window\n"
                                  "One Window")},
    CommandInfo{cmd::kViewImageDetails, "viewImageDetails",
                QT_TRANSLATE_NOOP("Commands", "I&mage Information\tCtrl+I"),
                QT_TRANSLATE_NOOP("Commands",
                                  "Show or hide the size, file, colour profile and camera of the "
                                  "image\nImage Information")},
    CommandInfo{cmd::kViewThumbnailStrip, "viewThumbnailStrip",
                QT_TRANSLATE_NOOP("Commands", "T&humbnail Strip"),
                QT_TRANSLATE_NOOP("Commands",
                                  "Show or hide the pictures of the folder along the bottom of "
                                  "the window\nThumbnail Strip")},
    CommandInfo{cmd::kViewFullScreen, "viewFullScreen",
                QT_TRANSLATE_NOOP("Commands", "F&ull Screen\tF11"),
                QT_TRANSLATE_NOOP("Commands",
                                  "Show the image on the whole screen; Esc ends it\nFull Screen")},
    CommandInfo{
        cmd::kViewFitToWindow, "viewFitToWindow",
        QT_TRANSLATE_NOOP("Commands", "&Fit to Window\tCtrl+0"),
        QT_TRANSLATE_NOOP("Commands", "Shrink large images to fit the window\nFit to Window")},
    CommandInfo{cmd::kViewActualSize, "viewActualSize",
                QT_TRANSLATE_NOOP("Commands", "&Actual Size\tCtrl+1"),
                QT_TRANSLATE_NOOP("Commands", "Show the image at its own size\nActual Size")},
    CommandInfo{cmd::kViewZoomIn, "viewZoomIn", QT_TRANSLATE_NOOP("Commands", "Zoom &In\tCtrl++"),
                QT_TRANSLATE_NOOP("Commands", "Enlarge the image\nZoom In")},
    CommandInfo{cmd::kViewZoomOut, "viewZoomOut",
                QT_TRANSLATE_NOOP("Commands", "Zoom &Out\tCtrl+-"),
                QT_TRANSLATE_NOOP("Commands", "Reduce the image\nZoom Out")},
    CommandInfo{cmd::kViewNextImage, "viewNextImage",
                QT_TRANSLATE_NOOP("Commands", "&Next Image\tPage Down"),
                QT_TRANSLATE_NOOP("Commands", "Show the next image of the folder\nNext Image")},
    CommandInfo{
        cmd::kViewPreviousImage, "viewPreviousImage",
        QT_TRANSLATE_NOOP("Commands", "&Previous Image\tPage Up"),
        QT_TRANSLATE_NOOP("Commands", "Show the previous image of the folder\nPrevious Image")},
    CommandInfo{cmd::kViewFirstImage, "viewFirstImage",
                QT_TRANSLATE_NOOP("Commands", "Fi&rst Image\tHome"),
                QT_TRANSLATE_NOOP("Commands", "Show the first image of the folder\nFirst Image")},
    CommandInfo{cmd::kViewLastImage, "viewLastImage",
                QT_TRANSLATE_NOOP("Commands", "&Last Image\tEnd"),
                QT_TRANSLATE_NOOP("Commands", "Show the last image of the folder\nLast Image")},
    CommandInfo{
        cmd::kViewWheelSteps, "viewWheelSteps",
        QT_TRANSLATE_NOOP("Commands", "&Wheel Steps Through Images"),
        QT_TRANSLATE_NOOP(
            "Commands",
            "The mouse wheel shows the next or previous image while the image fits\nWheel Steps")},
    CommandInfo{
        cmd::kViewCentreSmall, "viewCentreSmall",
        QT_TRANSLATE_NOOP("Commands", "&Centre Small Images"),
        QT_TRANSLATE_NOOP(
            "Commands", "Show images smaller than the window in its middle\nCentre Small Images")},
    CommandInfo{cmd::kViewSortByName, "viewSortByName",
                QT_TRANSLATE_NOOP("Commands", "Sort by &Name"),
                QT_TRANSLATE_NOOP(
                    "Commands", "Step through the folder by name, numbers in order\nSort by Name")},
    CommandInfo{cmd::kViewSortByDate, "viewSortByDate",
                QT_TRANSLATE_NOOP("Commands", "Sort by &Date"),
                QT_TRANSLATE_NOOP(
                    "Commands",
                    "Step through the folder from the oldest file to the newest\nSort by Date")},
    CommandInfo{cmd::kViewSortBySize, "viewSortBySize",
                QT_TRANSLATE_NOOP("Commands", "Sort by Si&ze"),
                QT_TRANSLATE_NOOP(
                    "Commands",
                    "Step through the folder from the smallest file to the largest\nSort by Size")},
    CommandInfo{cmd::kPreferences, "preferences", QT_TRANSLATE_NOOP("Commands", "Preferences..."),
                QT_TRANSLATE_NOOP("Commands", "View and edit program settings\nPreferences")},
    CommandInfo{
        cmd::kAppAbout, "appAbout", QT_TRANSLATE_NOOP("Commands", "&About Korrin..."),
        QT_TRANSLATE_NOOP("Commands",
                          "Display program information, version number and copyright\nAbout")},
    CommandInfo{cmd::kEditCopy, "editCopy", QT_TRANSLATE_NOOP("Commands", "&Copy Image\tCtrl+C"),
                QT_TRANSLATE_NOOP("Commands", "Copy the image and put it on the Clipboard\nCopy")},
    CommandInfo{
        cmd::kEditCut, "editCut", "",
        QT_TRANSLATE_NOOP("Commands", "Cut the selection and put it on the Clipboard\nCut")},
    CommandInfo{
        cmd::kEditPaste, "editPaste", QT_TRANSLATE_NOOP("Commands", "&Paste as New Image\tCtrl+V"),
        QT_TRANSLATE_NOOP("Commands", "Show the picture on the Clipboard as a new image\nPaste")},
    CommandInfo{
        cmd::kImageRotateLeft, "imageRotateLeft",
        QT_TRANSLATE_NOOP("Commands", "Rotate &Left\tCtrl+L"),
        QT_TRANSLATE_NOOP("Commands", "Turn the image a quarter turn to the left\nRotate Left")},
    CommandInfo{
        cmd::kImageRotateRight, "imageRotateRight",
        QT_TRANSLATE_NOOP("Commands", "Rotate &Right\tCtrl+R"),
        QT_TRANSLATE_NOOP("Commands", "Turn the image a quarter turn to the right\nRotate Right")},
    CommandInfo{cmd::kImageRotate180, "imageRotate180",
                QT_TRANSLATE_NOOP("Commands", "Rotate &Half a Turn"),
                QT_TRANSLATE_NOOP("Commands", "Turn the image upside down\nRotate 180 Degrees")},
    CommandInfo{cmd::kImageMirror, "imageMirror", QT_TRANSLATE_NOOP("Commands", "&Mirror\tCtrl+M"),
                QT_TRANSLATE_NOOP("Commands", "Mirror the image left to right\nMirror")},
    CommandInfo{cmd::kViewContextMenu, "viewContextMenu", "",
                QT_TRANSLATE_NOOP("Commands", "Show the commands for the picture\nContext Menu")},
    CommandInfo{cmd::kHelpShortcuts, "helpShortcuts",
                QT_TRANSLATE_NOOP("Commands", "&Keyboard Shortcuts\tF1"),
                QT_TRANSLATE_NOOP("Commands", "List the keys of the commands\nKeyboard Shortcuts")},
    CommandInfo{cmd::kEditUndo, "editUndo", "",
                QT_TRANSLATE_NOOP("Commands", "Undo the last action\nUndo")},
    CommandInfo{cmd::kNextPane, "nextPane", "",
                QT_TRANSLATE_NOOP("Commands", "Switch to the next window pane\nNext Pane")},
    CommandInfo{
        cmd::kPrevPane, "prevPane", "",
        QT_TRANSLATE_NOOP("Commands", "Switch back to the previous window pane\nPrevious Pane")},
};

// The array's size and element type are deduced, so an item can be added without changing a count,
// but each element must have the same type, kSeparator included. The order here is the order of
// the menu. Rename, Copy To, Move To, Delete and Open Containing Folder need a file that is still
// there, whereas the Save commands and Close need only a loaded image. Ask Before Deleting is a
// toggle and stays enabled even during a slide show or batch.
constexpr std::array kFileItems{
    cmd::kFileOpen,       cmd::kFileClose,  cmd::kFileSave,          cmd::kFileSaveAs,
    cmd::kFileSaveAsKrn,  kSeparator,       cmd::kFileRename,        cmd::kFileCopyTo,
    cmd::kFileMoveTo,     cmd::kFileDelete, cmd::kFileConfirmDelete, cmd::kFileSingleWindow,
    cmd::kFileOpenFolder, kSeparator,       cmd::kBatchToKrn,        cmd::kBatchFromKrn,
    kSeparator,           cmd::kFilePrint,  cmd::kFilePrintPreview,  cmd::kFilePrintSetup,
    kSeparator,           cmd::kAppExit};
// The enable rules for these two are opposites on loggedIn, so when the document is idle exactly
// one of them can be chosen, and during a slide show, a batch or an opening neither can.
constexpr std::array kPasswordItems{cmd::kPasswordManagerDisable, cmd::kPasswordManagerEnable};
// Begin and Stop are not enabled together: Begin, like the options, the folder and Shuffle, needs
// an idle document, while Stop and Pause need a running show. Shuffle therefore can't be switched
// in the middle of a show, which fits its prompt, since it speaks of the next slide shows.
constexpr std::array kSlideShowItems{
    cmd::kSlideShowOptions, cmd::kSlideShowSetFolder, kSeparator, cmd::kSlideShowBegin,
    cmd::kSlideShowStop,    cmd::kSlideShowPause,     kSeparator, cmd::kSlideShowShuffle};
// Separators part the groups: window parts, zoom, stepping, sort order, then the wheel, centring
// and preferences. The three sort items behave as one choice, because their check marks all
// compare against the same order value. The first five items have no rule in
// DocumentCommandEnabled or ViewCommandEnabled, so their state has to come from another rule or,
// failing that, from having a handler.
constexpr std::array kViewItems{cmd::kViewToolbar,
                                cmd::kViewStatusBar,
                                cmd::kViewImageDetails,
                                cmd::kViewThumbnailStrip,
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
                                cmd::kViewSortByName,
                                cmd::kViewSortByDate,
                                cmd::kViewSortBySize,
                                kSeparator,
                                cmd::kViewWheelSteps,
                                cmd::kViewCentreSmall,
                                cmd::kPreferences};
// Paste differs from its neighbours: it needs only an idle document, as it brings in a new image,
// while Copy, the rotations and Mirror also need an image already loaded.
constexpr std::array kImageItems{
    cmd::kEditCopy,         cmd::kEditPaste,      kSeparator,       cmd::kImageRotateLeft,
    cmd::kImageRotateRight, cmd::kImageRotate180, cmd::kImageMirror};
// Neither command depends on an image. About still waits for an idle document, while Keyboard
// Shortcuts has no rule in the document's or the view's switch.
constexpr std::array kHelpItems{cmd::kHelpShortcuts, kSeparator, cmd::kAppAbout};

// Each command here also stands in a main menu, so both places show the same text from kCommands.
// The list is fixed and does not change with the state; the enable rules do that work. During a
// slide show, for example, Open, Rename, Copy and the rotations are disabled because the document
// is not idle, while Next, Previous and Stop stay available. Without a show, Stop is the one that
// is disabled.
constexpr std::array kViewContextItems{cmd::kFileOpen,
                                       cmd::kFileClose,
                                       cmd::kFileSaveAs,
                                       kSeparator,
                                       cmd::kFileRename,
                                       cmd::kFileDelete,
                                       kSeparator,
                                       cmd::kEditCopy,
                                       cmd::kEditPaste,
                                       kSeparator,
                                       cmd::kImageRotateLeft,
                                       cmd::kImageRotateRight,
                                       cmd::kImageRotate180,
                                       cmd::kImageMirror,
                                       kSeparator,
                                       cmd::kViewFitToWindow,
                                       cmd::kViewActualSize,
                                       cmd::kViewFullScreen,
                                       kSeparator,
                                       cmd::kViewNextImage,
                                       cmd::kViewPreviousImage,
                                       kSeparator,
                                       cmd::kSlideShowStop};

// Pairs each title with its item list, in the order the menus are handed out. The titles are
// source text like those in kCommands and need the same "Commands" context, because MenuTitle
// looks them up there. A new menu needs both an item array above and an entry here; an array alone
// is not reached through MainMenu.
const std::array kMenu{
    MenuPopup{QT_TRANSLATE_NOOP("Commands", "&File"), kFileItems},
    MenuPopup{QT_TRANSLATE_NOOP("Commands", "&Image"), kImageItems},
    MenuPopup{QT_TRANSLATE_NOOP("Commands", "&Password Manager"), kPasswordItems},
    MenuPopup{QT_TRANSLATE_NOOP("Commands", "&Slide Show"), kSlideShowItems},
    MenuPopup{QT_TRANSLATE_NOOP("Commands", "&View"), kViewItems},
    MenuPopup{QT_TRANSLATE_NOOP("Commands", "&Help"), kHelpItems},
};

// Each button repeats a command from the menus, so it shares that command's number, enable rule
// and texts. The order is independent of the menus: Enable comes before Disable here, but after it
// in kPasswordItems. A command with an empty menu text could still be added, since its tooltip
// comes from the prompt.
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

// Maps keys to commands; each key sequence appears once, but a command may have several, as Copy
// has Ctrl+C and Ctrl+Ins. The key shown in a menu is separate text inside kCommands and does not
// follow this table, so a changed key must be changed in both places. The spelling may differ
// between them: the menu says Page Down where this table says PgDown. These strings are not marked
// for translation. A key whose command is disabled stays listed, such as Space for Pause when no
// slide show runs.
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
    Accelerator{"Ctrl+I", cmd::kViewImageDetails},
    Accelerator{"Ctrl+W", cmd::kFileClose},
    Accelerator{"Ctrl+L", cmd::kImageRotateLeft},
    Accelerator{"Ctrl+R", cmd::kImageRotateRight},
    Accelerator{"Ctrl+M", cmd::kImageMirror},
    Accelerator{"Shift+F10", cmd::kViewContextMenu},
    Accelerator{"Menu", cmd::kViewContextMenu},
    Accelerator{"F1", cmd::kHelpShortcuts},
    Accelerator{"Space", cmd::kSlideShowPause},
    Accelerator{"Del", cmd::kFileDelete},
    Accelerator{"F2", cmd::kFileRename},
};

}  // namespace

// The span views a constant array with static lifetime, so a caller may keep it, and pointers to
// its entries, for as long as the program runs.
std::span<const CommandInfo> AllCommands() { return kCommands; }

// Searches from the front, so the table needs no sorting by number, and if a number were entered
// twice the first entry would win. The pointer refers to the table itself: the caller must not
// delete it, and it does not go stale.
const CommandInfo* FindCommand(int id) {
  for (const CommandInfo& info : kCommands) {
    if (info.id == id) return &info;
  }
  // A number without an entry ends here, so callers have to check for null before they pass the
  // result on by reference. kSeparator has no entry of its own in kCommands; code that walks a
  // menu or toolbar list should deal with separators before it looks up a command.
  return nullptr;
}

namespace {

// Looks up the current translation of a table text. The context must be the same "Commands" that
// the QT_TRANSLATE_NOOP marks use, or the lookup would search under a different key.
QString Translated(std::string_view text) {
  // A string_view does not promise a terminating zero, so the text is copied into a std::string
  // first. That temporary lives until the end of the full expression, which keeps the pointer
  // valid throughout the call.
  return TranslatedText("Commands", std::string(text).c_str());
}

}  // namespace

// The result still holds the `&` and, where there is one, the tab with the key, as in
// "&Open...\tCtrl+O"; a caller that wants plain words has to remove them.
QString MenuText(const CommandInfo& info) {
  // The emptiness test is made on the source text, before translation. For kFileNew the menu text
  // is empty, so the result is the tooltip "New", which has no mnemonic and no key.
  return info.menuText.empty() ? TooltipText(info) : Translated(info.menuText);
}

// The long description: the part of the prompt before the first newline. For kFileOpen that is
// "Open an existing image file".
QString PromptText(const CommandInfo& info) {
  // The split is done after translation, so a translated prompt must keep the newline. Without
  // one, section 0 is the whole string, and the tooltip words would appear in the description or
  // the tooltip would be empty.
  return Translated(info.prompt).section(QLatin1Char('\n'), 0, 0);
}

// The short name: what follows the first newline of the prompt, "Open" for kFileOpen. MenuText
// relies on it too, so a command without a menu text needs this second part in order to have any
// label.
QString TooltipText(const CommandInfo& info) {
  // With no end given, the section runs to the end of the string, so further newlines would stay
  // in the tooltip. A prompt without a newline gives an empty string.
  return Translated(info.prompt).section(QLatin1Char('\n'), 1);
}

// The `&` stays in the title, so "&File" keeps its mnemonic, and a translation can place it on
// another letter.
QString MenuTitle(const MenuPopup& popup) { return Translated(popup.title); }

// Titles come out untranslated in these entries; pass each one to MenuTitle before showing it.
std::span<const MenuPopup> MainMenu() { return kMenu; }
// The list includes kSeparator values between the groups, so its length is not the number of
// buttons.
std::span<const int> ToolbarButtons() { return kToolbar; }
// Has the same form as the toolbar list, separators included, so both can be walked in the same
// way.
std::span<const int> ViewContextMenu() { return kViewContextItems; }
// Entries keep the table's order, so where a command has several keys, a caller that takes the
// first match gets the one its menu text shows, such as Ctrl+V for Paste.
std::span<const Accelerator> AcceleratorTable() { return kAccelerators; }
