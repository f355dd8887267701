/*
 * Builds the frameless main window round the picture view and ties its actions, menus, toolbar,
 * status panes and docks to one command router. Create has to run after the constructor and makes
 * the actions first, since the menu and the toolbar look them up by id. A triggered action goes to
 * RouteCommand, which asks the router whether the command is enabled, runs it and refreshes all
 * actions; the same refresh runs before the event loop waits. With no system frame to rely on, the
 * window supplies its own caption, sizing border and fallback for maximising.
 */
#include "app/ui/shell/main_frame.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/core/password_manager.h"
#include "app/core/settings/recent_files.h"
#include "app/core/settings/viewer_settings.h"
#include "app/ui/controls/caption_bar.h"
#include "app/ui/controls/splash_window.h"
#include "app/ui/controls/text_fit.h"
#include "app/ui/controls/window_edge_grip.h"
#include "app/ui/desktop/bitmap_resources.h"
#include "app/ui/desktop/native_window_loss.h"
#include "app/ui/desktop/system_metrics.h"
#include "app/ui/desktop/window_placement.h"
#include "app/ui/dialogs/cancel_request.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/shortcuts_dialog.h"
#include "app/ui/shell/app_texts.h"
#include "app/ui/shell/command_ids.h"
#include "app/ui/shell/command_table.h"
#include "app/ui/shell/file_drop.h"
#include "app/ui/shell/korrin_doc.h"
#include "app/ui/shell/recent_files_menu.h"
#include "app/ui/shell/startup_trace.h"
#include "app/ui/view/image_details_panel.h"

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The message pane's text while nothing is going on.
QString IdleMessage() { return QCoreApplication::translate("MainFrame", "Ready"); }

// Reading the keyboard lights costs a round trip to the display; idle time
// comes often while the mouse moves.
constexpr qint64 kIndicatorIntervalMs = 200;

// How long a window manager gets to maximise the window before the frame does
// it itself.
constexpr int kMaximizeCheckMs = 250;

}  // namespace

// Only the collaborators and the router's chain are set here. The child widgets come with Create,
// which is why many methods test their pointers for null before use.
CMainFrame::CMainFrame(CKorrinDoc* doc, QWidget* view, CommandTarget* viewTarget,
                       CommandTarget* appTarget, ShellServices& services)
    : QMainWindow(nullptr, Qt::Window | Qt::FramelessWindowHint),
      doc_(doc),
      view_(view),
      services_(services) {
  setObjectName(QStringLiteral("mainFrame"));
  router_.SetChain({viewTarget, doc, this, appTarget});
}

// Defaulted in this file, where the type that lossWatch_ holds is complete, as unique_ptr needs in
// order to delete it.
CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create() {
  const QIcon icon = LoadIconResource(resource::kMainIcon);
  if (!icon.isNull()) setWindowIcon(icon);
  // The margins keep the child widgets off the strip where paintEvent draws the border.
  setContentsMargins(BorderMargins());
  // The first part that fails stops the rest, and the caller gets false with the window only
  // partly built.
  if (!CreateActions() || !CreateMenu() || !CreateToolBar() || !CreateStatusBar()) return false;
  if (view_ != nullptr) setCentralWidget(view_);
  if (doc_ != nullptr) {
    detailsPanel_ = new ImageDetailsPanel(*doc_, this);
    addDockWidget(Qt::RightDockWidgetArea, detailsPanel_);
    // closedByUser stores only the hiding; showing the panel again is stored by OnCommand.
    detailsPanel_->setVisible(GetShowImageDetails(services_.GetSettings()));
    connect(detailsPanel_, &ImageDetailsPanel::closedByUser, this,
            [this] { SetShowImageDetails(services_.GetSettings(), false); });
  }
  CreateEdgeGrips(this);

  connect(doc_, &CKorrinDoc::titleChanged, this, &CMainFrame::OnUpdateFrameTitle);
  // The signal reports only later changes, so the first title is set by hand.
  OnUpdateFrameTitle();

  // Idle time: after each batch of events, before the event loop waits.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            &CMainFrame::UpdateCommandUI);
  }
  UpdateCommandUI();
  if (view_ != nullptr) {
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowViewMenu(view_->mapToGlobal(at)); });
  }
  // A file dropped anywhere on the window opens as Open would.
  new FileDropOpener(
      this, [this] { return doc_->IsIdle(); }, [this](const QString& path) { OpenFile(path); });
  CSplashWindow::ShowSplashScreen(this);
  lossWatch_ = std::make_unique<NativeWindowLossWatch>(this);
  return true;
}

