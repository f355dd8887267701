/*
 * Answers accessibility queries from the live caption bar and link control. Qt passes the
 * installed factory a class name and an object; the factory wraps the two classes it knows in an
 * interface that stores no state of its own and asks the widget again at each call. Actions come
 * back by name and end in the widget's own Press or OpenTarget.
 */
#include "app/ui/controls/control_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

#include "app/ui/controls/caption_bar.h"
#include "app/ui/controls/link_control.h"

namespace {

QString ActionName(CaptionButton button) {
  switch (button) {
    case CaptionButton::Close: return QStringLiteral("Close");
    case CaptionButton::Maximize: return QStringLiteral("Maximize");
    case CaptionButton::Restore: return QStringLiteral("Restore");
    case CaptionButton::Minimize: return QStringLiteral("Minimize");
  }
  return {};
}

class CaptionBarAccessible : public QAccessibleWidget {
 public:
  explicit CaptionBarAccessible(CaptionBar* bar) : QAccessibleWidget(bar, QAccessible::TitleBar) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->window()->windowTitle();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    QStringList names;
    for (CaptionButton b : Bar()->Buttons()) names << ActionName(b);
    return names;
  }

  void doAction(const QString& name) override {
    // The buttons are read afresh, so a name the bar does not list at this moment does nothing.
    // The names compared are the untranslated ones that actionNames() gave out.
    for (CaptionButton b : Bar()->Buttons()) {
      if (ActionName(b) == name) {
        Bar()->Press(b);
        return;
      }
    }
  }

 private:
  [[nodiscard]] CaptionBar* Bar() const { return static_cast<CaptionBar*>(widget()); }
};

class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(CLinkControl* link) : QAccessibleWidget(link, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: return Link()->text();
      case QAccessible::Description: return Link()->Target();
      default: return QAccessibleWidget::text(t);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.traversed = Link()->IsVisited();
    s.hotTracked = Link()->IsOver();
    return s;
  }

  QStringList actionNames() const override { return {pressAction()}; }

  void doAction(const QString& name) override {
    if (name == pressAction()) Link()->OpenTarget();
  }

 private:
  [[nodiscard]] CLinkControl* Link() const { return static_cast<CLinkControl*>(widget()); }
};

// Null makes Qt go on to other factories and to the base class's name, and so to its own
// interfaces. The casts rest on the name coming from the object's meta-object chain, so a renamed
// class must be renamed here too.
QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("CaptionBar")) {
    return new CaptionBarAccessible(static_cast<CaptionBar*>(object));
  }
  if (className == QLatin1String("CLinkControl")) {
    return new LinkAccessible(static_cast<CLinkControl*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallControlAccessibility() {
  // The initialiser of a local static runs once, so later calls install nothing.
  static const bool installed = [] {
    QAccessible::installFactory(MakeInterface);
    return true;
  }();
  (void)installed;
}
