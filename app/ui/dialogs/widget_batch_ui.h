// How a batch conversion shows in the viewer: the busy dialog over the main
// window, the status bar, the shell's prompts, and the wait cursor. While the
// batch runs, closing the main window cancels the batch instead, and the
// window closes once the batch has ended.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "app/core/batch/batch_ui.h"

class CBusyDialog;
class ShellServices;
class QWidget;

class WidgetBatchUi : public QObject, public BatchUi {
  Q_OBJECT

 public:
  // `owner` is the main window (may be null in tests without one).
  WidgetBatchUi(ShellServices& services, QWidget* owner);
  ~WidgetBatchUi() override;
  WidgetBatchUi(const WidgetBatchUi&) = delete;
  WidgetBatchUi& operator=(const WidgetBatchUi&) = delete;

  Prompts& GetPrompts() override;
  // The viewer puts a second source of one title to the overwrite question.
  [[nodiscard]] bool AsksAboutFilesOfThisRun() const override { return true; }
  void CreateBusy() override;
  void ShowBusy() override;
  void HideBusy() override;
  void CloseBusy() override;
  void SetActionText(const std::string& text) override;
  void SetFileText(const std::string& text) override;
  void SetRange(int upper) override;
  void Step() override;
  void SetStatusText(const std::string& text) override;
  void SetWaitCursor(bool shown) override;
  void FileFinished(const BatchFileResult& result) override;

  // Told when the loop has ended: the commands it disabled come back, and
  // files whose passwords the manager could not store are named.
  void BatchEnded();

  // The busy dialog while the batch runs, else null.
  [[nodiscard]] CBusyDialog* Busy() const { return busy_.get(); }
  // The main window was asked to close while the batch ran.
  [[nodiscard]] bool CloseRequested() const { return closeRequested_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateOwnerCommands();

  ShellServices& services_;
  QPointer<QWidget> owner_;
  std::unique_ptr<CBusyDialog> busy_;
  bool closeRequested_ = false;
  // Written files whose keys did not reach the password store, and why.
  std::vector<std::string> notRemembered_;
  std::string storeError_;
  bool waitCursor_ = false;
};