bool CMainFrame::CreateActions() {
  for (const CommandInfo& info : AllCommands()) {
    auto* action = new QAction(MenuText(info), this);
    action->setObjectName(Q(info.objectName));
    action->setData(info.id);
    action->setStatusTip(PromptText(info));
    action->setToolTip(TooltipText(info));
    // The lambda below captures this plain number by value and so does not depend on the loop's
    // reference.
    const int id = info.id;
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    actions_[id] = action;
  }
  for (const Accelerator& accel : AcceleratorTable()) {
    QAction* action = Action(accel.id);
    if (action == nullptr) return false;
    // A command may have several rows in the table. setShortcuts replaces the whole list, so the
    // keys already there are read first: for a second row the list holds one key and goes back
    // with two.
    QList<QKeySequence> keys = action->shortcuts();
    keys << QKeySequence(Q(accel.keys), QKeySequence::PortableText);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Actions outside the menus and the toolbar only take their keys when
    // they belong to the window.
    addAction(action);
  }
  return true;
}

// The caption bar and the menu bar sit in one container because QMainWindow takes a single widget
// for the menu's place.
bool CMainFrame::CreateMenu() {
  auto* container = new QWidget(this);
  container->setObjectName(QStringLiteral("captionAndMenu"));
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(GetSystemMetric(SystemMetric::BorderHeight));
  // The caption gets its content through a callback, so each time it asks it receives the present
  // size, title and state.
  captionBar_ = new CaptionBar(
      &caption_, [this] { return CurrentCaptionContent(); }, container);
  connect(captionBar_, &CaptionBar::closeClicked, this, &QWidget::close);
  connect(captionBar_, &CaptionBar::maximizeClicked, this, &CMainFrame::ToggleMaximized);
  connect(captionBar_, &CaptionBar::minimizeClicked, this, &QWidget::showMinimized);
  layout->addWidget(captionBar_);

  menuBar_ = new QMenuBar(container);
  menuBar_->setObjectName(QStringLiteral("menuBar"));
  // Keeps the menu bar inside the window, under the caption, on desktops that would otherwise show
  // it in a global bar.
  menuBar_->setNativeMenuBar(false);
  for (const MenuPopup& popup : MainMenu()) {
    QMenu* menu = menuBar_->addMenu(MenuTitle(popup));
    // The recent files go above the File menu's Exit.
    if (std::find(popup.items.begin(), popup.items.end(), cmd::kAppExit) != popup.items.end()) {
      fileMenu_ = menu;
    }
    // The rules are applied again just before the menu appears, so its entries are right even if
    // something changed since the last idle time.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    connect(menu, &QMenu::aboutToShow, this, [this] {
      // An open menu can take the activation from the window; the flag lets UpdateActivation keep
      // the caption drawn as active meanwhile.
      menuOpen_ = true;
      UpdateActivation();
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
      menuOpen_ = false;
      UpdateActivation();
    });
    for (int id : popup.items) {
      if (id == kSeparator) {
        menu->addSeparator();
        continue;
      }
      QAction* action = Action(id);
      // An id without an action makes Create fail instead of leaving a gap in the menu.
      if (action == nullptr) return false;
      menu->addAction(action);
    }
  }
  layout->addWidget(menuBar_);
  setMenuWidget(container);
  if (fileMenu_ != nullptr) {
    recentFiles_ = new RecentFilesMenu(
        fileMenu_, Action(cmd::kAppExit), services_.GetSettings(),
        [this] { return doc_->IsIdle(); }, [this](const QString& path) { OpenFile(path); });
  }
  return true;
}

