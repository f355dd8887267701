#include "app/ui/shell/korrin_doc.h"
#include "app/ui/shell/app_texts.h"

#include <cstring>
#include <optional>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>

#include "app/core/batch/cancel_protocol.h"
#include "app/core/files/path_helpers.h"
#include "app/core/image/file_probe.h"
#include "app/core/image/image_error_box.h"
#include "app/core/image/image_prefetch.h"
#include "app/core/image/image_types.h"
#include "app/core/image/reduced_picture.h"
#include "app/core/image/sealed_image_io.h"
#include "app/core/image/unreadable_file.h"
#include "app/core/password_manager.h"
#include "app/core/prompts.h"
#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"
#include "app/core/translated_text.h"
#include "app/ui/desktop/wait_cursor.h"
#include "app/ui/dialogs/image_file_dialogs.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "app/ui/shell/batch_commands.h"
#include "app/ui/shell/command_ids.h"
#include "app/ui/shell/startup_trace.h"
#include "app/ui/view/display_colour.h"
#include "imagelib/core/decoded_rows.h"
#include "imagelib/core/image_error.h"
#include "imagelib/core/library_state.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/display.h"
#include "protect/krn_file_id.h"
#include "protect/password_key.h"
#include "protect/secure_wipe.h"

namespace {

ImageTypeCode TypeOfPath(const std::string& path) {
  return ImageTypeFromExtension(GetExtension(path));
}

// Records the file's key; a store that could not be written is the user's
// business, since the file will not open by itself after the next login.
void RememberPassword(PasswordManager& manager, Prompts& prompts, const std::string& file,
                      const PasswordKey& key, const KrnFileId& fileId) {
  std::string why;
  if (manager.AddPassword(file, key, fileId, &why) != AddPasswordResult::NotStored) return;
  prompts.ShowMessage(QCoreApplication::translate("Document",
                                                  "The password of %1 was not remembered: the "
                                                  "password store could not be written (%2).")
                          .arg(QString::fromStdString(file), QString::fromStdString(why))
                          .toStdString(),
                      MessageButtons::Ok, MessageIcon::Exclamation);
}

// Tells that a sealed file's key could not go into the manager's store: the
// file will ask for its password after the next login.
void TellKeyNotRemembered(Prompts& prompts, const std::string& file, const std::string& why) {
  prompts.ShowMessage(
      QCoreApplication::translate("Document", "The key of %1 was not remembered: %2.")
          .arg(QString::fromStdString(file), QString::fromStdString(why))
          .toStdString(),
      MessageButtons::Ok, MessageIcon::Exclamation);
}

// Tells the start and the end of an open, on every path out of it.
class OpeningNotice {
 public:
  explicit OpeningNotice(CKorrinDoc& doc) : doc_(doc) { emit doc_.openingChanged(true); }
  ~OpeningNotice() { emit doc_.openingChanged(false); }
  OpeningNotice(const OpeningNotice&) = delete;
  OpeningNotice& operator=(const OpeningNotice&) = delete;

 private:
  CKorrinDoc& doc_;
};

}  // namespace

CKorrinDoc::CKorrinDoc(ShellServices& services, QObject* parent)
    : QObject(parent), services_(services), title_(UntitledTitle()) {
  setObjectName(QStringLiteral("document"));
  m_slideFolder = QString::fromStdString(services_.GetSettings().GetSlideShowDir());
}

CKorrinDoc::~CKorrinDoc() = default;

void CKorrinDoc::ShowError(const QString& path, ImageError code,
                           std::optional<ReadDetails> details) {
  ShowImageError(services_.GetPrompts(), path.toStdString(), code, false, details);
}

void CKorrinDoc::Status(const QString& text) { services_.SetStatusText(text); }

PasswordManager* CKorrinDoc::LoggedInManager() const {
  PasswordManager& manager = services_.GetPasswordManager();
  return manager.IsLoggedIn() ? &manager : nullptr;
}

