// A button that shows a colour and lets the user choose another: a drop-down
// of colour swatches, and "More..." for the full colour dialog. It gives and
// takes the colour as a COLORREF.
#pragma once

#include <span>

#include <QPushButton>

#include "platform/colour_types.h"

class QMenu;

class CColourPicker : public QPushButton {
  Q_OBJECT

 public:
  struct Swatch {
    COLORREF colour;
    const char* name;
  };
  // The drop-down's colours, row by row.
  [[nodiscard]] static std::span<const Swatch> Swatches();
  static constexpr int kSwatchColumns = 8;

  explicit CColourPicker(QWidget* parent = nullptr);

  [[nodiscard]] COLORREF GetColour() const { return colour_; }
  // Shows `colour`; tells nobody, as it is not the user's choice.
  void SetColour(COLORREF colour);

  // The drop-down menu that the button opens.
  [[nodiscard]] QMenu* DropDown() const { return dropDown_; }
  // Opens the colour dialog at the current colour; a colour confirmed there
  // becomes the button's.
  void ChooseMoreColours();

 signals:
  // The user chose a colour other than the one shown.
  void colourChanged(COLORREF colour);

 private:
  void Choose(COLORREF colour);
  void ShowColour();
  void MarkCurrentSwatch();

  COLORREF colour_ = 0;
  QMenu* dropDown_ = nullptr;
};
