#include "app/ui/shell/korrin_app.h"
#include "app/ui/controls/control_accessibility.h"
#include "app/ui/shell/translations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>

#include "app/core/image/image_graphics.h"
#include "app/core/image/image_prefetch.h"
#include "app/core/image/reduced_picture.h"
#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"
#include "app/core/settings/window_colour.h"
#include "app/ui/controls/splash_window.h"
#include "app/ui/desktop/bitmap_resources.h"
#include "app/ui/desktop/file_type_registration.h"
#include "app/ui/desktop/single_window.h"
#include "app/ui/desktop/system_metrics.h"
#include "app/ui/desktop/window_placement.h"
#include "app/ui/dialogs/about_dialog.h"
#include "app/ui/dialogs/cancel_request.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/shell/app_texts.h"
#include "app/ui/shell/command_ids.h"
#include "app/ui/shell/korrin_doc.h"
#include "app/ui/shell/main_frame.h"
#include "app/ui/view/korrin_view.h"
#include "app/ui/view/thumbnail_strip.h"
#include "imagelib/core/decoded_rows.h"
#include "imagelib/core/image_memory.h"
#include "platform/desktop/app_data_folder.h"
#include "platform/desktop/executable_path.h"
#include "platform/desktop/owner_name.h"

CKorrinApp::CKorrinApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("korrin"));
  setDesktopFileName(QStringLiteral("korrin"));
  InstallControlAccessibility();
  (void)InstallTranslations(*this);
  // What Qt's own widgets remember (the file dialog its recent folders, which
  // name where private pictures are) stays in the viewer's own folder, not
  // in the settings every Qt program of the desktop shares.
  const std::string ownFolder = platform::AppDataFolder();
  if (!ownFolder.empty()) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(ownFolder));
  }
  const QIcon icon = LoadIconResource(resource::kMainIcon);
  if (!icon.isNull()) setWindowIcon(icon);
  installEventFilter(this);
  settingsSave_.setSingleShot(true);
  settingsSave_.setInterval(0);
  connect(&settingsSave_, &QTimer::timeout, this, [] { theSettings.Save(); });
}

CKorrinApp::~CKorrinApp() {
  removeEventFilter(this);
  mainFrame_.reset();
  doc_.reset();
}

void CKorrinApp::AdoptPrefetcher(std::unique_ptr<ImagePrefetcher> prefetcher) {
  prefetcher_ = std::move(prefetcher);
}

CKorrinApp* KorrinApp() { return qobject_cast<CKorrinApp*>(QCoreApplication::instance()); }

int CKorrinApp::Run() {
  const CommandLineInfo info = ParseCommandLine(arguments().mid(1));
  for (const QString& note : info.notes) {
    std::fprintf(stderr, "korrin: note: %s\n", qPrintable(note));
  }
  if (info.action == CommandLineInfo::Action::Error) {
    std::fputs(qPrintable(CommandLineErrorText(info)), stderr);
    return 2;
  }
  int code = 0;
  switch (InitInstance(info)) {
    case StartResult::Run: code = exec(); break;
    case StartResult::Finished: code = 0; break;
    case StartResult::Failed: code = 1; break;
  }
  ExitInstance();
  return code;
}