bool CKorrinDoc::OpenImageFile(const QString& path) {
  const OpeningNotice notice(*this);
  const std::string file = path.toStdString();
  openFailure_.clear();
  // A sealed file is known by its content, whatever its name.
  if (IsSealedFile(file)) return OpenSealedFile(path);
  // Read as what its bytes show, whatever its name says (a HEIC photo saved
  // as .jpg); a file no reader takes is named for what it holds.
  const ImageTypeCode type = ImageTypeOfFile(file);
  PasswordKey key;

  if (type == kImageTypeKrn) {
    if (!services_.IsPasswordManagerDisabled()) {
      Status(QCoreApplication::translate("Document", "Looking for password..."));
      const bool found = services_.GetPasswordManager().LookupPassword(file, key);
      if (!found && !PromptForFilePassword(key, true)) {
        Status(QString());
        return false;
      }
      Status(QString());
    } else if (!PromptForFilePassword(key, false)) {
      return false;
    }
  }

  std::optional<WaitCursor> wait(std::in_place);
  NoteTraceStep("open start");
  // Before it is read: a file written or replaced from now on is not the one
  // whose blocks a turned save would move.
  const SourceStamp readStamp = type == kImageTypeJpeg ? SourceStamp::Of(file) : SourceStamp{};
  Status(QCoreApplication::translate("Document", "Reading image : ") + path);
  KrnFileId fileId;
  // A picture read ahead (never a KRN file) is taken as it is.
  const bool readAhead = type != kImageTypeKrn && prefetcher_ != nullptr && TakeReadAhead(file);
  ImageError code = readAhead ? kErrNone : m_image.LoadFileAs(file, type, key, fileId);
  // The read's own record tells a file cut short or damaged from a wrong
  // password, in the words the krn tool uses.
  std::optional<ReadDetails> details = ReadDetails{GetSystemError(), GetDamagedRow()};
  Status(QString());
  NoteTraceStep("image read");

  Status(QCoreApplication::translate("Document", "Formatting for display"));
  const ImageError displayCode = RebuildDisplayBitmap();
  Status(QString());
  NoteTraceStep("display bitmap made");
  // An image that cannot be shown is no image: the user hears why.
  if (code == kErrNone && displayCode != kErrNone) {
    code = displayCode;
    details.reset();
    m_image.Clear();
  }

  if (code != kErrNone) {
    // The message box gets the normal cursor.
    wait.reset();
    openFailure_ = code == kErrUnreadableType
                       ? QString::fromStdString(UnreadableFileText(file))
                       : QString::fromStdString(ImageErrorReason(code, details));
    if (!(m_slideShowRunning && services_.GetSettings().GetSlideShowNoErrors()))
      ShowError(path, code, details);
    return false;
  }

  SetPathName(path);
  turnedFile_.reset();
  if (type == kImageTypeJpeg) {
    turnedFile_ = TurnedFile{file, {}, m_image.PixelsGeneration(), readStamp};
  }
  origin_ = OriginOfFile(file, type, m_image.PixelsGeneration());
  emit imageOpened(path);
  if (type == kImageTypeKrn) {
    Status(GetCreatedByText());
    if (PasswordManager* manager = LoggedInManager()) {
      Status(QCoreApplication::translate("Document", "Adding password to manager..."));
      RememberPassword(*manager, services_.GetPrompts(), file, key, fileId);
    }
    // The file's author stays in the status bar while the image is shown.
    Status(GetCreatedByText());
  } else {
    Status(QString());
  }
  return true;
}