bool CMainFrame::CreateToolBar() {
  // Separators have no picture, so they are left out of the count: button, separator, button,
  // button needs three. The number of loaded icons must match exactly, because the loop below
  // pairs them with the buttons by position.
  int pictures = 0;
  for (int id : ToolbarButtons()) {
    if (id != kSeparator) ++pictures;
  }
  const QList<QIcon> icons = LoadToolbarIcons(pictures);
  if (icons.size() != pictures) return false;

  toolBar_ = new QToolBar(QCoreApplication::translate("MainFrame", "Standard"), this);
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  toolBar_->setIconSize(QSize(kToolbarButtonSize, kToolbarButtonSize));
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  toolBar_->setMovable(true);
  toolBar_->setFloatable(true);
  // Hides the toolbar's entry from the popup menu that QMainWindow makes itself; the toolbar is
  // switched by its own command, whose check mark comes from OnUpdateCommand.
  toolBar_->toggleViewAction()->setVisible(false);
  int next = 0;
  for (int id : ToolbarButtons()) {
    if (id == kSeparator) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = Action(id);
    if (action == nullptr) return false;
    // next moves on for buttons only, never for separators, which keeps pictures and commands in
    // step.
    action->setIcon(icons[next++]);
    // The pictures belong to the toolbar; the menus stay text only.
    action->setIconVisibleInMenu(false);
    toolBar_->addAction(action);
  }
  addToolBar(Qt::TopToolBarArea, toolBar_);
  setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
  return true;
}

bool CMainFrame::CreateStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("statusBar"));
  bar->setSizeGripEnabled(false);
  auto makePane = [bar](const QString& name) {
    // A prompt longer than its pane ends in "…".
    auto* label = new ElidedLabel(bar);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    return label;
  };
  messagePane_ = makePane(QStringLiteral("messagePane"));
  messagePane_->setText(IdleMessage());
  // With the Ignored policy a long text does not widen the window. The pane gets its minimum and,
  // through the stretch factor, an equal share of the free room.
  messagePane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A starting value: resizeEvent replaces it with a fifth of the window's width.
  messagePane_->setMinimumWidth(250);
  statusPane_ = makePane(QStringLiteral("statusTextPane"));
  statusPane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusPane_->setMinimumWidth(200);
  bar->addWidget(messagePane_, 1);
  bar->addWidget(statusPane_, 1);
  viewInfoPane_ = makePane(QStringLiteral("viewInfoPane"));
  viewInfoPane_->setAlignment(Qt::AlignCenter);
  viewInfoPane_->setVisible(false);
  bar->addPermanentWidget(viewInfoPane_);

  const std::pair<int, QString> indicators[] = {
      {pane::kIndicatorCaps, QCoreApplication::translate("MainFrame", "CAP")},
      {pane::kIndicatorNum, QCoreApplication::translate("MainFrame", "NUM")},
      {pane::kIndicatorScroll, QCoreApplication::translate("MainFrame", "SCRL")}};
  for (const auto& [id, text] : indicators) {
    QLabel* label = makePane(QStringLiteral("indicator%1").arg(id));
    label->setAlignment(Qt::AlignCenter);
    // The width is fixed from the full text plus 12 pixels, so the pane keeps its size when the
    // light goes out and the label is emptied. A text 30 pixels wide gives a pane of 42.
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(text) + 12);
    // The label's own text is cleared while the key is off, so UpdateIndicators takes the wording
    // from this property.
    label->setProperty("indicatorText", text);
    bar->addPermanentWidget(label);
    indicators_[id] = label;
  }
  setStatusBar(bar);
  return true;
}

QLabel* CMainFrame::IndicatorPane(int id) const {
  auto it = indicators_.find(id);
  return it == indicators_.end() ? nullptr : it->second;
}

// Returns null for an unknown id. The menu and the toolbar treat that as a failure, while
// ShowViewMenu just leaves the entry out.
QAction* CMainFrame::Action(int commandId) const {
  auto it = actions_.find(commandId);
  return it == actions_.end() ? nullptr : it->second;
}

bool CMainFrame::RouteCommand(int commandId) {
  // A key can reach an action before the window has caught up with what just
  // changed (a slide show begun by a timer, a picture still coming in): the
  // rules decide again, now.
  if (!router_.Update(commandId).enabled) {
    // Brings the stale action into line with the rule that has just refused it.
    UpdateCommandUI();
    return false;
  }
  const bool handled = router_.Route(commandId);
  // The command may have changed what other commands allow, so all actions are refreshed and not
  // just this one.
  UpdateCommandUI();
  return handled;
}

