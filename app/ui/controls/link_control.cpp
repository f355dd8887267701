/*
 * Draws a label as a link and opens its target. Clicks and keys meet in OpenTarget, which tries
 * the desktop's URL handler, then the browser command, and turns the outcome into a result code
 * where anything above 32 is success. That code sets the visited flag, which together with the
 * hover flag picks the colour at the next paint. The two test hooks are shared by all links in the
 * process, while the target, colours and flags belong to each control.
 */
#include "app/ui/controls/link_control.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "app/ui/desktop/system_metrics.h"
#include "app/ui/dialogs/widget_prompts.h"

namespace {

// Empty until a test sets it, and an empty function means the desktop's handler is used. Starter()
// works the same way for the browser command.
CLinkControl::UrlOpener& Opener() {
  static CLinkControl::UrlOpener opener;
  return opener;
}

CLinkControl::CommandStarter& Starter() {
  static CLinkControl::CommandStarter starter;
  return starter;
}

}  // namespace

CLinkControl::CLinkControl(QWidget* parent) : QLabel(parent) { Init(); }

CLinkControl::CLinkControl(const QString& text, QWidget* parent) : QLabel(text, parent) { Init(); }

void CLinkControl::Init() {
  hoverColour_ = GetSystemColour(SystemColour::Highlight);
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  setFont(LinkFont());
  // Reached with Tab, so that a keyboard opens it too; never by a click,
  // which opens it at once.
  setFocusPolicy(Qt::TabFocus);
}

QFont CLinkControl::LinkFont() const {
  QFont f = font();
  f.setUnderline(underline_);
  return f;
}

void CLinkControl::SetTarget(const QString& target) {
  target_ = target;
  // Text and target fill in for each other, and the order matters: an empty target first takes the
  // text, then an empty text takes the target. With the text "Home" and an empty target, both end
  // as "Home"; with both empty, both stay empty.
  if (target_.isEmpty()) target_ = text();
  if (text().isEmpty()) setText(target_);
  setToolTip(target_);
  if (adjustToFit_) AdjustSizeToText();
}

void CLinkControl::SetUnderline(bool underline) {
  underline_ = underline;
  setFont(LinkFont());
  if (adjustToFit_) AdjustSizeToText();
  update();
}

QColor CLinkControl::CurrentColour() const {
  // Hover comes first, so a visited link still shows the hover colour under the mouse.
  if (over_) return hoverColour_;
  if (visited_) return visitedColour_;
  return linkColour_;
}

// The old rectangle is the frame of reference: the text's size is placed inside it by the
// alignment. With left 10, width 100 and a text 60 wide, the new left is 10 when left-aligned, 10
// + (100 - 60) / 2 = 30 when centred, and 109 + 1 - 60 = 50 when right-aligned; the 1 is there
// because QRect::right() is the last column inside.
void CLinkControl::AdjustSizeToText() {
  const QFontMetrics fm(font());
  const QSize textSize(fm.horizontalAdvance(text()), fm.height());
  QRect r = geometry();
  QRect fitted(r.topLeft(), textSize);
  const Qt::Alignment a = alignment();
  if (a & Qt::AlignHCenter) {
    fitted.moveLeft(r.left() + (r.width() - textSize.width()) / 2);
  } else if (a & Qt::AlignRight) {
    fitted.moveLeft(r.right() + 1 - textSize.width());
  }
  if (a & Qt::AlignVCenter) fitted.moveTop(r.top() + (r.height() - textSize.height()) / 2);
  // The limits come before the geometry, because setGeometry is held to them and those of an
  // earlier text could refuse the new size. Equal limits also keep a layout from stretching the
  // link. They may resize the control at once, which is why the old geometry was read above.
  setMinimumSize(textSize);
  setMaximumSize(textSize);
  setGeometry(fitted);
}

// QLabel's own painting is not called, so the text is drawn plainly on one line and rich text
// would show its tags.
void CLinkControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(CurrentColour());
  p.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

void CLinkControl::SetOver(bool over) {
  // Mouse moves arrive in great number; only a real change causes a repaint.
  if (over_ == over) return;
  over_ = over;
  update();
}

void CLinkControl::enterEvent(QEnterEvent* event) {
  SetOver(true);
  QLabel::enterEvent(event);
}

void CLinkControl::leaveEvent(QEvent* event) {
  SetOver(false);
  QLabel::leaveEvent(event);
}

void CLinkControl::mouseMoveEvent(QMouseEvent* event) {
  // While a button is held the widget keeps the mouse even outside itself.
  SetOver(rect().contains(event->position().toPoint()));
  QLabel::mouseMoveEvent(event);
}

void CLinkControl::mouseReleaseEvent(QMouseEvent* event) {
  // Letting the button go outside the link cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    OpenTarget();
  }
  QLabel::mouseReleaseEvent(event);
}

