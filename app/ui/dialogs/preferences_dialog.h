// "General Preferences": the author name that new KRN files carry and the
// background colour of the view.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/colour_types.h"

class CColourPicker;
class QLineEdit;
class QPushButton;

class CPreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 136;
  static constexpr int kAuthorId = 1001;
  static constexpr int kColourId = 1185;

  CPreferencesDialog(const QString& author, COLORREF colour, QWidget* parent = nullptr);

  // The values shown, as the user left them.
  [[nodiscard]] QString Author() const;
  [[nodiscard]] COLORREF Colour() const;

  [[nodiscard]] QLineEdit* AuthorEdit() const { return author_; }
  [[nodiscard]] CColourPicker* ColourButton() const { return colour_; }
  [[nodiscard]] QPushButton* OkButton() const { return ok_; }

 private:
  QLineEdit* author_ = nullptr;
  CColourPicker* colour_ = nullptr;
  QPushButton* ok_ = nullptr;
};