// Runs very often, so the pane's text is compared before it is set and an unchanged one causes no
// repaint.
void CMainFrame::UpdateCommandUI() {
  for (const auto& [id, action] : actions_) {
    const CommandUpdate update = router_.Update(id);
    action->setEnabled(update.enabled);
    // A command whose rule says whether it is checked is a toggle.
    if (update.checked) {
      // Done here and not in CreateActions, because only the rule's answer tells a toggle from a
      // plain command. Once checkable, an action stays so.
      action->setCheckable(true);
      action->setChecked(*update.checked);
    }
  }
  if (statusPane_ != nullptr && statusPane_->text() != statusText_) {
    statusPane_->setText(statusText_);
  }
  UpdateIndicators();
}

void CMainFrame::UpdateIndicators() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // A read at 1000 ms makes a call at 1150 return early and one at 1200 read again. Zero stands
  // for "read now", as SetStatusText uses it.
  if (now - lastIndicatorRead_ < kIndicatorIntervalMs && lastIndicatorRead_ != 0) return;
  lastIndicatorRead_ = now;
  const LockKeyState keys = lockKeys_.Current();
  const std::pair<int, bool> states[] = {{pane::kIndicatorCaps, keys.caps},
                                         {pane::kIndicatorNum, keys.num},
                                         {pane::kIndicatorScroll, keys.scroll}};
  for (const auto& [id, on] : states) {
    QLabel* label = IndicatorPane(id);
    if (label == nullptr) continue;
    const QString text = on ? label->property("indicatorText").toString() : QString();
    if (label->text() != text) label->setText(text);
  }
}

// repaint() draws at once, where update() would wait for the event loop. The text therefore
// appears even if the caller goes straight on with long work.
void CMainFrame::SetStatusText(const QString& text) {
  statusText_ = text;
  // Lifts the time limit, so the refresh below reads the keyboard lights as well.
  lastIndicatorRead_ = 0;
  UpdateCommandUI();
  if (statusBar() != nullptr) statusBar()->repaint();
  if (toolBar_ != nullptr) toolBar_->repaint();
}

void CMainFrame::SetZoomText(const QString& text) {
  zoomText_ = text;
  UpdateViewInfo();
}

void CMainFrame::SetPositionText(const QString& text) {
  if (text == positionText_) return;
  positionText_ = text;
  UpdateViewInfo();
}

// Position comes before zoom, with two spaces between them: "3" and "50%" give "3  50%". If only
// one is set it stands alone, without the spaces.
void CMainFrame::UpdateViewInfo() {
  if (viewInfoPane_ == nullptr) return;
  QStringList parts;
  if (!positionText_.isEmpty()) parts << positionText_;
  if (!zoomText_.isEmpty()) parts << zoomText_;
  viewInfoPane_->setText(parts.join(QStringLiteral("  ")));
  // An empty pane takes no room from the others.
  viewInfoPane_->setVisible(!parts.isEmpty());
}

void CMainFrame::OnUpdateFrameTitle() {
  const QString title = doc_->GetTitle().isEmpty() ? UntitledTitle() : doc_->GetTitle();
  // Setting the title raises WindowTitleChange, and event() then discards the cached caption and
  // redraws it, so nothing more is needed here.
  setWindowTitle(ApplicationTitle() + QLatin1Char(' ') + title);
}

// A fresh snapshot for each call, used by the caption bar and by CaptionBitmap alike. The title
// falls back in the same way as in OnUpdateFrameTitle, so caption and window title agree.
CaptionContent CMainFrame::CurrentCaptionContent() const {
  CaptionContent content;
  content.windowSize = size();
  content.sizingBorder = true;
  content.maximizeBox = true;
  content.minimizeBox = true;
  content.maximized = isMaximized();
  content.applicationTitle = ApplicationTitle();
  content.documentTitle = doc_->GetTitle().isEmpty() ? UntitledTitle() : doc_->GetTitle();
  content.icon = windowIcon();
  content.pixelRatio = devicePixelRatioF();
  return content;
}

const QImage& CMainFrame::CaptionBitmap(bool active) {
  return caption_.Bitmap(active, CurrentCaptionContent());
}

// The contents margins and the edge grips both take their size from here, so the grips match the
// painted border.
QMargins CMainFrame::BorderMargins() const {
  const int bx = GetSystemMetric(SystemMetric::SizingFrameWidth);
  const int by = GetSystemMetric(SystemMetric::SizingFrameHeight);
  return QMargins(bx, by, bx, by);
}

