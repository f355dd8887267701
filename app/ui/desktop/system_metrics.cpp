/*
 * Answers colour and size queries from three sources in turn: a value set by a test, then the
 * palette or style of the running QApplication, then fixed constants. Both getters search their
 * override map first and ask HaveGuiApplication on each call, so nothing is cached and a palette
 * or style change shows in the next query. Code that keeps a returned value has to ask again after
 * such a change. The maps are statics without a lock, so overrides must not be set while another
 * thread queries.
 */
#include "app/ui/desktop/system_metrics.h"

#include <map>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QStyle>

namespace {

// A static inside a function is built at first use, so a query made during static initialisation
// still finds a constructed map.
std::map<SystemColour, QColor>& ColourOverrides() {
  static std::map<SystemColour, QColor> overrides;
  return overrides;
}

std::map<SystemMetric, int>& MetricOverrides() {
  static std::map<SystemMetric, int> overrides;
  return overrides;
}

// The cast matters, not just the null test: a plain QCoreApplication or QGuiApplication has no
// widget style, so it counts as no GUI here and the fixed values are used.
bool HaveGuiApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

// The switch has no default label, so a compiler can warn when a new enumerator is left out; the
// return after it serves values outside the enum.
QColor DefaultColour(SystemColour which) {
  switch (which) {
    case SystemColour::ActiveCaption: return QColor(0, 0, 128);
    case SystemColour::InactiveCaption: return QColor(128, 128, 128);
    case SystemColour::CaptionText: return QColor(255, 255, 255);
    case SystemColour::InactiveCaptionText: return QColor(192, 192, 192);
    case SystemColour::Window: return QColor(255, 255, 255);
    case SystemColour::WindowText: return QColor(0, 0, 0);
    case SystemColour::ButtonFace: return QColor(192, 192, 192);
    case SystemColour::ButtonText: return QColor(0, 0, 0);
    case SystemColour::ButtonShadow: return QColor(128, 128, 128);
    case SystemColour::ButtonHighlight: return QColor(255, 255, 255);
    case SystemColour::ButtonDarkShadow: return QColor(0, 0, 0);
    case SystemColour::Highlight: return QColor(0, 0, 128);
    case SystemColour::HighlightText: return QColor(255, 255, 255);
    case SystemColour::GrayText: return QColor(128, 128, 128);
  }
  return QColor(0, 0, 0);
}

QColor PaletteColour(SystemColour which) {
  const QPalette p = QApplication::palette();
  switch (which) {
    case SystemColour::ActiveCaption: return p.color(QPalette::Active, QPalette::Highlight);
    case SystemColour::InactiveCaption: return p.color(QPalette::Inactive, QPalette::Dark);
    case SystemColour::CaptionText: return p.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColour::InactiveCaptionText: return p.color(QPalette::Inactive, QPalette::Window);
    case SystemColour::Window: return p.color(QPalette::Active, QPalette::Base);
    case SystemColour::WindowText: return p.color(QPalette::Active, QPalette::Text);
    case SystemColour::ButtonFace: return p.color(QPalette::Active, QPalette::Button);
    case SystemColour::ButtonText: return p.color(QPalette::Active, QPalette::ButtonText);
    case SystemColour::ButtonShadow: return p.color(QPalette::Active, QPalette::Dark);
    case SystemColour::ButtonHighlight: return p.color(QPalette::Active, QPalette::Light);
    case SystemColour::ButtonDarkShadow: return p.color(QPalette::Active, QPalette::Shadow);
    case SystemColour::Highlight: return p.color(QPalette::Active, QPalette::Highlight);
    case SystemColour::HighlightText: return p.color(QPalette::Active, QPalette::HighlightedText);
    // The one colour read from the Disabled group: the ordinary Text role there is the greyed
    // shade.
    case SystemColour::GrayText: return p.color(QPalette::Disabled, QPalette::Text);
  }
  return DefaultColour(which);
}

// Pixels. The button cells keep the relation StyleMetric computes: caption 19 less border 1 gives
// 18.
int DefaultMetric(SystemMetric which) {
  switch (which) {
    case SystemMetric::CaptionButtonWidth: return 18;
    case SystemMetric::CaptionButtonHeight: return 18;
    case SystemMetric::CaptionHeight: return 19;
    case SystemMetric::SizingFrameWidth: return 4;
    case SystemMetric::SizingFrameHeight: return 4;
    case SystemMetric::DialogFrameWidth: return 3;
    case SystemMetric::DialogFrameHeight: return 3;
    case SystemMetric::BorderWidth: return 1;
    case SystemMetric::BorderHeight: return 1;
    case SystemMetric::SmallIconWidth: return 16;
    case SystemMetric::SmallIconHeight: return 16;
    case SystemMetric::CaptionFontHeight: return 11;
  }
  return 0;
}

// The caption buttons are square cells as tall as the caption above its
// bottom border line, as the system's own caption lays them out.
int StyleMetric(SystemMetric which) {
  const QStyle* style = QApplication::style();
  if (style == nullptr) return DefaultMetric(which);
  switch (which) {
    case SystemMetric::CaptionButtonWidth:
    case SystemMetric::CaptionButtonHeight:
      // Goes through GetSystemMetric, not the style, so an override of the caption or border
      // height reaches the buttons too: a caption set to 30 gives cells of 29. The recursion ends
      // there, as neither of those metrics asks for a button size.
      return GetSystemMetric(SystemMetric::CaptionHeight) -
             GetSystemMetric(SystemMetric::BorderHeight);
    case SystemMetric::CaptionHeight: return style->pixelMetric(QStyle::PM_TitleBarHeight);
    case SystemMetric::SizingFrameWidth:
    case SystemMetric::SizingFrameHeight:
      return style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    case SystemMetric::DialogFrameWidth:
    case SystemMetric::DialogFrameHeight:
      return style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) - 1;
    case SystemMetric::BorderWidth:
    case SystemMetric::BorderHeight: return 1;
    case SystemMetric::SmallIconWidth:
    case SystemMetric::SmallIconHeight: return style->pixelMetric(QStyle::PM_SmallIconSize);
    case SystemMetric::CaptionFontHeight:
      // QFontInfo reports the font as matched, so it has a pixel size even when the system font is
      // given in points, where QFont::pixelSize() would be -1.
      return QFontInfo(QFontDatabase::systemFont(QFontDatabase::TitleFont)).pixelSize();
  }
  return DefaultMetric(which);
}

}  // namespace

QColor GetSystemColour(SystemColour which) {
  // Uses find, because operator[] would insert an entry that every later query would take for an
  // override.
  auto it = ColourOverrides().find(which);
  if (it != ColourOverrides().end()) return it->second;
  return HaveGuiApplication() ? PaletteColour(which) : DefaultColour(which);
}

int GetSystemMetric(SystemMetric which) {
  auto it = MetricOverrides().find(which);
  if (it != MetricOverrides().end()) return it->second;
  return HaveGuiApplication() ? StyleMetric(which) : DefaultMetric(which);
}

// Replaces an earlier override of the same colour; it wins with or without an application object.
void SetSystemColourForTesting(SystemColour which, QColor colour) {
  ColourOverrides()[which] = colour;
}

void SetSystemMetricForTesting(SystemMetric which, int value) { MetricOverrides()[which] = value; }

void ClearSystemOverridesForTesting() {
  ColourOverrides().clear();
  MetricOverrides().clear();
}