bool CKorrinDoc::OpenSealedFile(const QString& path) {
  const std::string file = path.toStdString();
  PasswordManager& manager = services_.GetPasswordManager();
  const bool useManager = !services_.IsPasswordManagerDisabled() && manager.IsLoggedIn();
  OpenedSealedFile opened;
  bool asked = false;
  const sealed::Status status = ::OpenSealedFile(
      file, useManager ? &manager.SealedKeys() : nullptr, manager.SessionSealedKeys(),
      [&](std::string& password) {
        const bool notFound = useManager && !asked;
        asked = true;
        return services_.GetPrompts().AskFilePassword(notFound, password);
      },
      opened);
  if (status == sealed::Status::Cancelled) return false;
  std::optional<WaitCursor> wait(std::in_place);
  ImageError code = kErrNone;
  if (status == sealed::Status::Ok) {
    Status(QCoreApplication::translate("Document", "Reading image : ") + path);
    const ImageTypeCode type = ImageTypeOfSealedContent(opened.metadata, opened.memory.path());
    KrnFileId fileId;
    code = IsReadableImageType(type)
               ? m_image.LoadFileAs(opened.memory.path(), type, PasswordKey(), fileId)
               : kErrParameter;
    if (code == kErrNone) code = RebuildDisplayBitmap();
    if (code != kErrNone) m_image.Clear();
    Status(QString());
  }
  if (status != sealed::Status::Ok || code != kErrNone) {
    wait.reset();
    if (!(m_slideShowRunning && services_.GetSettings().GetSlideShowNoErrors())) {
      const std::string why =
          status != sealed::Status::Ok ? Translated("SealedStatus", sealed::StatusText(status))
          : code == kErrParameter
              ? QCoreApplication::translate("Document", "it holds %1, not a picture")
                    .arg(QString::fromStdString(opened.metadata.name))
                    .toStdString()
              : ImageErrorText(code);
      services_.GetPrompts().ShowMessage(file + ": " + why, MessageButtons::Ok, MessageIcon::Stop);
    }
    return false;
  }
  SetPathName(path);
  turnedFile_.reset();
  {
    auto origin = std::make_shared<PictureOrigin>();
    origin->metadata = opened.metadata;
    origin->generation = m_image.PixelsGeneration();
    origin->memory = std::make_shared<platform::MemoryFile>(std::move(opened.memory));
    origin_ = std::move(origin);
  }
  if (opened.keyFromPassword && useManager) {
    std::string why;
    if (manager.AddSealedKey(*opened.key, &why) == AddPasswordResult::NotStored) {
      TellKeyNotRemembered(services_.GetPrompts(), file, why);
    }
  }
  const QString name = QString::fromStdString(opened.metadata.name);
  Status(opened.metadata.author.empty()
             ? QCoreApplication::translate("Document", "Sealed: %1").arg(name)
             : QCoreApplication::translate("Document", "Sealed: %1, by %2")
                   .arg(name, QString::fromStdString(opened.metadata.author)));
  return true;
}

bool CKorrinDoc::MayShowRowsEarly(const std::string& file) const {
  if (m_image.HasImage() || GetFitToWindow(services_.GetSettings())) return false;
  if ((platform::CurrentDisplay().rasterCaps & platform::RC_PALETTE) != 0) return false;
  // A picture with a colour space of its own is shown converted, from the
  // whole of it.
  return ColourProfileOf(file, ImageTypeOfFile(file)).empty();
}

bool CKorrinDoc::MayShowReducedFirst(const std::string& file) const {
  if (!GetFitToWindow(services_.GetSettings())) return false;
  if ((platform::CurrentDisplay().rasterCaps & platform::RC_PALETTE) != 0) return false;
  return ColourProfileOf(file, ImageTypeOfFile(file)).empty();
}

namespace {

// How long a picture that is in waits for its reduced copy to reach a window
// that shows it.
constexpr qint64 kMostWaitForReducedPaintMs = 250;

}  // namespace

QSize CKorrinDoc::FittedPictureBox() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  return screen->availableGeometry().size() * screen->devicePixelRatio();
}

