/*
 * Builds a button whose menu holds a grid of swatches and an entry for the full colour dialog.
 * Both ways of choosing end in Choose, which stores the colour, redraws the button and emits
 * colourChanged if the colour is new. SetColour does the same without the signal, so code can load
 * a value without being told of its own change. colour_ is kept to 24 bits, and ShowColour and
 * MarkCurrentSwatch derive the icon, name and tick from it.
 */
#include "app/ui/controls/colour_picker.h"

#include <array>

#include <QColorDialog>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

#include "app/ui/dialogs/dialog_exec.h"

namespace {

// Takes the usual 0xRRGGBB notation and hands the parts over separately, so the table need not
// know the byte order of a COLORREF. The casts keep the low byte: 0x993300 gives 0x99, 0x33 and
// 0x00.
constexpr COLORREF Rgb(std::uint32_t rgb) {
  return MakeColorRef(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb));
}

// The order is the order on screen, five rows of eight. The names are only marked for translation
// here and are looked up when used, so the context "ColourPicker" must match the one in the
// translate calls. If an entry is removed, lower the array size too, or the last element will have
// a null name.
constexpr std::array<CColourPicker::Swatch, 40> kSwatches = {{
    {Rgb(0x000000), QT_TRANSLATE_NOOP("ColourPicker", "Black")},
    {Rgb(0x993300), QT_TRANSLATE_NOOP("ColourPicker", "Brown")},
    {Rgb(0x333300), QT_TRANSLATE_NOOP("ColourPicker", "Dark Olive")},
    {Rgb(0x003300), QT_TRANSLATE_NOOP("ColourPicker", "Dark Green")},
    {Rgb(0x003366), QT_TRANSLATE_NOOP("ColourPicker", "Dark Teal")},
    {Rgb(0x000080), QT_TRANSLATE_NOOP("ColourPicker", "Navy")},
    {Rgb(0x333399), QT_TRANSLATE_NOOP("ColourPicker", "Indigo")},
    {Rgb(0x404040), QT_TRANSLATE_NOOP("ColourPicker", "Dark Grey")},
    {Rgb(0x800000), QT_TRANSLATE_NOOP("ColourPicker", "Dark Red")},
    {Rgb(0xFF6600), QT_TRANSLATE_NOOP("ColourPicker", "Orange")},
    {Rgb(0x808000), QT_TRANSLATE_NOOP("ColourPicker", "Dark Yellow")},
    {Rgb(0x008000), QT_TRANSLATE_NOOP("ColourPicker", "Green")},
    {Rgb(0x008080), QT_TRANSLATE_NOOP("ColourPicker", "Teal")},
    {Rgb(0x0000FF), QT_TRANSLATE_NOOP("ColourPicker", "Blue")},
    {Rgb(0x666699), QT_TRANSLATE_NOOP("ColourPicker", "Blue Grey")},
    {Rgb(0x808080), QT_TRANSLATE_NOOP("ColourPicker", "Grey")},
    {Rgb(0xFF0000), QT_TRANSLATE_NOOP("ColourPicker", "Red")},
    {Rgb(0xFF9900), QT_TRANSLATE_NOOP("ColourPicker", "Light Orange")},
    {Rgb(0x99CC00), QT_TRANSLATE_NOOP("ColourPicker", "Lime")},
    {Rgb(0x339966), QT_TRANSLATE_NOOP("ColourPicker", "Sea Green")},
    {Rgb(0x33CCCC), QT_TRANSLATE_NOOP("ColourPicker", "Aqua")},
    {Rgb(0x3366FF), QT_TRANSLATE_NOOP("ColourPicker", "Light Blue")},
    {Rgb(0x800080), QT_TRANSLATE_NOOP("ColourPicker", "Violet")},
    {Rgb(0x999999), QT_TRANSLATE_NOOP("ColourPicker", "Light Grey")},
    {Rgb(0xFF00FF), QT_TRANSLATE_NOOP("ColourPicker", "Pink")},
    {Rgb(0xFFCC00), QT_TRANSLATE_NOOP("ColourPicker", "Gold")},
    {Rgb(0xFFFF00), QT_TRANSLATE_NOOP("ColourPicker", "Yellow")},
    {Rgb(0x00FF00), QT_TRANSLATE_NOOP("ColourPicker", "Bright Green")},
    {Rgb(0x00FFFF), QT_TRANSLATE_NOOP("ColourPicker", "Turquoise")},
    {Rgb(0x00CCFF), QT_TRANSLATE_NOOP("ColourPicker", "Sky Blue")},
    {Rgb(0x993366), QT_TRANSLATE_NOOP("ColourPicker", "Plum")},
    {Rgb(0xC0C0C0), QT_TRANSLATE_NOOP("ColourPicker", "Silver")},
    {Rgb(0xFF99CC), QT_TRANSLATE_NOOP("ColourPicker", "Rose")},
    {Rgb(0xFFCC99), QT_TRANSLATE_NOOP("ColourPicker", "Tan")},
    {Rgb(0xFFFF99), QT_TRANSLATE_NOOP("ColourPicker", "Light Yellow")},
    {Rgb(0xCCFFCC), QT_TRANSLATE_NOOP("ColourPicker", "Light Green")},
    {Rgb(0xCCFFFF), QT_TRANSLATE_NOOP("ColourPicker", "Light Turquoise")},
    {Rgb(0x99CCFF), QT_TRANSLATE_NOOP("ColourPicker", "Pale Blue")},
    {Rgb(0xCC99FF), QT_TRANSLATE_NOOP("ColourPicker", "Lavender")},
    {Rgb(0xFFFFFF), QT_TRANSLATE_NOOP("ColourPicker", "White")},
}};

