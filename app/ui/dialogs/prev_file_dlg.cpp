#include "app/ui/dialogs/prev_file_dlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/ui/dialogs/preview_static.h"

namespace {

bool previewEnabled = true;

constexpr int kPreviewWidthUnits = 72;
constexpr int kPreviewHeightUnits = 88;
constexpr int kMinimumWidth = 720;
constexpr int kMinimumHeight = 440;

// The preview area's size: dialog units of the dialog's font, a quarter of
// its average character width across and an eighth of its height down.
QSize PreviewAreaSize(const QFontMetrics& metrics) {
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int averageWidth = (letters / 26 + 1) / 2;
  return QSize(kPreviewWidthUnits * averageWidth / 4, kPreviewHeightUnits * metrics.height() / 8);
}

}  // namespace

bool CPrevFileDlg::IsPreviewEnabled() { return previewEnabled; }
void CPrevFileDlg::SetPreviewEnabled(bool enabled) { previewEnabled = enabled; }

CPrevFileDlg::CPrevFileDlg(QWidget* parent) : QFileDialog(parent) {
  setObjectName(QStringLiteral("openImageDialog"));
  // The panel needs the dialog's own widgets.
  setOption(QFileDialog::DontUseNativeDialog);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("previewPanel"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  previewBox_ = new QCheckBox(QStringLiteral("&Preview"), panel);
  previewBox_->setObjectName(QStringLiteral("previewCheck"));
  previewBox_->setChecked(previewEnabled);
  preview_ = new CPreviewStatic(panel);
  preview_->setFixedSize(PreviewAreaSize(fontMetrics()));
  sizeText_ = new QLabel(panel);
  sizeText_->setObjectName(QStringLiteral("previewSize"));
  sizeText_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  sizeText_->setText(QCoreApplication::translate("OpenDialog", "No Image"));
  // Room for two lines, so the panel keeps its height whatever it says.
  sizeText_->setMinimumHeight(2 * fontMetrics().height() + 4);
  column->addWidget(previewBox_);
  column->addWidget(preview_, 0, Qt::AlignHCenter);
  column->addWidget(sizeText_);
  column->addStretch(1);

  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
  } else {
    layout()->addWidget(panel);
  }

  // Room for the listing beside the panel.
  resize(sizeHint().expandedTo(QSize(kMinimumWidth, kMinimumHeight)));

  connect(this, &QFileDialog::currentChanged, this, &CPrevFileDlg::OnSelectionChange);
  connect(this, &QFileDialog::directoryEntered, this, &CPrevFileDlg::OnFolderChange);
  connect(previewBox_, &QCheckBox::clicked, this, &CPrevFileDlg::OnPreviewClicked);
  // A name typed into the box is previewed as soon as it names a file, as a
  // name chosen in the listing is.
  if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
      const QString typed = text.trimmed();
      if (typed.isEmpty()) return;
      const QFileInfo file(QDir(directory()).filePath(typed));
      if (file.isFile()) OnSelectionChange(file.absoluteFilePath());
    });
  }
}

void CPrevFileDlg::OnSelectionChange(const QString& path) {
  currentPath_ = path;
  if (previewEnabled) {
    // A name that names nothing (yet) leaves the picture as it is.
    if (!path.isEmpty() && QFileInfo::exists(path)) preview_->ShowPreview(path);
  } else {
    preview_->ClearPreview();
  }
  UpdateSizeText();
}

void CPrevFileDlg::OnFolderChange() {
  currentPath_.clear();
  preview_->ClearPreview();
  UpdateSizeText();
}

void CPrevFileDlg::OnPreviewClicked(bool checked) {
  previewEnabled = checked;
  if (checked && !currentPath_.isEmpty()) {
    preview_->ShowPreview(currentPath_);
  } else {
    preview_->ClearPreview();
  }
  UpdateSizeText();
}

void CPrevFileDlg::UpdateSizeText() {
  const QSize size = preview_->FullImageSize();
  if (size.width() <= 0 || size.height() <= 0) {
    sizeText_->setText(QCoreApplication::translate("OpenDialog", "No Image"));
  } else {
    sizeText_->setText(QCoreApplication::translate("OpenDialog", "%1 x %2\nPixels")
                           .arg(size.width())
                           .arg(size.height()));
  }
}