void CMainFrame::ToggleMaximized() {
  if (isMaximized()) {
    showNormal();
    // When the frame filled the screen itself, the window system may know no smaller size to go
    // back to, so the saved one is applied by hand.
    if (manualMaximize_) setGeometry(normalGeometry_);
    manualMaximize_ = false;
    return;
  }
  // Saved before the window changes: the timer below compares against it, and a later restore may
  // need it.
  normalGeometry_ = geometry();
  showMaximized();
  // Maximising is the window manager's work; without one (a bare X server)
  // the window only changes its state, so it takes the screen itself.
  QTimer::singleShot(kMaximizeCheckMs, this, [this] {
    QScreen* s = screen();
    // Nothing is left to do if the user has restored the window in the meantime or if it already
    // fills the available area.
    if (!isMaximized() || s == nullptr || geometry() == s->availableGeometry()) return;
    // A geometry other than the saved one means that something has resized or moved the window
    // since, so the frame keeps out of it.
    if (geometry() != normalGeometry_) return;
    manualMaximize_ = true;
    setGeometry(s->availableGeometry());
  });
}

// The common way in for dropped files and for the recent files menu.
void CMainFrame::OpenFile(const QString& path) {
  if (doc_->OpenImageFile(path)) return;
  // A file that is gone leaves the list (its error box has said so); one
  // that failed for another reason, such as a wrong password, stays.
  if (!QFileInfo::exists(path)) RemoveRecentFile(services_.GetSettings(), path.toStdString());
}

void CMainFrame::SetFullScreen(bool on) {
  if (on) {
    fullScreen_.Enter(*this);
  } else {
    fullScreen_.Leave(*this);
  }
  // The view gets the focus after either change, so its keys work without a click on the picture
  // first.
  if (view_ != nullptr) view_->setFocus();
}

void CMainFrame::AddThumbnailStrip(QWidget* strip) {
  stripDock_ = new QDockWidget(this);
  stripDock_->setObjectName(QStringLiteral("thumbnailDock"));
  // A part of the window, not a panel of its own: no title, not moved.
  stripDock_->setTitleBarWidget(new QWidget(stripDock_));
  stripDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  stripDock_->setAllowedAreas(Qt::BottomDockWidgetArea);
  stripDock_->toggleViewAction()->setVisible(false);
  // The dock becomes the strip's parent and so deletes it along with itself; ThumbnailStrip reads
  // it back from the dock.
  stripDock_->setWidget(strip);
  addDockWidget(Qt::BottomDockWidgetArea, stripDock_);
  stripDock_->setVisible(GetShowThumbnailStrip(services_.GetSettings()));
}

QWidget* CMainFrame::ThumbnailStrip() const {
  return stripDock_ != nullptr ? stripDock_->widget() : nullptr;
}

void CMainFrame::ShowViewMenu(const QPoint& where) {
  // This menu is made on the spot and has no aboutToShow connection like those of the menu bar, so
  // the refresh is called directly.
  UpdateCommandUI();
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("viewContextMenu"));
  for (int id : ViewContextMenu()) {
    if (id == kSeparator) {
      menu.addSeparator();
    } else if (QAction* action = Action(id)) {
      // The action stays owned by the window; the menu on the stack only shows it and can go when
      // exec returns.
      menu.addAction(action);
    }
  }
  menu.exec(where);
}