bool CKorrinDoc::TakeReadAhead(const std::string& file) {
  ImagePrefetcher::Taken taken = prefetcher_->TryTake(file, m_image);
  if (taken != ImagePrefetcher::Taken::kComing) return taken == ImagePrefetcher::Taken::kTaken;
  const bool rowsEarly = MayShowRowsEarly(file);
  if (!rowsEarly) {
    if (!MayShowReducedFirst(file)) return prefetcher_->Take(file, m_image, true);
    // Read beside the full-size picture (by the prefetcher when it was asked
    // to, else here): the whole picture shows as soon as this one is in, and
    // the full-size one replaces it when it is.
    const ImageTypeCode type = ImageTypeOfFile(file);
    reducedState_ = prefetcher_->TakeReduced(file, reduced_);
    if (reducedState_ == ImagePrefetcher::Reduced::kNotAsked) {
      const QSize box = FittedPictureBox();
      reduced_ = ReducedPicture::Read(file, type, box.width(), box.height());
      reducedState_ = ImagePrefetcher::Reduced::kTaken;
    }
    // While the prefetcher still reads it, the window can show already: the
    // picture's size is in its headers.
    int width = 0;
    int height = 0;
    if (reducedState_ == ImagePrefetcher::Reduced::kReading &&
        !ReducedPicture::FullSize(file, type, &width, &height)) {
      reducedState_ = ImagePrefetcher::Reduced::kNotAsked;
    }
    if (reduced_ != nullptr) {
      width = reduced_->FullWidth();
      height = reduced_->FullHeight();
    }
    if (width == 0) {
      reducedState_ = ImagePrefetcher::Reduced::kNotAsked;
      return prefetcher_->Take(file, m_image, true);
    }
    incomingSize_ = QSize(width, height);
  }
  // The window goes on painting while the picture comes in; what the user
  // does waits until the open has ended, as it would behind a busy open.
  QEventLoop loop;
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  poll.setInterval(1);
  int rowsSeen = 0;
  reducedPainted_ = false;
  QElapsedTimer sinceTaken;
  const auto look = [&] {
    if (reducedState_ == ImagePrefetcher::Reduced::kReading) {
      reducedState_ = prefetcher_->TakeReduced(file, reduced_);
      if (reduced_ != nullptr) {
        NoteTraceStep("reduced picture read");
        emit incomingRowsChanged();
      }
    }
    if (taken == ImagePrefetcher::Taken::kComing) {
      taken = prefetcher_->TryTake(file, m_image);
      if (taken != ImagePrefetcher::Taken::kComing) sinceTaken.start();
    }
    if (taken != ImagePrefetcher::Taken::kComing) {
      // The reduced picture is on the screen before the full-size one
      // replaces it (which takes longer to paint), unless no window shows it.
      if (reduced_ == nullptr || reducedPainted_ || taken != ImagePrefetcher::Taken::kTaken ||
          sinceTaken.elapsed() > kMostWaitForReducedPaintMs) {
        loop.quit();
      }
      return;
    }
    if (!rowsEarly) return;
    if (incoming_ == nullptr) incoming_ = prefetcher_->RowsComing(file);
    if (incoming_ != nullptr && incoming_->RowsDone() != rowsSeen) {
      rowsSeen = incoming_->RowsDone();
      emit incomingRowsChanged();
    }
  };
  connect(&poll, &QTimer::timeout, &loop, look);
  opening_ = true;
  look();
  if (!incomingSize_.isEmpty()) {
    emit incomingRowsChanged();
    look();
  }
  if (taken == ImagePrefetcher::Taken::kComing || reduced_ != nullptr) {
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  opening_ = false;
  const bool shown = (incoming_ != nullptr && rowsSeen > 0) || !incomingSize_.isEmpty();
  incoming_.reset();
  reduced_.reset();
  reducedState_ = ImagePrefetcher::Reduced::kNotAsked;
  incomingSize_ = QSize();
  // A picture that did not come takes what showed of it off the screen now,
  // before anything tells why; one that came is painted whole next.
  if (shown && taken != ImagePrefetcher::Taken::kTaken) emit incomingRowsChanged();
  return taken == ImagePrefetcher::Taken::kTaken;
}

bool CKorrinDoc::SaveImageToPath(const QString& path) {
  const std::string file = path.toStdString();
  const ImageTypeCode type = TypeOfPath(file);
  if (type == kImageTypeSealed) return SaveSealedToPath(path);
  const std::string owner = services_.GetOwnerName();
  KrnFileId fileId;
  const bool haveId = fileId.Generate(file, owner);
  PasswordKey key;

  if (type == kImageTypeKrn) {
    // Without the random part, ids of different files could be equal and the
    // password manager would confuse them.
    if (!haveId) {
      ShowError(path, kErrInternal);
      return false;
    }
    if (!PromptForNewFilePassword(key)) return false;
    if (PasswordManager* manager = LoggedInManager()) {
      Status(QCoreApplication::translate("Document", "Adding password to manager"));
      RememberPassword(*manager, services_.GetPrompts(), file, key, fileId);
      Status(QString());
    }
  }

  // A KRN file cannot carry a colour profile: its pixels are sRGB. The
  // image becomes what it will be in the file (and looks as before).
  if (type == kImageTypeKrn && m_image.ConvertPixelsToSrgb()) RebuildDisplayBitmap();

  ImageError code = kErrNone;
  bool saved = false;
  if (type == kImageTypeJpeg && turnedFile_ &&
      turnedFile_->generation == m_image.PixelsGeneration() && !turnedFile_->turns.IsNone()) {
    // A JPEG that was only turned keeps every pixel: its blocks move.
    Status(QCoreApplication::translate("Document", "Saving image"));
    WaitCursor wait;
    std::string why;
    code = SaveTurnedJpeg(turnedFile_->path, turnedFile_->stamp, turnedFile_->turns, file, why);
    saved = code == kErrNone;
    // Where that cannot be done (a size of partial blocks), the picture is
    // encoded again as any other save.
    if (code == kErrParameter) code = kErrNone;
    Status(QString());
  }
  if (!saved && code == kErrNone) {
    Status(QCoreApplication::translate("Document", "Saving image"));
    ClearCancelRequest();
    WaitCursor wait;
    code = m_image.SaveFile(file, type, key, fileId);
    Status(QString());
  }
  if (code != kErrNone) {
    ShowError(path, code);
    return false;
  }
  SetPathName(path);
  // What was read is no longer what the document's file holds.
  origin_.reset();
  // The file now holds the picture as it is shown (turned, and upright).
  if (type == kImageTypeJpeg) {
    turnedFile_ = TurnedFile{file, {}, m_image.PixelsGeneration(), SourceStamp::Of(file)};
  } else {
    turnedFile_.reset();
  }
  return true;
}

bool CKorrinDoc::SaveSealedToPath(const QString& path) {
  const std::string file = path.toStdString();
  std::string password;
  if (!AskNewFilePasswordText(nullptr, password)) return false;
  ImageError code = kErrNone;
  sealed::MasterKey key;
  {
    Status(QCoreApplication::translate("Document", "Saving image"));
    WaitCursor wait;
    const sealed::Status derived =
        sealed::MasterKey::DeriveNew(password, sealed::kDefaultCost, key);
    protect::SecureWipe(password);
    code = derived == sealed::Status::Ok ? kErrNone : kErrNoMemory;
    if (code == kErrNone) {
      ClearCancelRequest();
      code = SealPicture(file, key, m_image, origin_.get(), services_.GetSettings().GetAuthor());
    }
    Status(QString());
  }
  if (code != kErrNone) {
    ShowError(path, code);
    return false;
  }
  SetPathName(path);
  turnedFile_.reset();
  // Opening the file again in this session needs no password; a logged-in
  // manager keeps the key for the next.
  PasswordManager* loggedIn = LoggedInManager();
  std::string why;
  if (loggedIn != nullptr && !services_.IsPasswordManagerDisabled() &&
      loggedIn->AddSealedKey(key, &why) == AddPasswordResult::NotStored) {
    TellKeyNotRemembered(services_.GetPrompts(), file, why);
  }
  services_.GetPasswordManager().SessionSealedKeys().Add(std::move(key));
  return true;
}

QString CKorrinDoc::GetCreatedByText() const {
  const std::string author = m_image.GetAuthor();
  const std::string program = m_image.GetProgram();
  if (author.empty() || program.empty()) return QString();
  return QCoreApplication::translate("Document", "Created by %1, using %2")
      .arg(QString::fromStdString(author), QString::fromStdString(program));
}

ImageError CKorrinDoc::RebuildDisplayBitmap() {
  m_displayBitmap.reset();
  ImageError code = kErrNone;
  const std::vector<std::uint8_t>& profile = m_image.GetColourProfile();
  const bool palette = (platform::CurrentDisplay().rasterCaps & platform::RC_PALETTE) != 0;
  if (m_image.HasImage() && !profile.empty() && !palette) {
    // A file with its own colour space is shown in the screen's, from a
    // converted copy; the pixels stay the file's.
    const ImageSize size = m_image.GetSize();
    QImage screen = ToScreenColours(m_image.LockPixels(), size.cx, size.cy, profile);
    m_image.UnlockPixels();
    if (!screen.isNull()) m_displayBitmap = platform::Bitmap::Holding(std::move(screen));
  }
  // Otherwise, on a true-colour screen the bitmap shows the image's own
  // pixels: the picture is held once.
  if (m_image.HasImage() && m_displayBitmap == nullptr) {
    code = m_image.MakeScreenBitmap(m_displayBitmap);
  }
  displayGeneration_ = m_image.PixelsGeneration();
  if (prefetcher_ != nullptr) prefetcher_->SetShownBytes(ShownBytes());
  UpdateAllViews(HINT_NEW_IMAGE);
  return code;
}

std::size_t CKorrinDoc::ShownBytes() {
  const ImageSize size = m_image.GetSize();
  std::size_t bytes =
      m_image.HasImage() ? static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) * 3
                         : 0;
  // A bitmap over the image's own pixels takes nothing more.
  if (m_displayBitmap != nullptr) {
    const QImage& shown = m_displayBitmap->pixels();
    const std::uint8_t* pixels = m_image.LockPixels();
    if (shown.constBits() != pixels) bytes += static_cast<std::size_t>(shown.sizeInBytes());
    if (pixels != nullptr) m_image.UnlockPixels();
  }
  return bytes;
}

