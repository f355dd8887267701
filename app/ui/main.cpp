// The viewer's entry point. --help, --version and --unregister are answered
// before any window system is touched, so that they work without a display.
#include <cstdio>

#include <QStringList>

#include "app/core/file_version_info.h"
#include "app/ui/about_dialog.h"
#include "app/ui/command_line.h"
#include "app/ui/file_type_registration.h"
#include "app/ui/korrin_app.h"
#include "platform/desktop/core_dumps.h"
#include "platform/desktop/executable_path.h"

int main(int argc, char** argv) {
  // Typed passwords, remembered ones and the keys of the password manager
  // live in this process's memory.
  (void)platform::KeepSecretsOutOfCoreDumps();
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  const CommandLineInfo early = ParseCommandLine(raw);
  if (early.action == CommandLineInfo::Action::ShowHelp) {
    std::fputs(qPrintable(CommandLineUsage(QStringLiteral("korrin"))), stdout);
    return 0;
  }
  if (early.action == CommandLineInfo::Action::ShowVersion) {
    CFileVersionInfo version;
    version.Load(platform::ExecutablePath());
    const QString line =
        AboutVersionLine(QString::fromStdString(version.GetFileVersionText()),
                         QString::fromStdString(version.GetString("SpecialBuild")));
    std::printf("%s\n", qPrintable(line.trimmed()));
    return 0;
  }
  if (early.action == CommandLineInfo::Action::Unregister) {
    return UnregisterFileType(UserDataHome()) ? 0 : 1;
  }
  CKorrinApp app(argc, argv);
  return app.Run();
}
