// The view of the document: the display bitmap drawn over the background
// colour. It also takes the print commands.
#pragma once

#include <QWidget>

#include "app/ui/command_router.h"

class CKorrinDoc;

class CKorrinView : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  explicit CKorrinView(CKorrinDoc* doc, QWidget* parent = nullptr);

  [[nodiscard]] CKorrinDoc* GetDocument() const { return doc_; }

  // Prints the document on `printerName` (the default printer when empty)
  // without a dialog, as the print switches of the command line ask; false
  // when nothing was printed.
  virtual bool PrintDirect(const QString& printerName);

  // CommandTarget.
  [[nodiscard]] bool HandlesCommand(int commandId) const override;
  void OnCommand(int commandId) override;
  [[nodiscard]] std::optional<CommandUpdate> OnUpdateCommand(int commandId) const override;

 public slots:
  void OnUpdate(int hint);

 protected:
  void paintEvent(QPaintEvent* event) override;
  virtual void OnFilePrint() {}
  virtual void OnFilePrintPreview() {}

 private:
  CKorrinDoc* doc_;
};