void CKorrinDoc::SetPathName(const QString& path) {
  pathName_ = path;
  SetTitle(QFileInfo(path).fileName());
}

void CKorrinDoc::SetTitle(const QString& title) {
  title_ = title;
  emit titleChanged();
}

void CKorrinDoc::OnNewDocument() {
  pathName_.clear();
  SetTitle(UntitledTitle());
}

void CKorrinDoc::UpdateAllViews(int hint) { emit viewsUpdated(hint); }

DocumentCommandState CKorrinDoc::CommandState() const {
  DocumentCommandState state;
  state.imageLoaded = HasDisplayBitmap();
  state.slideShowRunning = m_slideShowRunning;
  state.batchRunning = m_batchRunning;
  state.opening = opening_;
  state.loggedIn = services_.GetPasswordManager().IsLoggedIn();
  state.slideShowPaused = m_slideShowRunning && slideShowPaused_;
  state.shuffle = GetSlideShowShuffle(services_.GetSettings());
  state.hasFile = ShownFileExists();
  state.confirmDelete = GetConfirmDelete(services_.GetSettings());
  return state;
}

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
    case cmd::kSlideShowPause:
    case cmd::kSlideShowShuffle:
    case cmd::kPreferences:
    case cmd::kFileClose:
    case cmd::kFileDelete:
    case cmd::kFileRename:
    case cmd::kFileCopyTo:
    case cmd::kFileMoveTo:
    case cmd::kFileOpenFolder:
    case cmd::kFileConfirmDelete:
    case cmd::kEditCopy:
    case cmd::kEditPaste:
    case cmd::kImageRotateLeft:
    case cmd::kImageRotateRight:
    case cmd::kImageRotate180:
    case cmd::kImageMirror: return true;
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
    case cmd::kSlideShowPause: OnSlideShowPause(); break;
    case cmd::kSlideShowShuffle:
      SetSlideShowShuffle(services_.GetSettings(), !GetSlideShowShuffle(services_.GetSettings()));
      break;
    case cmd::kPreferences: OnPreferences(); break;
    case cmd::kFileClose: OnFileClose(); break;
    case cmd::kFileDelete: OnFileDelete(); break;
    case cmd::kFileRename: OnFileRename(); break;
    case cmd::kFileCopyTo: CopyOrMoveTo(false); break;
    case cmd::kFileMoveTo: CopyOrMoveTo(true); break;
    case cmd::kFileOpenFolder: OnFileOpenFolder(); break;
    case cmd::kFileConfirmDelete:
      SetConfirmDelete(services_.GetSettings(), !GetConfirmDelete(services_.GetSettings()));
      break;
    case cmd::kEditCopy: OnEditCopy(); break;
    case cmd::kEditPaste: OnEditPaste(); break;
    case cmd::kImageRotateLeft: OnImageTurn(ImageTurn::kLeft); break;
    case cmd::kImageRotateRight: OnImageTurn(ImageTurn::kRight); break;
    case cmd::kImageRotate180: OnImageTurn(ImageTurn::kHalf); break;
    case cmd::kImageMirror: OnImageTurn(ImageTurn::kMirror); break;
    default: break;
  }
}