namespace {

// Metafiles are rendered onto the desktop's window colour.
COLORREF DesktopWindowColour() {
  const QColor c = GetSystemColour(SystemColour::Window);
  return MakeColorRef(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
}

}  // namespace

CKorrinApp::StartResult CKorrinApp::InitInstance(const CommandLineInfo& info) {
  passwordManagerDisabled_ = true;
  ClearCancelRequest();
  SetProgressPumpHook(&PumpWidgetEvents);
  SetWindowColourSource(&DesktopWindowColour);
  BindImageGraphicsInProcess();

  theSettings.SetPrompts(&prompts_);
  theSettings.Load();
  // Every change is written as soon as the events of the moment are done,
  // so that a program ended by a signal, a crash or a lost display keeps
  // what the user chose.
  theSettings.SetChangeHandler([this] { settingsSave_.start(); });
  SetMaxImagePixels(theSettings.GetMaxPixels());
  if (info.action == CommandLineInfo::Action::OpenFile && prefetcher_ != nullptr &&
      GetFitToWindow(theSettings)) {
    // The whole picture read smaller while the window is made.
    const QSize box = CKorrinDoc::FittedPictureBox();
    prefetcher_->WantReduced(QFileInfo(info.fileName).absoluteFilePath().toStdString(), box.width(),
                             box.height());
  }

  CSplashWindow::EnableSplashScreen(!info.hadArguments);

  if (info.action == CommandLineInfo::Action::Unregister) {
    UnregisterFileType(UserDataHome());
    return StartResult::Finished;
  }

  // A later start with a file hands it to the viewer already running.
  if (info.action == CommandLineInfo::Action::OpenFile && GetSingleWindow(theSettings) &&
      HandFileToRunningViewer(
          SingleWindowSocketPath(QString::fromStdString(platform::AppDataFolderPath())),
          QFileInfo(info.fileName).absoluteFilePath())) {
    handedOver_ = true;
    return StartResult::Finished;
  }

  if (!CreateDocumentTemplate()) return StartResult::Failed;
  RegisterShellFileTypes();

  const StartResult result = ProcessShellCommand(info);
  if (result != StartResult::Run) return result;

  const ::ImageSize picture = doc_->GetImage().GetSize();
  const std::optional<QRect> geometry = FirstWindowGeometry(QSize(picture.cx, picture.cy));
  if (!mainFrame_->isVisible()) {
    ShowMainWindow(geometry);
  } else if (geometry && !doc_->HasDisplayBitmap()) {
    // Shown early for a picture that then failed: the window of no picture.
    mainFrame_->setGeometry(*geometry);
  }
  mainFrame_->update();
  UpdateSingleWindowServer();
  return StartResult::Run;
}

void CKorrinApp::UpdateSingleWindowServer() {
  if (!GetSingleWindow(theSettings)) {
    singleWindow_.reset();
    return;
  }
  if (singleWindow_ != nullptr) return;
  singleWindow_ = std::make_unique<SingleWindowServer>(
      SingleWindowSocketPath(QString::fromStdString(platform::AppDataFolderPath())),
      [this](const QString& file) { return TakeHandedOverFile(file); });
}

bool CKorrinApp::TakeHandedOverFile(const QString& file) {
  if (mainFrame_ == nullptr || doc_ == nullptr || !doc_->IsIdle() ||
      activeModalWidget() != nullptr || QFileInfo(file).isRelative()) {
    return false;
  }
  // Answered first, opened after: the open may ask for a password.
  QTimer::singleShot(0, mainFrame_.get(), [this, file] {
    if (mainFrame_->isMinimized()) mainFrame_->showNormal();
    mainFrame_->show();
    mainFrame_->raise();
    mainFrame_->activateWindow();
    if (doc_->IsIdle()) mainFrame_->OpenFile(file);
  });
  return true;
}

std::optional<QRect> CKorrinApp::FirstWindowGeometry(QSize picture) const {
  QScreen* screen = primaryScreen();
  if (screen == nullptr) return std::nullopt;
  return InitialWindowGeometry(screen->availableGeometry(), GetWindowPlace(theSettings), picture,
                               WindowChrome(*mainFrame_), QSize(800, 600),
                               mainFrame_->minimumSizeHint());
}

void CKorrinApp::ShowMainWindow(const std::optional<QRect>& geometry) {
  if (geometry) mainFrame_->setGeometry(*geometry);
  mainFrame_->show();
  // Without a window manager nobody else gives the new window the focus.
  mainFrame_->activateWindow();
  // The splash stays in front of the window it announces.
  if (CSplashWindow* splash = CSplashWindow::Current()) splash->raise();
}

void CKorrinApp::ShowWindowForIncomingRows() {
  if (const QSize fitted = doc_->IncomingFittedSize(); !fitted.isEmpty()) {
    // The whole picture is coming smaller: the window it will have shows now.
    if (!mainFrame_->isVisible()) ShowMainWindow(FirstWindowGeometry(fitted));
    return;
  }
  const DecodedRows* incoming = doc_->IncomingRows();
  if (mainFrame_->isVisible() || incoming == nullptr || incoming->Height() <= 0) return;
  const std::optional<QRect> geometry =
      FirstWindowGeometry(QSize(incoming->Width(), incoming->Height()));
  if (!geometry) return;
  // The view is smaller than the window it is in.
  const QScreen* screen = primaryScreen();
  const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  const int shown = static_cast<int>(std::ceil(geometry->height() * ratio));
  if (incoming->RowsDone() < std::min(incoming->Height(), shown)) return;
  ShowMainWindow(geometry);
}

bool CKorrinApp::CreateDocumentTemplate() {
  // The frame refers to the document, so an earlier pair goes frame first.
  mainFrame_.reset();
  view_ = nullptr;
  doc_ = std::make_unique<CKorrinDoc>(*this);
  if (prefetcher_ == nullptr) {
    prefetcher_ = std::make_unique<ImagePrefetcher>(ImagePrefetcher::DefaultBudget());
  }
  doc_->SetPrefetcher(prefetcher_.get());
  view_ = new CKorrinView(doc_.get(), *this);
  mainFrame_ = std::make_unique<CMainFrame>(doc_.get(), view_, view_, this, *this);
  if (!mainFrame_->Create()) {
    mainFrame_.reset();
    view_ = nullptr;
    doc_.reset();
    return false;
  }
  mainFrame_->AddThumbnailStrip(new ThumbnailStrip(*view_, *this));
  return true;
}

void CKorrinApp::RegisterShellFileTypes() {
  const QString executable = QString::fromStdString(platform::ExecutablePath());
  switch (FindInstalledFileType(InstalledDataDirs(executable), UserDataHome())) {
    case InstalledFileType::InDataHome:
      // Installed into the user's own prefix: the files there are the
      // installation's.
      return;
    case InstalledFileType::Elsewhere:
      // An entry of ours left in the user's folder (from a build run before
      // the installation) would hide the installed one.
      if (QFileInfo::exists(FileTypeFilesIn(UserDataHome()).desktopEntry)) {
        UnregisterFileType(UserDataHome());
      }
      return;
    case InstalledFileType::None: break;
  }
  RegisterFileType(ApplicationFileType(executable), UserDataHome());
}

CKorrinApp::StartResult CKorrinApp::ProcessShellCommand(const CommandLineInfo& info) {
  const QString path =
      info.fileName.isEmpty() ? QString() : QFileInfo(info.fileName).absoluteFilePath();
  switch (info.action) {
    case CommandLineInfo::Action::NewDocument: doc_->OnNewDocument(); return StartResult::Run;
    case CommandLineInfo::Action::OpenFile: {
      // The window shows as soon as it can show the picture's top rows.
      const QMetaObject::Connection early = connect(doc_.get(), &CKorrinDoc::incomingRowsChanged,
                                                    this, &CKorrinApp::ShowWindowForIncomingRows);
      const bool opened = doc_->OpenImageFile(path);
      disconnect(early);
      // A file manager starts the viewer this way: a file that cannot be
      // opened (missing, damaged, a wrong or no password) leaves an empty
      // window behind its error box, not a program that vanishes.
      if (!opened) doc_->OnNewDocument();
      return StartResult::Run;
    }
    case CommandLineInfo::Action::PrintFile:
    case CommandLineInfo::Action::PrintFileTo:
      // Printing from the command line opens the file, prints it and ends
      // without showing the window.
      if (!doc_->OpenImageFile(path)) return StartResult::Failed;
      return view_->PrintDirect(info.printerName) ? StartResult::Finished : StartResult::Failed;
    case CommandLineInfo::Action::Unregister:
    case CommandLineInfo::Action::ShowHelp:
    case CommandLineInfo::Action::ShowVersion: return StartResult::Finished;
    case CommandLineInfo::Action::Error: return StartResult::Failed;
  }
  return StartResult::Failed;
}

void CKorrinApp::ExitInstance() {
  // The window opens where it was, the next time.
  // (A window that was closed kept its place as it closed.)
  if (mainFrame_ != nullptr) RememberWindowPlace(theSettings, *mainFrame_);
  singleWindow_.reset();
  settingsSave_.stop();
  theSettings.SetChangeHandler(nullptr);
  if (!handedOver_) theSettings.Save();
  theSettings.SetPrompts(nullptr);
  if (CSplashWindow* splash = CSplashWindow::Current()) delete splash;
  mainFrame_.reset();
  view_ = nullptr;
  doc_.reset();
  SetProgressPumpHook(nullptr);
  SetWindowColourSource(nullptr);
  ClearCancelRequest();
}

void CKorrinApp::SetStatusText(const QString& text) {
  if (mainFrame_ != nullptr) mainFrame_->SetStatusText(text);
}

void CKorrinApp::SetZoomText(const QString& text) {
  if (mainFrame_ != nullptr) mainFrame_->SetZoomText(text);
}

void CKorrinApp::SetPositionText(const QString& text) {
  if (mainFrame_ != nullptr) mainFrame_->SetPositionText(text);
}

std::string CKorrinApp::GetOwnerName() const { return platform::OwnerName(); }

CSettingsStore& CKorrinApp::GetSettings() { return theSettings; }

const CSettingsStore& CKorrinApp::GetSettings() const { return theSettings; }

QPrinter* CKorrinApp::GetPrinter() {
  if (printer_ == nullptr) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return printer_.get();
}

bool CKorrinApp::HandlesCommand(int commandId) const {
  switch (commandId) {
    case cmd::kAppAbout:
    case cmd::kFileNew:
    case cmd::kFilePrintSetup:
    case cmd::kFileSingleWindow:
    case cmd::kAppExit: return true;
    default: return false;
  }
}

void CKorrinApp::OnCommand(int commandId) {
  switch (commandId) {
    case cmd::kAppAbout: OnAppAbout(); break;
    case cmd::kFileNew:
      if (doc_ != nullptr) doc_->OnNewDocument();
      break;
    case cmd::kFilePrintSetup: OnFilePrintSetup(); break;
    case cmd::kFileSingleWindow:
      SetSingleWindow(theSettings, !GetSingleWindow(theSettings));
      UpdateSingleWindowServer();
      break;
    case cmd::kAppExit:
      if (mainFrame_ != nullptr) mainFrame_->close();
      break;
    default: break;
  }
}

std::optional<CommandUpdate> CKorrinApp::OnUpdateCommand(int commandId) const {
  if (commandId == cmd::kFileSingleWindow) return CommandUpdate{true, GetSingleWindow(theSettings)};
  return std::nullopt;
}

void CKorrinApp::OnAppAbout() {
  CAboutDialog about(mainFrame_.get());
  ExecModalDialog(about);
}

void CKorrinApp::OnFilePrintSetup() {
  QPageSetupDialog dialog(GetPrinter(), mainFrame_.get());
  ExecModalDialog(dialog);
}

bool CKorrinApp::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches the window first and is then passed on to widgets;
  // it is counted at the window only.
  if (event->type() == QEvent::KeyPress && mainFrame_ != nullptr && watched->isWindowType()) {
    mainFrame_->ObserveKeyEvent(event);
  }
  if (CSplashWindow::PreTranslateAppEvent(event)) return true;
  return QApplication::eventFilter(watched, event);
}