constexpr int kSwatchSize = 16;
// Ties each swatch button to its colour, so that MarkCurrentSwatch can compare without a separate
// list of buttons.
const char* const kColourProperty = "colourRef";

QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

COLORREF FromQColor(const QColor& c) {
  return MakeColorRef(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
}

// A filled square with a thin dark frame, so that white and the window's own
// colour still show as a swatch.
QPixmap SwatchPixmap(COLORREF colour, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(ToQColor(colour));
  QPainter painter(&pixmap);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  // A one-pixel pen outlines one pixel more than the given size, so without the subtraction the
  // right and bottom lines would fall outside the pixmap.
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return pixmap;
}

}  // namespace

// The span views a static table and stays valid for the whole run of the program.
std::span<const CColourPicker::Swatch> CColourPicker::Swatches() { return kSwatches; }

CColourPicker::CColourPicker(QWidget* parent) : QPushButton(parent) {
  dropDown_ = new QMenu(this);
  dropDown_->setObjectName(QStringLiteral("colourDropDown"));

  auto* grid = new QWidget(dropDown_);
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(2);
  layout->setContentsMargins(4, 4, 4, 4);
  for (std::size_t i = 0; i < kSwatches.size(); ++i) {
    const Swatch& swatch = kSwatches[i];
    auto* button = new QToolButton(grid);
    button->setObjectName(QStringLiteral("swatch%1").arg(i));
    button->setProperty(kColourProperty, static_cast<uint>(swatch.colour));
    button->setToolTip(QCoreApplication::translate("ColourPicker", swatch.name));
    button->setAccessibleName(QCoreApplication::translate("ColourPicker", swatch.name));
    button->setIcon(SwatchPixmap(swatch.colour, QSize(kSwatchSize, kSwatchSize)));
    button->setIconSize(QSize(kSwatchSize, kSwatchSize));
    button->setCheckable(true);
    button->setAutoRaise(true);
    // A copy for the lambda, which runs long after this loop has ended.
    const COLORREF colour = swatch.colour;
    connect(button, &QToolButton::clicked, this, [this, colour] {
      // A click on a widget inside the menu does not close the menu as a normal entry does. It is
      // closed before Choose, so that slots of colourChanged run with the menu gone.
      dropDown_->close();
      Choose(colour);
    });
    // Swatch 13, for example, lands in row 1, column 5, both counted from 0.
    layout->addWidget(button, static_cast<int>(i) / kSwatchColumns,
                      static_cast<int>(i) % kSwatchColumns);
  }
  auto* swatches = new QWidgetAction(dropDown_);
  // The action takes ownership of the grid, and the menu owns the action.
  swatches->setDefaultWidget(grid);
  dropDown_->addAction(swatches);
  dropDown_->addSeparator();
  QAction* more = dropDown_->addAction(QCoreApplication::translate("ColourPicker", "More..."));
  more->setObjectName(QStringLiteral("moreColours"));
  connect(more, &QAction::triggered, this, &CColourPicker::ChooseMoreColours);
  // The ticks are set afresh at each opening, because a click toggles a checkable button by itself
  // and a colour can also come from SetColour or the dialog.
  connect(dropDown_, &QMenu::aboutToShow, this, &CColourPicker::MarkCurrentSwatch);
  setMenu(dropDown_);

  // Must come before ShowColour, which makes its pixmap in the size that iconSize() returns.
  setIconSize(QSize(40, kSwatchSize));
  ShowColour();
}

void CColourPicker::SetColour(COLORREF colour) {
  // Drops the top byte, which would otherwise make equal colours compare as different in Choose
  // and in the swatch searches.
  colour_ = colour & 0xFFFFFF;
  ShowColour();
}

void CColourPicker::Choose(COLORREF colour) {
  colour &= 0xFFFFFF;
  // Choosing the colour already shown is not a change and emits nothing.
  if (colour == colour_) return;
  // The colour is stored and shown before the signal, so a slot that calls GetColour gets the new
  // value.
  colour_ = colour;
  ShowColour();
  emit colourChanged(colour_);
}

void CColourPicker::ShowColour() {
  setIcon(SwatchPixmap(colour_, iconSize()));
  // The hex form, such as #12AB34, is what remains when no swatch has this colour.
  QString name = ToQColor(colour_).name(QColor::HexRgb).toUpper();
  for (const Swatch& swatch : kSwatches) {
    if (swatch.colour == colour_) name = QCoreApplication::translate("ColourPicker", swatch.name);
  }
  setToolTip(name);
  setAccessibleName(name);
}

void CColourPicker::MarkCurrentSwatch() {
  for (QToolButton* button : dropDown_->findChildren<QToolButton*>()) {
    // A colour outside the table leaves every swatch unticked. setChecked does not emit clicked,
    // so this cannot lead back into Choose.
    button->setChecked(button->property(kColourProperty).toUInt() == colour_);
  }
}

void CColourPicker::ChooseMoreColours() {
  QColorDialog dialog(ToQColor(colour_), window());
  dialog.setObjectName(QStringLiteral("colourDialog"));
  // Cancelling leaves the colour as it was and emits nothing.
  if (ExecModalDialog(dialog) != QDialog::Accepted) return;
  // Going through Choose means that confirming the unchanged colour stays silent. FromQColor
  // carries over red, green and blue but no alpha.
  Choose(FromQColor(dialog.currentColor()));
}