// Works by accelerator and not by command, so a command with two keys gets two rows. Keys are
// parsed from the table's portable form and written the way the platform shows them.
void CMainFrame::ShowShortcuts() {
  QList<QPair<QString, QString>> rows;
  for (const Accelerator& accel : AcceleratorTable()) {
    // Keys of commands that do nothing here are not worth a row.
    const CommandInfo* info = FindCommand(accel.id);
    if (info == nullptr || !router_.Handles(accel.id)) continue;
    rows.append(
        {QKeySequence(Q(accel.keys), QKeySequence::PortableText).toString(QKeySequence::NativeText),
         TooltipText(*info)});
  }
  // The keys the view and the frame take themselves.
  rows.append({QCoreApplication::translate("MainFrame", "Left, Right"),
               QCoreApplication::translate(
                   "MainFrame", "Previous or next image while the picture fits the window")});
  rows.append({QStringLiteral("Ctrl+Wheel"),
               QCoreApplication::translate("MainFrame", "Zoom in or out about the pointer")});
  rows.append(
      {QStringLiteral("Esc"), QCoreApplication::translate("MainFrame", "Leave full screen")});
  rows.append({QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText),
               QCoreApplication::translate("MainFrame", "Pause an animation, or play it on")});
  rows.append(
      {QKeySequence(Qt::Key_Period).toString(QKeySequence::NativeText),
       QCoreApplication::translate("MainFrame", "Pause an animation and show its next frame")});
  CShortcutsDialog dialog(rows, this);
  ExecModalDialog(dialog);
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
  // Escape is taken only in full screen; at other times it passes on to the base class like other
  // keys.
  if (event->key() == Qt::Key_Escape && fullScreen_.Active()) {
    SetFullScreen(false);
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// This list, OnCommand and OnUpdateCommand cover the same commands, and a new one needs its case
// in all three.
bool CMainFrame::HandlesCommand(int commandId) const {
  switch (commandId) {
    case cmd::kViewFullScreen:
    case cmd::kViewToolbar:
    case cmd::kViewStatusBar:
    case cmd::kViewImageDetails:
    case cmd::kViewThumbnailStrip:
    case cmd::kViewContextMenu:
    case cmd::kHelpShortcuts:
    case cmd::kPasswordManagerDisable:
    case cmd::kPasswordManagerEnable: return true;
    default: return false;
  }
}

void CMainFrame::OnCommand(int commandId) {
  switch (commandId) {
    case cmd::kViewFullScreen: SetFullScreen(!fullScreen_.Active()); break;
    case cmd::kViewContextMenu:
      if (view_ != nullptr) {
        // From the keyboard: where the pointer is over the picture, else in
        // the middle of it.
        const QPoint pointer = view_->mapFromGlobal(QCursor::pos());
        // The position of the pointer is first put into the view's coordinates for the test, and
        // the chosen point is turned back into a screen position for the menu.
        const QPoint at = view_->rect().contains(pointer) ? pointer : view_->rect().center();
        ShowViewMenu(view_->mapToGlobal(at));
      }
      break;
    case cmd::kHelpShortcuts: ShowShortcuts(); break;
    case cmd::kViewToolbar:
      if (toolBar_ != nullptr) toolBar_->setVisible(!toolBar_->isVisible());
      break;
    case cmd::kViewStatusBar:
      if (statusBar() != nullptr) statusBar()->setVisible(!statusBar()->isVisible());
      break;
    case cmd::kViewImageDetails:
      if (detailsPanel_ != nullptr) {
        // Decided before full screen is left, because leaving it may itself change whether the
        // panel is hidden.
        const bool show = detailsPanel_->isHidden();
        // Full screen shows the picture alone: the panel comes back with the window.
        if (fullScreen_.Active()) SetFullScreen(false);
        detailsPanel_->setVisible(show);
        // Called after the visibility has changed. detailsGrowth_ carries the amount added on
        // showing to the later hiding.
        MakeRoomFor(*detailsPanel_, show, detailsGrowth_);
        SetShowImageDetails(services_.GetSettings(), show);
      }
      break;
    case cmd::kViewThumbnailStrip:
      if (stripDock_ != nullptr) {
        const bool show = stripDock_->isHidden();
        // As for the information panel: the strip comes back with the window.
        if (fullScreen_.Active()) SetFullScreen(false);
        stripDock_->setVisible(show);
        // The strip keeps its growth apart from the panel's, so hiding one takes back only what
        // that one added.
        MakeRoomFor(*stripDock_, show, stripGrowth_);
        SetShowThumbnailStrip(services_.GetSettings(), show);
      }
      break;
    case cmd::kPasswordManagerDisable:
      services_.SetPasswordManagerDisabled(true);
      services_.GetPasswordManager().Logout();
      break;
    case cmd::kPasswordManagerEnable:
      // The result of the login is turned round: a login that does not succeed leaves the password
      // manager disabled.
      services_.SetPasswordManagerDisabled(
          !services_.GetPasswordManager().Login(services_.GetPrompts()));
      break;
    default: break;
  }
}

// Returns nullopt for commands that are not the frame's. An empty second value means that the
// command is no toggle, and UpdateCommandUI then leaves the check mark alone.
std::optional<CommandUpdate> CMainFrame::OnUpdateCommand(int commandId) const {
  const bool loggedIn = services_.GetPasswordManager().IsLoggedIn();
  switch (commandId) {
    case cmd::kViewFullScreen: return CommandUpdate{true, fullScreen_.Active()};
    case cmd::kViewContextMenu: return CommandUpdate{view_ != nullptr && view_->isVisible(), {}};
    case cmd::kHelpShortcuts: return CommandUpdate{true, {}};
    case cmd::kViewToolbar:
      // isHidden() and not isVisible(): before the window itself is shown its children are not
      // visible, yet the toolbar should already count as switched on.
      return CommandUpdate{true, toolBar_ != nullptr && !toolBar_->isHidden()};
    case cmd::kViewStatusBar:
      return CommandUpdate{true, statusBar() != nullptr && !statusBar()->isHidden()};
    case cmd::kViewImageDetails:
      return CommandUpdate{detailsPanel_ != nullptr,
                           detailsPanel_ != nullptr && !detailsPanel_->isHidden()};
    case cmd::kViewThumbnailStrip:
      return CommandUpdate{stripDock_ != nullptr, stripDock_ != nullptr && !stripDock_->isHidden()};
    // Exactly one of the two password commands is enabled at a time, depending on the login.
    case cmd::kPasswordManagerDisable: return CommandUpdate{loggedIn, {}};
    case cmd::kPasswordManagerEnable: return CommandUpdate{!loggedIn, {}};
    default: return std::nullopt;
  }
}

bool CMainFrame::event(QEvent* event) {
  // Tested first and fully used up here; QMainWindow does not get this event.
  if (event->type() == CancelOperationEventType()) {
    RequestCancel();
    event->accept();
    return true;
  }
  switch (event->type()) {
    case QEvent::StatusTip: {
      // Prompts go to the message pane; the other panes stay in place.
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      if (messagePane_ != nullptr) messagePane_->setText(tip.isEmpty() ? IdleMessage() : tip);
      // Returning here keeps the base class from showing the tip as a temporary message, which
      // would cover the panes on the left of the status bar.
      return true;
    }
    case QEvent::WindowTitleChange:
      // The cached caption holds the old title, so it is dropped before the bar is asked to
      // redraw.
      caption_.Invalidate();
      if (captionBar_ != nullptr) captionBar_->update();
      break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: UpdateActivation(); break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::ApplicationFontChange:
      // Stand-ins for the system's setting and colour change messages.
      OnSettingOrColourChange();
      break;
    default: break;
  }
  return QMainWindow::event(event);
}

// Handles the widget's own changes, where event() handles those of the application; both end in
// the same helpers, which may therefore run more than once for one change.
void CMainFrame::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ActivationChange:
    case QEvent::EnabledChange: UpdateActivation(); break;
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange: OnSettingOrColourChange(); break;
    case QEvent::WindowStateChange:
      // The maximise button turns into the restore button and back.
      caption_.Invalidate();
      if (captionBar_ != nullptr) captionBar_->update();
      break;
    default: break;
  }
  QMainWindow::changeEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Stored before the base class goes on with closing, while the window still has its place on the
  // screen.
  RememberWindowPlace(services_.GetSettings(), *this);
  QMainWindow::closeEvent(event);
}