std::optional<CommandUpdate> CKorrinDoc::OnUpdateCommand(int commandId) const {
  const DocumentCommandState state = CommandState();
  std::optional<bool> enabled = DocumentCommandEnabled(commandId, state);
  if (!enabled) return std::nullopt;
  return CommandUpdate{*enabled, DocumentCommandChecked(commandId, state)};
}

QString CKorrinDoc::DialogFolder() const {
  if (!pathName_.isEmpty()) return QFileInfo(pathName_).absolutePath();
  return QDir::currentPath();
}

void CKorrinDoc::OnFileOpen() {
  const QString path = AskOpenImagePath(nullptr, OpenImageRequest(DialogFolder()));
  if (!path.isEmpty()) OpenImageFile(path);
}

void CKorrinDoc::OnFileSave() {
  // A document without a file (after New) has nowhere to go but where the
  // user says.
  if (pathName_.isEmpty()) {
    OnFileSaveAs();
    return;
  }
  SaveImageToPath(pathName_);
}

void CKorrinDoc::OnFileSaveAs() {
  const QString path = AskSaveImagePath(nullptr, SaveImageRequest(DialogFolder()));
  if (!path.isEmpty()) SaveImageToPath(path);
}

void CKorrinDoc::OnFileSaveAsKrn() {
  const QString path = AskSaveImagePath(nullptr, SaveKrnRequest(DialogFolder()));
  if (!path.isEmpty()) SaveImageToPath(path);
}

