// The document's slide-show commands: Begin, Stop, the source folder and the
// options, and the step that the view's timer runs.
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

#include "app/core/prompts.h"
#include "app/core/settings/settings_store.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/desktop/wait_cursor.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/folder_browser.h"
#include "app/ui/dialogs/slide_show_options_dialog.h"
#include "app/ui/dialogs/widget_prompts.h"
#include "app/ui/shell/korrin_doc.h"

void CKorrinDoc::OnSlideShowBegin() {
  Status(QString());
  std::vector<std::string> files;
  CSettingsStore& settings = services_.GetSettings();
  bool complete = true;
  {
    WaitCursor wait;
    Status(QCoreApplication::translate("Document", "Scanning for image files..."));
    complete = ListSlideShowImages(
        m_slideFolder.toStdString(), settings.GetSlideShowFormats(), settings.GetSlideShowRecurse(),
        files, [this](std::string_view extension, size_t found) {
          Status(QCoreApplication::translate("Document", "Scanning for %1 files... Found : %2")
                     .arg(QString::fromUtf8(extension.data(), static_cast<int>(extension.size())))
                     .arg(found));
          // A large folder takes a while: the window keeps painting, while
          // the commands wait until the list is complete.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    Status(QString());
  }
  Prompts& prompts = services_.GetPrompts();
  if (!complete)
    prompts.ShowMessage(QCoreApplication::translate("Document", "Out of memory.").toStdString(),
                        MessageButtons::Ok, MessageIcon::Stop);

  slideList_.Restart(std::move(files));
  if (GetSlideShowShuffle(settings)) slideList_.Shuffle(std::random_device{}());
  slideShowPaused_ = false;
  if (slideList_.Empty()) {
    prompts.ShowMessage(
        QCoreApplication::translate("Document", "No images are selected for the slide show")
            .toStdString(),
        MessageButtons::Ok, MessageIcon::Exclamation);
    return;
  }
  m_slideShowRunning = true;
  ShowNextSlide();
  UpdateAllViews(HINT_SLIDESHOW_START);
}

void CKorrinDoc::ShowNextSlide() {
  if (m_slideStepBusy) return;
  ShowSlide(slideList_.TakeNext());
}

void CKorrinDoc::ShowSlide(const std::string& file) {
  const QString path = QString::fromStdString(file);
  // The load shows the wait cursor itself, and a password prompt before it
  // gets the normal one.
  m_slideStepBusy = true;
  const bool shown = OpenImageFile(path);
  // The show goes on without a box (by default): the status bar says why.
  if (shown) {
    Status(path);
  } else if (openFailure_.isEmpty()) {
    Status(QCoreApplication::translate("Document", "Invalid Image : ") + path);
  } else {
    Status(
        QCoreApplication::translate("Document", "Invalid Image : %1 (%2)").arg(path, openFailure_));
  }
  services_.SetPositionText(QString::fromStdString(slideList_.PositionText()));
  m_slideStepBusy = false;
}

void CKorrinDoc::StepSlide(bool forward) {
  if (!m_slideShowRunning || m_slideStepBusy) return;
  ShowSlide(forward ? slideList_.TakeNext() : slideList_.TakePrevious());
  // The timer starts again: the slide stepped to gets the whole delay.
  if (!slideShowPaused_) UpdateAllViews(HINT_SLIDESHOW_START);
}

void CKorrinDoc::OnSlideShowPause() {
  slideShowPaused_ = !slideShowPaused_;
  UpdateAllViews(slideShowPaused_ ? HINT_SLIDESHOW_STOP : HINT_SLIDESHOW_START);
  Status(slideShowPaused_ ? QCoreApplication::translate("Document", "Paused; Space goes on")
                          : QString());
}

void CKorrinDoc::OnSlideShowStop() {
  Status(QCoreApplication::translate("Document", "Stopping"));
  UpdateAllViews(HINT_SLIDESHOW_STOP);
  m_slideShowRunning = false;
  Status(QString());
}

void CKorrinDoc::OnSlideShowSetFolder() {
  QString folder;
  if (!BrowseForFolder(QCoreApplication::translate(
                           "Document", "Choose a source folder for the slide show images"),
                       m_slideFolder, DefaultDialogParent(), folder)) {
    return;
  }
  m_slideFolder = folder;
  services_.GetSettings().SetSlideShowDir(folder.toStdString());
}

void CKorrinDoc::OnSlideShowOptions() {
  CSettingsStore& settings = services_.GetSettings();
  CSlideShowOptionsDialog dialog(SlideShowOptions::Read(settings), DefaultDialogParent());
  if (ExecModalDialog(dialog) == QDialog::Accepted) dialog.Options().Store(settings);
}
