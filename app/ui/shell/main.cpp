// The viewer's entry point. --help, --version and --unregister are answered
// before any window system is touched, so that they work without a display.
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QFileInfo>

#include <QStringList>

#include "app/core/files/file_version_info.h"
#include "app/core/image/image_graphics.h"
#include "app/core/image/image_prefetch.h"
#include "app/ui/desktop/file_type_registration.h"
#include "app/ui/desktop/wayland_seat.h"
#include "app/ui/dialogs/about_dialog.h"
#include "app/ui/shell/command_line.h"
#include "app/ui/shell/korrin_app.h"
#include "app/ui/shell/translations.h"
#include "platform/desktop/core_dumps.h"
#include "platform/desktop/executable_path.h"
#include "platform/desktop/temporary_files.h"

int main(int argc, char** argv) {
  // Typed passwords, remembered ones and the keys of the password manager
  // live in this process's memory.
  (void)platform::KeepSecretsOutOfCoreDumps();
  // A save under way may hold a clear image in its temporary file.
  platform::RemoveTemporaryFilesOnTermination();
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  const CommandLineInfo early = ParseCommandLine(raw);
  if (early.action == CommandLineInfo::Action::ShowHelp ||
      early.action == CommandLineInfo::Action::Error) {
    // In the user's language, without a display: a core application is all
    // the catalogue needs.
    QCoreApplication core(argc, argv);
    (void)InstallTranslations(core);
    if (early.action == CommandLineInfo::Action::ShowHelp) {
      std::fputs(qPrintable(CommandLineUsage(QStringLiteral("korrin"))), stdout);
      return 0;
    }
    std::fputs(qPrintable(CommandLineErrorText(ParseCommandLine(raw))), stderr);
    return 2;
  }
  if (early.action == CommandLineInfo::Action::ShowVersion) {
    CFileVersionInfo version;
    version.Load(platform::ExecutablePath());
    const QString line =
        AboutVersionLine(QString::fromStdString(version.GetProductVersionText()),
                         QString::fromStdString(version.GetString("SpecialBuild")));
    std::printf("%s\n", qPrintable(line.trimmed()));
    return 0;
  }
  if (early.action == CommandLineInfo::Action::Unregister) {
    return UnregisterFileType(UserDataHome()) ? 0 : 1;
  }
  // The picture named on the command line is read while the window system
  // starts, with its colour profile taken as the document would; the
  // document takes it from there.
  BindImageGraphicsInProcess();
  auto prefetcher = std::make_unique<ImagePrefetcher>(ImagePrefetcher::DefaultBudget());
  if (early.action == CommandLineInfo::Action::OpenFile) {
    prefetcher->Want({QFileInfo(early.fileName).absoluteFilePath().toStdString()});
  }
  (void)AvoidInputMethodWithoutSeat();
  CKorrinApp app(argc, argv);
  app.AdoptPrefetcher(std::move(prefetcher));
  return app.Run();
}
