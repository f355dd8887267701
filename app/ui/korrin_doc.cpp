/*
 * Holds the document's picture, path and title, and announces changes to them through signals
 * rather than by calling the views. Menu commands pass through three methods: HandlesCommand tells
 * whether an id belongs to the document, OnUpdateCommand whether it is enabled just now, and
 * OnCommand runs it. The enabled state is computed from a fresh snapshot of the document and the
 * login on every request, so there is no cached state to keep in step.
 */
#include "app/ui/korrin_doc.h"

#include <QFileInfo>

#include "app/core/settings_store.h"
#include "app/ui/command_ids.h"
#include "app/ui/korrin_app.h"
#include "app/ui/widget_prompts.h"
#include "imagelib/core/image_error.h"

namespace {

const QString kDefaultTitle = QStringLiteral("Untitled");

}  // namespace

// The title is set directly, not through SetTitle, so no signal is sent during construction.
CKorrinDoc::CKorrinDoc(QObject* parent) : QObject(parent), m_title(kDefaultTitle) {
  setObjectName(QStringLiteral("document"));
  // The slide folder is read from the settings once, here, so the settings must be loaded before a
  // document is created.
  m_slideFolder = QString::fromStdString(theSettings.GetSlideShowDir());
}

CKorrinDoc::~CKorrinDoc() = default;

bool CKorrinDoc::OpenImageFile(const QString& path) {
  // The image object does the loading; until it is wired in, nothing can be
  // loaded and the open ends as a failed open does: the error box with the
  // path, no image, and the earlier path and title kept.
  m_displayBitmap = QImage();
  // Sent before the error box, which is modal, so that the views hear of the cleared picture
  // before the box waits for the user.
  UpdateAllViews(HINT_NEW_IMAGE);
  // Both texts go into one arg() call, which fills the places in a single pass: a path that itself
  // contains "%2" stays as it is. The null parent puts the box over the main window.
  ShowAppMessageBox(nullptr,
                    QStringLiteral("%1\nError : %2")
                        .arg(path, QString::fromStdString(ImageErrorText(kErrOpenFile))),
                    MessageButtons::Ok, MessageIcon::Exclamation);
  return false;
}

bool CKorrinDoc::SaveImageToPath(const QString& path) {
  ShowAppMessageBox(nullptr,
                    QStringLiteral("%1\nError : %2")
                        .arg(path, QString::fromStdString(ImageErrorText(kErrWriteFile))),
                    MessageButtons::Ok, MessageIcon::Exclamation);
  return false;
}

QString CKorrinDoc::GetCreatedByText() const { return QString(); }

// The title follows from the path: "/pics/cat.png" gives "cat.png". A title of another kind must
// therefore be set after the path, not before it.
void CKorrinDoc::SetPathName(const QString& path) {
  m_pathName = path;
  SetTitle(QFileInfo(path).fileName());
}

// The signal is sent even when the title is the same as before.
void CKorrinDoc::SetTitle(const QString& title) {
  m_title = title;
  emit titleChanged();
}

// Clears the path without SetPathName, which would derive an empty title from an empty path
// instead of the default one.
void CKorrinDoc::OnNewDocument() {
  m_pathName.clear();
  SetTitle(kDefaultTitle);
}

void CKorrinDoc::UpdateAllViews(int hint) { emit viewsUpdated(hint); }

// The picture is stored before the signal goes out, so a view that reads it in response gets the
// new one.
void CKorrinDoc::SetDisplayBitmap(QImage bitmap) {
  m_displayBitmap = std::move(bitmap);
  UpdateAllViews(HINT_NEW_IMAGE);
}

DocumentCommandState CKorrinDoc::CommandState() const {
  DocumentCommandState state;
  state.imageLoaded = HasDisplayBitmap();
  state.slideShowRunning = m_slideShowRunning;
  state.batchRunning = m_batchRunning;
  CKorrinApp* app = KorrinApp();
  // Without an application object the user counts as logged out; the null test must stay first, as
  // it guards the call after it.
  state.loggedIn = app != nullptr && app->GetPasswordManager().IsLoggedIn();
  return state;
}

// These ids must match the cases of OnCommand: one listed only here would be claimed and then do
// nothing.
bool CKorrinDoc::HandlesCommand(int commandId) const {
  switch (commandId) {
    case cmd::kFileOpen:
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
    case cmd::kFileSaveAsKrn:
    case cmd::kBatchToKrn:
    case cmd::kBatchFromKrn:
    case cmd::kSlideShowOptions:
    case cmd::kSlideShowSetFolder:
    case cmd::kSlideShowBegin:
    case cmd::kSlideShowStop:
    case cmd::kPreferences: return true;
    default: return false;
  }
}

void CKorrinDoc::OnCommand(int commandId) {
  switch (commandId) {
    case cmd::kFileOpen: OnFileOpen(); break;
    case cmd::kFileSave: OnFileSave(); break;
    case cmd::kFileSaveAs: OnFileSaveAs(); break;
    case cmd::kFileSaveAsKrn: OnFileSaveAsKrn(); break;
    case cmd::kBatchToKrn: OnBatchToKrn(); break;
    case cmd::kBatchFromKrn: OnBatchFromKrn(); break;
    case cmd::kSlideShowOptions: OnSlideShowOptions(); break;
    case cmd::kSlideShowSetFolder: OnSlideShowSetFolder(); break;
    case cmd::kSlideShowBegin: OnSlideShowBegin(); break;
    case cmd::kSlideShowStop: OnSlideShowStop(); break;
    case cmd::kPreferences: OnPreferences(); break;
    default: break;
  }
}

// An empty result means that the document has no say over this command, which differs from a
// result that says it is disabled.
std::optional<CommandUpdate> CKorrinDoc::OnUpdateCommand(int commandId) const {
  std::optional<bool> enabled = DocumentCommandEnabled(commandId, CommandState());
  if (!enabled) return std::nullopt;
  return CommandUpdate{*enabled, {}};
}

// The result can be dropped because SaveImageToPath shows the error box itself.
void CKorrinDoc::OnFileSave() { SaveImageToPath(m_pathName); }