// Enlarges the window for a panel just shown, so that the picture keeps its room, and shrinks it
// by the same amount on hiding. growth belongs to the caller, one for each panel, and is zero when
// there is nothing to take back.
void CMainFrame::MakeRoomFor(QDockWidget& panel, bool shown, int& growth) {
  if (isMaximized() || isFullScreen() || fullScreen_.Active()) {
    // A window that fills the screen cannot grow. Forgetting the earlier amount also keeps a later
    // hiding from shrinking a window whose size has changed for other reasons.
    growth = 0;
    return;
  }
  const Qt::DockWidgetArea area = dockWidgetArea(&panel);
  // Docks at the top or bottom cost height, those at the sides cost width.
  const bool below = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
  if (!shown) {
    if (growth > 0) resize(width() - (below ? 0 : growth), height() - (below ? growth : 0));
    growth = 0;
    return;
  }
  const QScreen* place = screen();
  if (place == nullptr) return;
  const QRect free = place->availableGeometry();
  const QRect frame = frameGeometry();
  const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
  // The larger of minimum and preferred size, plus the separator that QMainWindow puts beside the
  // dock: a minimum of 200, a hint of 260 and a separator of 6 make 266.
  const int wanted = below ? std::max(panel.minimumHeight(), panel.sizeHint().height()) + separator
                           : std::max(panel.minimumWidth(), panel.sizeHint().width()) + separator;
  // Limited to the room left on the screen. With 266 wanted, a frame 1800 wide on an area of 1920
  // grows by only 120; a frame already larger than the area gives a negative difference, which
  // becomes 0.
  growth =
      std::clamp(below ? free.height() - frame.height() : free.width() - frame.width(), 0, wanted);
  if (growth == 0) return;
  // Larger to the right or downwards, or moved back where the screen ends.
  if (below) {
    // QRect::bottom() is the last row inside, hence the + 1. On an area from 0 to 999, a frame at
    // 300 with height 600 and growth 200 moves up to 200 and then ends exactly at the edge. The
    // outer max keeps the top on the screen.
    const int top =
        std::max(free.top(), std::min(frame.top(), free.bottom() + 1 - frame.height() - growth));
    if (top != frame.top()) move(frame.left(), top);
    resize(width(), height() + growth);
  } else {
    // The same sum sideways: on an area 1920 wide, a frame at 500 with width 1500 and growth 200
    // moves left to 220.
    const int left =
        std::max(free.left(), std::min(frame.left(), free.right() + 1 - frame.width() - growth));
    if (left != frame.left()) move(left, frame.top());
    resize(width() + growth, height());
  }
}

