// The single document of the viewer: the image on screen and the bitmap made
// from it for the screen, the state that the slide show and the batch
// conversions run on, the document's commands with their enable rules, and
// the open and save flows with their password steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include "app/core/files/slide_show.h"
#include "app/core/image/image_error_box.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_prefetch.h"
#include "app/core/image/sealed_image_io.h"
#include "app/core/image/turned_jpeg.h"
#include "app/ui/shell/command_router.h"
#include "app/ui/shell/command_state.h"
#include "app/ui/shell/shell_services.h"

namespace platform {
class Bitmap;
}  // namespace platform

// View update hints.
inline constexpr int HINT_NEW_IMAGE = 1;
inline constexpr int HINT_SLIDESHOW_START = 2;
inline constexpr int HINT_SLIDESHOW_STOP = 3;
inline constexpr int HINT_BKCOLOR_CHANGED = 4;

class DecodedRows;
class ReducedPicture;
class QUrl;

// Replaces the desktop's opening of a folder in the file manager in tests.
void SetFolderOpenerForTesting(std::function<bool(const QUrl&)> opener);

class CKorrinDoc : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  // `services` outlives the document.
  explicit CKorrinDoc(ShellServices& services, QObject* parent = nullptr);
  ~CKorrinDoc() override;

  // Loads `path` into the document; false when it was not loaded (the error
  // has been shown then, or the password prompt was cancelled).
  bool OpenImageFile(const QString& path);
  // Saves the current image to `path` in the format its extension names.
  bool SaveImageToPath(const QString& path);
  // "Created by %s, using %s" for the current KRN image, else empty.
  [[nodiscard]] QString GetCreatedByText() const;

  // The document's file and the title shown in the window text.
  [[nodiscard]] const QString& GetPathName() const { return pathName_; }
  [[nodiscard]] const QString& GetTitle() const { return title_; }
  // Also sets the title to the file's name.
  void SetPathName(const QString& path);
  void SetTitle(const QString& title);
  // The framework's New: no path and the default title; the image stays.
  void OnNewDocument();

  // Where pictures read ahead are taken from; none by default.
  void SetPrefetcher(ImagePrefetcher* prefetcher) { prefetcher_ = prefetcher; }
  [[nodiscard]] ImagePrefetcher* GetPrefetcher() const { return prefetcher_; }

  // Sends `hint` to the views.
  void UpdateAllViews(int hint);

  [[nodiscard]] CImageObject& GetImage() { return m_image; }
  [[nodiscard]] const CImageObject& GetImage() const { return m_image; }
  // An image is loaded exactly when the display bitmap exists.
  [[nodiscard]] bool HasDisplayBitmap() const { return GetDisplayBitmap() != nullptr; }
  // Null also when the image's pixels went after the bitmap was made over
  // them (a load in progress).
  [[nodiscard]] platform::Bitmap* GetDisplayBitmap() const {
    return displayGeneration_ == m_image.PixelsGeneration() ? m_displayBitmap.get() : nullptr;
  }
  // Replaces the display bitmap by one made from the image object (none when
  // it holds no image) and tells the views; the image object's error code.
  ImageError RebuildDisplayBitmap();

  [[nodiscard]] bool IsIdle() const { return !m_slideShowRunning && !m_batchRunning && !opening_; }

  // While an open waits for a picture that is still being read into an
  // empty document, the rows of it that are in; null otherwise. The views
  // may show them (at the picture's own size, top left) before the open
  // ends; nothing else of the document changes until then.
  [[nodiscard]] const DecodedRows* IncomingRows() const { return incoming_.get(); }
  // While an open waits for a picture that is still being read and is to be
  // shown fitted, the whole of it read smaller, when its format gives one;
  // null otherwise. The views show it fitted in the full picture's place
  // until the open ends; like the rows, it is for the screen only.
  [[nodiscard]] const ReducedPicture* IncomingReduced() const { return reduced_.get(); }
  // The size of the picture that shows fitted once its reduced copy is in
  // (and while it shows); empty otherwise. The window may show before.
  [[nodiscard]] QSize IncomingFittedSize() const { return incomingSize_; }
  // The most a fitted picture can be shown at, in device pixels: the
  // screen's free area (no window is known when the viewer starts). A
  // picture read smaller is read to cover it.
  [[nodiscard]] static QSize FittedPictureBox();
  // A view painted the reduced picture: the open may replace it now.
  void NoteReducedPainted() { reducedPainted_ = true; }

  // The named state the enable rules are computed from.
  [[nodiscard]] DocumentCommandState CommandState() const;

  // One step of the slide show, run by Begin and the view's timer: the next
  // image of the list, or nothing while a step is still running (behind a
  // password prompt, for instance).
  void ShowNextSlide();
  // During a show: the slide before or after the one shown, at once; the
  // next one then comes after the full delay.
  void StepSlide(bool forward);

  // CommandTarget.
  [[nodiscard]] bool HandlesCommand(int commandId) const override;
  void OnCommand(int commandId) override;
  [[nodiscard]] std::optional<CommandUpdate> OnUpdateCommand(int commandId) const override;

  // Slide show: the sorted list and the position of the next slide.
  SlideShowSequence slideList_;
  bool m_slideShowRunning = false;
  bool m_slideStepBusy = false;
  // Why the last OpenImageFile failed, in the error box's words; empty when
  // it opened or the user cancelled.
  QString openFailure_;
  // Held on one slide (Space); the timer waits.
  bool slideShowPaused_ = false;
  QString m_slideFolder;
  // Batch conversion.
  bool m_batchRunning = false;

 signals:
  void titleChanged();
  // `path` was opened (by Open, a recent file, a drop, a step or a slide).
  void imageOpened(const QString& path);
  // The file shown went to the trash; its picture is gone from the document.
  void fileRemoved(const QString& path);
  void viewsUpdated(int hint);
  // More rows of the incoming picture are in, its reduced copy is, or it is
  // no longer incoming (the open took it or failed).
  void incomingRowsChanged();
  // An open begins (true) or has ended (false): work in the background
  // waits meanwhile.
  void openingChanged(bool opening);

 protected:
  // Command handlers.
  virtual void OnFileOpen();
  virtual void OnFileSave();
  virtual void OnFileSaveAs();
  virtual void OnFileSaveAsKrn();
  virtual void OnBatchToKrn();
  virtual void OnBatchFromKrn();
  virtual void OnSlideShowOptions();
  virtual void OnSlideShowSetFolder();
  virtual void OnSlideShowBegin();
  virtual void OnSlideShowStop();
  void OnSlideShowPause();
  virtual void OnPreferences();
  // Close Image: no picture, no file; the window shows its background.
  void OnFileClose();
  void OnImageTurn(ImageTurn turn);
  // The picture to the clipboard; the clipboard's picture as a new image
  // without a file.
  void OnEditCopy();
  void OnEditPaste();
  // The file commands (korrin_doc_files.cpp).
  void OnFileDelete();
  void OnFileRename();
  void OnFileOpenFolder();
  void CopyOrMoveTo(bool move);
  // The picture shown came from a file that is still there.
  [[nodiscard]] bool ShownFileExists() const;

  [[nodiscard]] ShellServices& Services() const { return services_; }

 private:
  // Where the file dialogs start: the folder of the current file, else the
  // working folder.
  [[nodiscard]] QString DialogFolder() const;
  void ShowError(const QString& path, ImageError code,
                 std::optional<ReadDetails> details = std::nullopt);
  void Status(const QString& text);
  // The picture of `file` that the prefetcher reads or has read into the
  // image; false when it has none. Its rows may show while it comes in.
  [[nodiscard]] bool TakeReadAhead(const std::string& file);
  // Whether the rows of `file` may show before its picture is whole: the
  // document is empty, the picture shows at its own size and in its own
  // colours.
  [[nodiscard]] bool MayShowRowsEarly(const std::string& file) const;
  // Whether `file`, shown fitted, may first show read smaller: a true-colour
  // display and no colour space of its own, as for the rows.
  [[nodiscard]] bool MayShowReducedFirst(const std::string& file) const;
  // Opens a sealed file: decoded from memory, its key from the password
  // manager, the session's keys or a password asked for.
  bool OpenSealedFile(const QString& path);
  // Save As into a sealed file, with a new password.
  bool SaveSealedToPath(const QString& path);
  // Opens `file` as a slide, with the status text of a slide.
  void ShowSlide(const std::string& file);
  // The password manager when a user is logged in, else null.
  [[nodiscard]] PasswordManager* LoggedInManager() const;
  // What the picture on the screen takes: the image, and the display bitmap
  // where it has pixels of its own. The read-ahead's budget counts it.
  [[nodiscard]] std::size_t ShownBytes();

  ShellServices& services_;
  CImageObject m_image;
  // The JPEG file the image was read from, while it has only been turned
  // since (its pixel generation tells): Save then moves the file's blocks
  // instead of encoding the picture again.
  struct TurnedFile {
    std::string path;
    TurnState turns;
    std::uint64_t generation = 0;
    // The file as it was when read or written.
    SourceStamp stamp;
  };
  std::optional<TurnedFile> turnedFile_;
  // The bytes the picture was read from, which a save into a sealed file
  // keeps while the picture is as read; null after an image of a protected
  // type (no original bytes) or a save into another type.
  std::shared_ptr<const PictureOrigin> origin_;
  // The current image made for the screen.
  std::unique_ptr<platform::Bitmap> m_displayBitmap;
  // The image's pixel generation the display bitmap was made for.
  std::uint64_t displayGeneration_ = 0;
  ImagePrefetcher* prefetcher_ = nullptr;
  std::shared_ptr<const DecodedRows> incoming_;
  std::unique_ptr<ReducedPicture> reduced_;
  ImagePrefetcher::Reduced reducedState_ = ImagePrefetcher::Reduced::kNotAsked;
  QSize incomingSize_;
  bool reducedPainted_ = false;
  // Set while an open waits for its picture with the window painting.
  bool opening_ = false;
  QString pathName_;
  QString title_;
};
