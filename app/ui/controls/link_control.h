// A static text that works as a hyperlink: drawn underlined in the link colour,
// in the hover colour while the mouse is over it and in the visited colour once
// opened; a click opens its target with the desktop's handler for it.
#pragma once

#include <functional>

#include <QColor>
#include <QLabel>
#include <QString>
#include <QUrl>

class CLinkControl : public QLabel {
  Q_OBJECT

 public:
  explicit CLinkControl(QWidget* parent = nullptr);
  CLinkControl(const QString& text, QWidget* parent = nullptr);

  // Sets the target and its tooltip; the text becomes the target when the
  // control has none, and the size is adjusted to fit.
  void SetTarget(const QString& target);
  [[nodiscard]] QString Target() const { return target_; }

  void SetUnderline(bool underline);
  void SetAdjustToFit(bool adjust) { adjustToFit_ = adjust; }
  void SetLinkColour(QColor c) {
    linkColour_ = c;
    update();
  }
  void SetVisitedColour(QColor c) {
    visitedColour_ = c;
    update();
  }
  void SetHoverColour(QColor c) {
    hoverColour_ = c;
    update();
  }
  void SetVisited(bool visited) {
    visited_ = visited;
    update();
  }

  [[nodiscard]] bool IsVisited() const { return visited_; }
  [[nodiscard]] bool IsOver() const { return over_; }
  // The colour the text is drawn in now.
  [[nodiscard]] QColor CurrentColour() const;

  // Makes the control exactly as large as its text, keeping its place by its
  // alignment.
  void AdjustSizeToText();

  // Opens the target as a click does; false when it could not be opened (the
  // error box has been shown then).
  bool OpenTarget();

  // The system's texts for the codes of a failed open.
  static QString OpenErrorText(int code);
  // The code this port reports when no handler could open a target.
  static constexpr int kNoAssociation = 31;
  static constexpr int kNotFound = 2;

  // Replaces the desktop's URL handler (QDesktopServices::openUrl) in tests.
  using UrlOpener = std::function<bool(const QUrl&)>;
  static void SetUrlOpenerForTesting(UrlOpener opener);
  // Replaces the start of the fallback browser command in tests.
  using CommandStarter = std::function<bool(const QString& program, const QStringList& args)>;
  static void SetCommandStarterForTesting(CommandStarter starter);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // Return, Enter and Space open the target, as a click does.
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Init();
  void SetOver(bool over);
  QFont LinkFont() const;
  // The fallback when the desktop handler fails: the command named by the
  // BROWSER environment variable; returns the result code.
  int OpenWithBrowserCommand();

  QColor linkColour_{0, 0, 0xEE};
  QColor visitedColour_{0x55, 0x1A, 0x8B};
  QColor hoverColour_;
  bool over_ = false;
  bool visited_ = false;
  bool underline_ = true;
  bool adjustToFit_ = true;
  bool pressed_ = false;
  QString target_;
};
