// The main window: menu, accelerators, toolbar and status bar, the window text
// made from the application and document titles, the frame's own painted
// caption and sizing border, and the receiver of the cancel request.
#pragma once

#include <map>
#include <memory>

#include <QMainWindow>

#include "app/ui/controls/caption_painter.h"
#include "app/ui/desktop/lock_keys.h"
#include "app/ui/shell/command_router.h"
#include "app/ui/shell/full_screen.h"
#include "app/ui/shell/shell_services.h"

class CaptionBar;
class NativeWindowLossWatch;
class CKorrinDoc;
class ImageDetailsPanel;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QMenuBar;
class RecentFilesMenu;
class QToolBar;

class CMainFrame : public QMainWindow, public CommandTarget {
  Q_OBJECT

 public:
  // `doc` and `view` are the document and its view; `appTarget` takes the
  // commands that neither the view, the document nor the frame handle;
  // `services` outlives the frame.
  CMainFrame(CKorrinDoc* doc, QWidget* view, CommandTarget* viewTarget, CommandTarget* appTarget,
             ShellServices& services);
  ~CMainFrame() override;

  // Builds the menu, toolbar, status bar and caption, then shows the splash
  // when it is enabled. False when a part could not be made.
  bool Create();

  // Shows `text` in the status text pane and repaints status bar and toolbar at
  // once.
  void SetStatusText(const QString& text);
  [[nodiscard]] const QString& GetStatusText() const { return statusText_; }
  // The view's own pane: the picture's place in its folder and its zoom
  // ("3 / 41  50%"), either part empty when there is none.
  void SetZoomText(const QString& text);
  void SetPositionText(const QString& text);
  [[nodiscard]] QLabel* ViewInfoPane() const { return viewInfoPane_; }

  // Opens `path` as Open would (for a recent file or a drop); a recent file
  // that is gone leaves the list.
  void OpenFile(const QString& path);
  [[nodiscard]] RecentFilesMenu* RecentFiles() const { return recentFiles_; }
  [[nodiscard]] QMenu* FileMenu() const { return fileMenu_; }
  void SetFullScreen(bool on);
  [[nodiscard]] bool IsInFullScreen() const { return fullScreen_.Active(); }
  // Puts the strip of the folder's pictures along the bottom of the window,
  // shown as the user last chose (View > Thumbnail Strip).
  void AddThumbnailStrip(QWidget* strip);
  [[nodiscard]] QWidget* ThumbnailStrip() const;

  // Sets every action's enable (and check) state from the routing chain: the
  // one place where that happens, run at idle and before a menu opens.
  void UpdateCommandUI();

  // Window text: the application title, a blank, and the document title (or
  // "Untitled").
  void OnUpdateFrameTitle();

  // Runs a command through the routing chain as a menu click would.
  bool RouteCommand(int commandId);

  [[nodiscard]] QAction* Action(int commandId) const;
  [[nodiscard]] QToolBar* ToolBar() const { return toolBar_; }
  [[nodiscard]] ImageDetailsPanel* DetailsPanel() const { return detailsPanel_; }
  [[nodiscard]] QMenuBar* MenuBar() const { return menuBar_; }
  [[nodiscard]] CaptionBar* Caption() const { return captionBar_; }
  [[nodiscard]] QLabel* MessagePane() const { return messagePane_; }
  [[nodiscard]] QLabel* StatusTextPane() const { return statusPane_; }
  [[nodiscard]] QLabel* IndicatorPane(int id) const;

  // The caption bitmap of a state, as the caption shows it.
  const QImage& CaptionBitmap(bool active);
  [[nodiscard]] bool IsCaptionActive() const { return active_; }
  [[nodiscard]] CaptionContent CurrentCaptionContent() const;
  [[nodiscard]] const CaptionPainter& Painter() const { return caption_; }

  // Key presses of the whole application pass here, so that the lock-key
  // panes can follow them where the display cannot be asked.
  void ObserveKeyEvent(const QEvent* event) { lockKeys_.Observe(event); }

  // CommandTarget: the frame's own commands.
  [[nodiscard]] bool HandlesCommand(int commandId) const override;
  void OnCommand(int commandId) override;
  [[nodiscard]] std::optional<CommandUpdate> OnUpdateCommand(int commandId) const override;

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Keeps the window's place while it still shows.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool CreateActions();
  bool CreateMenu();
  bool CreateToolBar();
  bool CreateStatusBar();
  void UpdateActivation();
  void UpdateIndicators();
  void UpdateViewInfo();
  void OnSettingOrColourChange();
  void ToggleMaximized();
  // The picture keeps its room: shown, a panel beside it widens the window
  // by the panel's width, one below it makes the window taller by its
  // height, as far as the screen allows; hidden, it gives back `growth`.
  void MakeRoomFor(QDockWidget& panel, bool shown, int& growth);
  // The picture's context menu at `where` (global coordinates).
  void ShowViewMenu(const QPoint& where);
  // Help's list of the keys.
  void ShowShortcuts();
  [[nodiscard]] QMargins BorderMargins() const;

  CKorrinDoc* doc_;
  QWidget* view_;
  ShellServices& services_;
  CommandRouter router_;

  QString statusText_;
  QToolBar* toolBar_ = nullptr;
  ImageDetailsPanel* detailsPanel_ = nullptr;
  // What the window grew by when the panel came.
  int detailsGrowth_ = 0;
  QMenuBar* menuBar_ = nullptr;
  QLabel* messagePane_ = nullptr;
  QLabel* statusPane_ = nullptr;
  QLabel* viewInfoPane_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  RecentFilesMenu* recentFiles_ = nullptr;
  QDockWidget* stripDock_ = nullptr;
  // What the window grew by when the strip came.
  int stripGrowth_ = 0;
  FullScreenMode fullScreen_;
  QString zoomText_;
  QString positionText_;
  std::map<int, QLabel*> indicators_;
  std::map<int, QAction*> actions_;

  CaptionPainter caption_;
  CaptionBar* captionBar_ = nullptr;
  bool active_ = false;
  bool menuOpen_ = false;
  // Set while the frame maximised itself for want of a window manager.
  bool manualMaximize_ = false;
  QRect normalGeometry_;

  LockKeyTracker lockKeys_;
  // A native window destroyed from outside closes the frame.
  std::unique_ptr<NativeWindowLossWatch> lossWatch_;
  qint64 lastIndicatorRead_ = 0;
};