void CMainFrame::UpdateActivation() {
  // While one of its menus is open the frame stays active.
  const bool active = isEnabled() && (isActiveWindow() || menuOpen_);
  // Several events lead here for one change of activation; the caption is told only when the
  // outcome differs.
  if (active == active_) return;
  active_ = active;
  if (captionBar_ != nullptr) captionBar_->SetActive(active);
}

void CMainFrame::OnSettingOrColourChange() {
  caption_.ResetFonts();
  const QMargins border = BorderMargins();
  // The system's frame metrics may have changed as well. Setting the margins lays the window out
  // again, so equal ones are left alone.
  if (contentsMargins() != border) setContentsMargins(border);
  if (captionBar_ != nullptr) {
    captionBar_->updateGeometry();
    captionBar_->update();
  }
  update();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Full screen or maximised, the panes keep the minimums of the normal
  // window: a fifth of the whole screen would keep the window from going
  // back to its size.
  if (!fullScreen_.Active() && !isFullScreen() && !isMaximized()) {
    // A window 1000 pixels wide gives each of the two text panes a minimum of 200.
    const int fifth = event->size().width() / 5;
    if (messagePane_ != nullptr) messagePane_->setMinimumWidth(fifth);
    if (statusPane_ != nullptr) statusPane_->setMinimumWidth(fifth);
  }
  // Placed again on every resize, full screen and maximised included, since the grips have to
  // follow the window's edges.
  PlaceEdgeGrips(this, BorderMargins(), GetSystemMetric(SystemMetric::CaptionHeight));
}

void CMainFrame::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // The sizing border, drawn as the raised edge of a window frame.
  QPainter p(this);
  const QRect r = rect();
  const QMargins m = contentsMargins();
  const QColor face = GetSystemColour(SystemColour::ButtonFace);
  // Taking the inner rectangle away leaves only the ring of the margins: margins of 4 in a window
  // of 800 by 600 spare the inner 792 by 592. The loop then fills the rectangles that make up the
  // ring.
  const QRegion border = QRegion(r) - QRegion(r.marginsRemoved(m));
  for (const QRect& part : border) p.fillRect(part, face);
  p.setPen(GetSystemColour(SystemColour::ButtonFace));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  // Drawn after the light edges, so the dark colour wins in the two corners where they meet.
  p.setPen(GetSystemColour(SystemColour::ButtonDarkShadow));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  // The second pair of edges lies one pixel further in; light above and left with dark below and
  // right makes the border look raised.
  const QRect inner = r.adjusted(1, 1, -1, -1);
  p.setPen(GetSystemColour(SystemColour::ButtonHighlight));
  p.drawLine(inner.topLeft(), inner.topRight());
  p.drawLine(inner.topLeft(), inner.bottomLeft());
  p.setPen(GetSystemColour(SystemColour::ButtonShadow));
  p.drawLine(inner.bottomLeft(), inner.bottomRight());
  p.drawLine(inner.topRight(), inner.bottomRight());
  NoteFirstPaint();
}