void CKorrinDoc::OnFileClose() {
  m_image.Clear();
  RebuildDisplayBitmap();
  OnNewDocument();
  Status(QString());
}

void CKorrinDoc::OnImageTurn(ImageTurn turn) {
  // The picture on the screen turns; the file changes when it is saved.
  const bool onlyTurned = turnedFile_ && turnedFile_->generation == m_image.PixelsGeneration();
  const ImageError code = m_image.Turn(turn);
  if (!onlyTurned) turnedFile_.reset();
  if (turnedFile_ && code == kErrNone) {
    turnedFile_->turns.Apply(turn);
    turnedFile_->generation = m_image.PixelsGeneration();
  }
  if (code != kErrNone) {
    ShowError(pathName_, code);
    return;
  }
  RebuildDisplayBitmap();
  Status(QCoreApplication::translate("Document", "Save keeps the turned image"));
}

void CKorrinDoc::OnEditCopy() {
  const ImageSize size = m_image.GetSize();
  const std::uint8_t* pixels = m_image.LockPixels();
  if (pixels == nullptr) return;
  // The clipboard keeps its own copy: the image may go before it is pasted.
  const QImage picture =
      QImage(pixels, size.cx, size.cy, static_cast<qsizetype>(size.cx) * 3, QImage::Format_RGB888)
          .copy();
  m_image.UnlockPixels();
  QGuiApplication::clipboard()->setImage(picture);
  Status(QCoreApplication::translate("Document", "The image is on the Clipboard"));
}

void CKorrinDoc::OnEditPaste() {
  const QImage pasted = QGuiApplication::clipboard()->image();
  if (pasted.isNull()) {
    services_.GetPrompts().ShowMessage(
        QCoreApplication::translate("Document", "There is no picture on the Clipboard.")
            .toStdString(),
        MessageButtons::Ok, MessageIcon::Information);
    return;
  }
  const QImage rgb = pasted.convertToFormat(QImage::Format_RGB888);
  const ImageError code = m_image.CreateBlank(rgb.width(), rgb.height());
  if (code == kErrNone) {
    std::uint8_t* pixels = m_image.LockPixels();
    const auto row = static_cast<std::size_t>(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y) {
      std::memcpy(pixels + row * static_cast<std::size_t>(y), rgb.constScanLine(y), row);
    }
    m_image.UnlockPixels();
  }
  RebuildDisplayBitmap();
  OnNewDocument();
  if (code != kErrNone) ShowError(UntitledTitle(), code);
}

void CKorrinDoc::OnBatchToKrn() { RunBatchToKrnCommand(Services(), m_batchRunning); }

void CKorrinDoc::OnBatchFromKrn() { RunBatchFromKrnCommand(Services(), m_batchRunning); }
