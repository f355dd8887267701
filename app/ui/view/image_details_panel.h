// The information panel: a dock beside the picture that lists what is known
// of the picture shown (app/core/image/image_details.h), brought up to date
// whenever the document shows another picture or changes the one it shows.
#pragma once

#include <QDockWidget>

class CKorrinDoc;
class QFormLayout;
class QLabel;

class ImageDetailsPanel : public QDockWidget {
  Q_OBJECT

 public:
  // `doc` outlives the panel.
  ImageDetailsPanel(CKorrinDoc& doc, QWidget* parent);

  // The label and value texts shown, one pair a line, for tests.
  [[nodiscard]] QList<QPair<QString, QString>> Lines() const;

 signals:
  // The panel's own close button was pressed.
  void closedByUser();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Reads the details again, once the current batch of events is done:
  // several changes in a row read them once.
  void ScheduleRefresh();
  void Refresh();

  CKorrinDoc& doc_;
  QFormLayout* form_ = nullptr;
  QLabel* empty_ = nullptr;
  bool refreshPending_ = false;
};
