// The Open command's file dialog: a non-native file dialog with a panel on its
// right that previews the selected file (a "&Preview" check box, the
// thumbnail, and the image's size in pixels).
#pragma once

#include <QFileDialog>
#include <QString>

class CPreviewStatic;
class QCheckBox;
class QLabel;

class CPrevFileDlg : public QFileDialog {
  Q_OBJECT

 public:
  explicit CPrevFileDlg(QWidget* parent = nullptr);

  // The state of the check box, kept from one opening of the dialog to the
  // next for the life of the process; on at start.
  [[nodiscard]] static bool IsPreviewEnabled();
  static void SetPreviewEnabled(bool enabled);

  [[nodiscard]] CPreviewStatic* Preview() const { return preview_; }
  [[nodiscard]] QCheckBox* PreviewBox() const { return previewBox_; }
  [[nodiscard]] QLabel* SizeText() const { return sizeText_; }

 private:
  void OnSelectionChange(const QString& path);
  void OnFolderChange();
  void OnPreviewClicked(bool checked);
  void UpdateSizeText();

  CPreviewStatic* preview_ = nullptr;
  QCheckBox* previewBox_ = nullptr;
  QLabel* sizeText_ = nullptr;
  // The full path of the file the user selected last.
  QString currentPath_;
};
