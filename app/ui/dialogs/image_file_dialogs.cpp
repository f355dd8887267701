/*
 * Describes file dialogs as requests, each with a title, a start folder and filters, and turns a
 * request into a Qt dialog that yields the chosen path or paths. The request functions differ in
 * title and filters. The asking functions create the dialog, have ApplyFileDialogRequest set it
 * up, choose its mode and run it through ExecModalDialog. Cancelling gives an empty string or
 * list. Only a path for saving may be changed afterwards, when it lacks an extension.
 */
#include "app/ui/dialogs/image_file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <QHeaderView>
#include <QTreeView>

#include "app/core/image/image_types.h"
#include "app/ui/dialogs/dialog_exec.h"
#include "app/ui/dialogs/dialog_placement.h"
#include "app/ui/dialogs/prev_file_dlg.h"
#include "app/ui/dialogs/widget_prompts.h"

namespace {

std::vector<FileFilter> OpenFilters() {
  // There must be at least one filter, and its patterns must begin with an entry of exactly five
  // characters, since that many are replaced.
  std::vector<FileFilter> filters = ImageDialogFilters(ImageFileDialog::Open);
  // The open dialog has always spelt its summary's first pattern so; the
  // patterns match without regard to case either way.
  filters.front().patterns.replace(0, 5, QStringLiteral("*.Krn"));
  return filters;
}

// The list is built on the first call and then kept, so its texts stay in the language that was in
// force at that moment.
const std::vector<FileFilter>& BatchKrnFilters() {
  static const std::vector<FileFilter> filters = {
      {QCoreApplication::translate("FileDialogs", "KRN Files (krn)"), QStringLiteral("*.KRN")},
      {QCoreApplication::translate("FileDialogs", "Korrin Sealed Files (krs)"),
       QStringLiteral("*.KRS")},
      {QCoreApplication::translate("FileDialogs", "All files (*.*)"), QStringLiteral("*.*")},
  };
  return filters;
}

// Only marked for translation here; each request translates it when it is made.
constexpr const char* kAddFilesTitle =
    QT_TRANSLATE_NOOP("FileDialogs", "Add Files to Conversion List");

QString ChosenPath(QFileDialog& dialog) {
  if (ExecModalDialog(dialog) != QDialog::Accepted) return QString();
  // An empty selection gives an empty string, which callers see just as they see a cancelled
  // dialog.
  return dialog.selectedFiles().value(0);
}

}  // namespace

std::vector<FileFilter> ImageDialogFilters(ImageFileDialog dialog) {
  std::vector<FileFilter> filters;
  for (const ImageFileFilter& filter : ImageFileFilters(dialog)) {
    filters.push_back(
        {QString::fromStdString(filter.text), QString::fromStdString(filter.patterns)});
  }
  return filters;
}

FileDialogRequest OpenImageRequest(const QString& folder) {
  return {QCoreApplication::translate("FileDialogs", "Load image file"), folder, OpenFilters()};
}

FileDialogRequest SaveImageRequest(const QString& folder) {
  return {QCoreApplication::translate("FileDialogs", "Save current image to this file"), folder,
          ImageDialogFilters(ImageFileDialog::Save)};
}

FileDialogRequest SaveKrnRequest(const QString& folder) {
  return {QCoreApplication::translate("FileDialogs", "Save the image as a Korrin file"), folder,
          ImageDialogFilters(ImageFileDialog::SaveKrn)};
}

FileDialogRequest AddBatchSourcesRequest(const QString& folder) {
  return {QCoreApplication::translate("FileDialogs", kAddFilesTitle), folder,
          ImageDialogFilters(ImageFileDialog::BatchSources)};
}

FileDialogRequest AddBatchSealedSourcesRequest(const QString& folder) {
  return {QCoreApplication::translate("FileDialogs", kAddFilesTitle), folder,
          ImageDialogFilters(ImageFileDialog::Open)};
}

FileDialogRequest AddBatchKrnRequest(const QString& folder) {
  return {QCoreApplication::translate("FileDialogs", kAddFilesTitle), folder, BatchKrnFilters()};
}

// Puts a filter into the form Qt parses: the text "Pictures" with the patterns "*.JPG;*.PNG"
// becomes "Pictures (*.JPG *.PNG)".
QString QtNameFilter(const FileFilter& filter) {
  QStringList patterns;
  for (const QString& pattern : filter.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // As a wildcard "*.*" asks for a dot in the name, while "*" also matches names without one.
    patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
  }
  return filter.text + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList QtNameFilters(const std::vector<FileFilter>& filters) {
  QStringList list;
  for (const FileFilter& f : filters) list << QtNameFilter(f);
  return list;
}

void ApplyFileDialogRequest(QFileDialog& dialog, const FileDialogRequest& request) {
  // This comes first because Qt wants the choice made before other properties are changed. The
  // column setup below also relies on it, as a native dialog has no such view to find.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The texts already name their patterns; the patterns in the added
  // parentheses are for the dialog's matching only.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setWindowTitle(request.title);
  dialog.setNameFilters(QtNameFilters(request.filters));
  // Names match their patterns whatever their case: photo.jpg is a "*.JPG".
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  // Without a folder the dialog keeps the directory it started with.
  if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
  // The details of a folder's files (name, size, type, date) show whole:
  // the dialog is large enough, and the columns but the name take the width
  // of what they hold.
  GrowToUsableSize(dialog, FileDialogSize(dialog));
  // The view is found by the object name Qt gives it; if there is none, the columns stay as they
  // are.
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name column takes the width the others leave, which is why the last one must not stretch
    // as well.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

QString AskOpenImagePath(QWidget* parent, const FileDialogRequest& request) {
  CPrevFileDlg dialog(parent != nullptr ? parent : DefaultDialogParent());
  ApplyFileDialogRequest(dialog, request);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return ChosenPath(dialog);
}

QString WithFilterExtension(const QString& path, const QString& selectedFilter,
                            const std::vector<FileFilter>& filters) {
  // An existing suffix is kept even when it does not fit the filter: "a.png" stays so under
  // "*.JPG". The empty path of a cancelled dialog also passes through unchanged.
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  for (const FileFilter& filter : filters) {
    // The dialog names its selected filter by the text it shows.
    if (QtNameFilter(filter) != selectedFilter && filter.text != selectedFilter) continue;
    const QStringList patterns = filter.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A filter with several patterns does not say which extension is meant, so the name stays as
    // typed.
    if (patterns.size() != 1 || !patterns[0].startsWith(QLatin1String("*."))) return path;
    const QString extension = patterns[0].mid(2);
    // "*.*" leaves "*" here, which names no extension.
    if (extension.isEmpty() || extension.contains(QLatin1Char('*'))) return path;
    // "photo" under "*.JPG" becomes "photo.jpg".
    return path + QLatin1Char('.') + extension.toLower();
  }
  return path;
}

QString AskSaveImagePath(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent != nullptr ? parent : DefaultDialogParent());
  dialog.setObjectName(QStringLiteral("saveImageDialog"));
  ApplyFileDialogRequest(dialog, request);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog would ask about the name as typed, before an extension is added. Since it does not
  // ask, the returned path may name a file that already exists, and the caller has to allow for
  // that.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QString path = ChosenPath(dialog);
  // A name typed without an extension takes the one of the chosen type.
  return WithFilterExtension(path, dialog.selectedNameFilter(), request.filters);
}

QStringList AskOpenImagePaths(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent != nullptr ? parent : DefaultDialogParent());
  dialog.setObjectName(QStringLiteral("addFilesDialog"));
  ApplyFileDialogRequest(dialog, request);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (ExecModalDialog(dialog) != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}