void CLinkControl::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Returning without the base class leaves the event accepted, so Return does not travel on to
    // the parent and press a dialog's default button.
    case Qt::Key_Space: OpenTarget(); return;
    default: QLabel::keyPressEvent(event);
  }
}

void CLinkControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    // Replaces the hover colour in use, including one given with SetHoverColour.
    hoverColour_ = GetSystemColour(SystemColour::Highlight);
  }
  QLabel::changeEvent(event);
}

// An invalid URL skips the desktop handler but still reaches the browser command, which gets the
// target as it was typed. 33 stands for success here, being the lowest value above 32. A failed
// attempt also clears a visited mark left by an earlier one, and the repaint is requested before
// the message box blocks.
bool CLinkControl::OpenTarget() {
  const QUrl url = QUrl::fromUserInput(target_);
  bool opened = url.isValid() && (Opener() ? Opener()(url) : QDesktopServices::openUrl(url));
  int code = opened ? 33 : OpenWithBrowserCommand();
  visited_ = code > 32;
  update();
  if (visited_) return true;
  QApplication::beep();
  ShowAppMessageBox(window(),
                    QCoreApplication::translate("LinkControl", "Unable to open hyperlink:\n\n") +
                        OpenErrorText(code),
                    MessageButtons::Ok, MessageIcon::Exclamation);
  return false;
}

int CLinkControl::OpenWithBrowserCommand() {
  // BROWSER is a colon-separated list of commands; the first one is used, with
  // the target as one argument in place of its placeholder. The command line
  // is split here and started without a shell, so the target cannot add
  // commands or options of its own.
  const QString browsers =
      QProcessEnvironment::systemEnvironment().value(QStringLiteral("BROWSER"));
  QString command = browsers.section(QLatin1Char(':'), 0, 0).trimmed();
  if (command.isEmpty()) return kNoAssociation;
  // The command is cut at the placeholder, and whatever follows it is dropped. For viewer -n "%s"
  // the placeholder is at 11 and the quote at 10, so the cut leaves viewer -n and the target
  // becomes the last argument. Leaving the quote in would give the splitter an unpaired one.
  // Without a placeholder the target is appended just the same.
  const qsizetype placeholder = command.indexOf(QLatin1String("%s"));
  if (placeholder >= 0) {
    qsizetype cut = placeholder;
    if (cut > 0 &&
        (command[cut - 1] == QLatin1Char('"') || command[cut - 1] == QLatin1Char('\''))) {
      --cut;
    }
    command.truncate(cut);
  }
  QStringList args = QProcess::splitCommand(command);
  // A command that is nothing but the placeholder has no program left to start.
  if (args.isEmpty()) return kNoAssociation;
  const QString program = args.takeFirst();
  args << target_;
  // Success means that the program was started, not that it could show the target.
  const bool started =
      Starter() ? Starter()(program, args) : QProcess::startDetached(program, args);
  return started ? 33 : kNotFound;
}

// OpenTarget passes only 31 or 2, the two failures of OpenWithBrowserCommand. A code without a
// case, such as 7, is put into the general text as a number.
QString CLinkControl::OpenErrorText(int code) {
  switch (code) {
    case 0:
      return QCoreApplication::translate("LinkControl",
                                         "The operating system is out\nof memory or resources.");
    case 2: return QCoreApplication::translate("LinkControl", "The specified file was not found.");
    case 3: return QCoreApplication::translate("LinkControl", "The specified path was not found.");
    case 5:
      return QCoreApplication::translate(
          "LinkControl", "The operating system denied\naccess to the specified file.");
    case 8:
      return QCoreApplication::translate("LinkControl",
                                         "There was not enough memory to complete the operation.");
    case 11:
      return QCoreApplication::translate(
          "LinkControl", "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26: return QCoreApplication::translate("LinkControl", "A sharing violation occurred. ");
    case 27:
      return QCoreApplication::translate("LinkControl",
                                         "The filename association is\nincomplete or invalid.");
    case 28:
      return QCoreApplication::translate(
          "LinkControl",
          "The DDE transaction could not\nbe completed because the request timed out.");
    case 29: return QCoreApplication::translate("LinkControl", "The DDE transaction failed.");
    case 30:
      return QCoreApplication::translate(
          "LinkControl",
          "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
          "being processed.");
    case 31:
      return QCoreApplication::translate(
          "LinkControl", "There is no application associated\nwith the given filename extension.");
    case 32:
      return QCoreApplication::translate("LinkControl",
                                         "The specified dynamic-link library was not found.");
    default:
      return QCoreApplication::translate("LinkControl", "Unknown Error (%1) occurred.").arg(code);
  }
}

// Stays in force for every link until replaced; an empty function brings the desktop's handler
// back.
void CLinkControl::SetUrlOpenerForTesting(UrlOpener opener) { Opener() = std::move(opener); }

void CLinkControl::SetCommandStarterForTesting(CommandStarter starter) {
  Starter() = std::move(starter);
}
