// The application object: start-up in its order (settings, splash, document
// template, file type, command line), shut-down, the password manager and its
// off flag, and the services other parts use (status text, owner name).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QRect>
#include <QTimer>

#include "app/core/password_manager.h"
#include "app/ui/dialogs/widget_prompts.h"
#include "app/ui/shell/command_line.h"
#include "app/ui/shell/command_router.h"
#include "app/ui/shell/shell_services.h"

class CKorrinDoc;
class ImagePrefetcher;
class CKorrinView;
class CMainFrame;
class QPrinter;
class SingleWindowServer;

class CKorrinApp : public QApplication, public CommandTarget, public ShellServices {
  Q_OBJECT

 public:
  CKorrinApp(int& argc, char** argv);
  ~CKorrinApp() override;

  // Start-up, the event loop, shut-down; the process's exit code.
  int Run();

  // The reader-ahead of pictures, which main may have started on the file
  // of the command line before the window system was reached.
  void AdoptPrefetcher(std::unique_ptr<ImagePrefetcher> prefetcher);
  [[nodiscard]] ImagePrefetcher* GetPrefetcher() const { return prefetcher_.get(); }

  enum class StartResult { Run, Finished, Failed };
  // Start-up in its order. Run: the main window is shown and the event loop
  // should run (also when the file to open could not be opened: the window
  // is empty then); Finished: the command line's work is done (printing,
  // unregistering); Failed: the program ends (the error has been shown).
  StartResult InitInstance(const CommandLineInfo& info);
  // Shut-down: saves the settings and takes the window and document down.
  void ExitInstance();

  // ShellServices.
  void SetStatusText(const QString& text) override;
  void SetZoomText(const QString& text) override;
  void SetPositionText(const QString& text) override;
  [[nodiscard]] std::string GetOwnerName() const override;
  [[nodiscard]] PasswordManager& GetPasswordManager() override { return passwordManager_; }
  [[nodiscard]] const PasswordManager& GetPasswordManager() const override {
    return passwordManager_;
  }
  [[nodiscard]] bool IsPasswordManagerDisabled() const override { return passwordManagerDisabled_; }
  void SetPasswordManagerDisabled(bool disabled) override { passwordManagerDisabled_ = disabled; }
  [[nodiscard]] CSettingsStore& GetSettings() override;
  [[nodiscard]] const CSettingsStore& GetSettings() const override;
  [[nodiscard]] QPrinter* GetPrinter() override;
  [[nodiscard]] Prompts& GetPrompts() override { return prompts_; }

  [[nodiscard]] CMainFrame* GetMainFrame() const { return mainFrame_.get(); }
  [[nodiscard]] CKorrinDoc* GetDocument() const { return doc_.get(); }
  [[nodiscard]] CKorrinView* GetView() const { return view_; }

  // CommandTarget: About, New, Print Setup and Exit.
  [[nodiscard]] bool HandlesCommand(int commandId) const override;
  void OnCommand(int commandId) override;
  [[nodiscard]] std::optional<CommandUpdate> OnUpdateCommand(int commandId) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool CreateDocumentTemplate();
  void RegisterShellFileTypes();
  StartResult ProcessShellCommand(const CommandLineInfo& info);
  // The first window's place for a picture of `picture` pixels (none for no
  // picture); null without a screen.
  [[nodiscard]] std::optional<QRect> FirstWindowGeometry(QSize picture) const;
  void ShowMainWindow(const std::optional<QRect>& geometry);
  // The window shows once the rows it can show of the picture being opened
  // are in.
  void ShowWindowForIncomingRows();
  void OnAppAbout();
  void OnFilePrintSetup();
  // Listens for the files of later starts while the setting says so.
  void UpdateSingleWindowServer();
  // Takes a file a later start handed over: the window comes to the front
  // and opens it. False while the viewer is busy or asks something.
  bool TakeHandedOverFile(const QString& file);

  PasswordManager passwordManager_;
  bool passwordManagerDisabled_ = true;
  WidgetPrompts prompts_;
  std::unique_ptr<CKorrinDoc> doc_;
  std::unique_ptr<CMainFrame> mainFrame_;
  CKorrinView* view_ = nullptr;  // owned by the frame
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<ImagePrefetcher> prefetcher_;
  std::unique_ptr<SingleWindowServer> singleWindow_;
  // This start handed its file to the viewer already running: it ends
  // without writing the settings, which that viewer keeps.
  bool handedOver_ = false;
  // Writes the settings file once the changes of the moment are in.
  QTimer settingsSave_;
};

// The running application object, or null in a program that has none.
CKorrinApp* KorrinApp();
