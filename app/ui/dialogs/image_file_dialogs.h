// The open and save dialogs of the document's commands: their titles and
// filters as the system words them, turned into the filters of a non-native
// file dialog whose patterns match names without regard to case.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "app/core/image/image_types.h"

class QFileDialog;
class QWidget;

// One entry of a dialog's file-type list: the text the user reads and its
// patterns, separated by ";".
struct FileFilter {
  QString text;
  QString patterns;
};

struct FileDialogRequest {
  QString title;
  // The folder the dialog starts in.
  QString folder;
  std::vector<FileFilter> filters;
};

// The type list of one of the file dialogs, from the image-type table.
[[nodiscard]] std::vector<FileFilter> ImageDialogFilters(ImageFileDialog dialog);

// The requests of the Open, Save As and Save As KRN commands.
[[nodiscard]] FileDialogRequest OpenImageRequest(const QString& folder);
[[nodiscard]] FileDialogRequest SaveImageRequest(const QString& folder);
[[nodiscard]] FileDialogRequest SaveKrnRequest(const QString& folder);
// The requests of "Add Files" in the batch conversions into and out of KRN.
[[nodiscard]] FileDialogRequest AddBatchSourcesRequest(const QString& folder);
// The same for a batch into sealed files: every readable type.
[[nodiscard]] FileDialogRequest AddBatchSealedSourcesRequest(const QString& folder);
[[nodiscard]] FileDialogRequest AddBatchKrnRequest(const QString& folder);

// The filter as a file dialog takes it: the system's text followed by its
// patterns in parentheses (which the dialog keeps out of sight). "*.*", which
// named every file where it came from, becomes "*".
[[nodiscard]] QString QtNameFilter(const FileFilter& filter);
[[nodiscard]] QStringList QtNameFilters(const std::vector<FileFilter>& filters);

// Sets up `dialog` for `request`: non-native, the system's filter texts,
// patterns matched without regard to case.
void ApplyFileDialogRequest(QFileDialog& dialog, const FileDialogRequest& request);

// `path` with the extension of `selectedFilter` (one of `filters`, by its
// text or as a file dialog takes it) appended
// when it has none and that filter names exactly one extension.
[[nodiscard]] QString WithFilterExtension(const QString& path, const QString& selectedFilter,
                                          const std::vector<FileFilter>& filters);

// The chosen full path, or empty when the user cancelled. Open shows the
// dialog with the preview panel. The save dialogs do not ask before replacing
// a file; a name typed with an extension is used as it stands (whatever the
// chosen type), one without gets the chosen type's when it names just one.
[[nodiscard]] QString AskOpenImagePath(QWidget* parent, const FileDialogRequest& request);
[[nodiscard]] QString AskSaveImagePath(QWidget* parent, const FileDialogRequest& request);
// Several existing files at once; empty when the user cancelled.
[[nodiscard]] QStringList AskOpenImagePaths(QWidget* parent, const FileDialogRequest& request);
