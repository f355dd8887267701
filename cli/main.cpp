// krn: protects images in KRN files and converts them back from a terminal,
// by the same engines the viewer runs.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "app/core/files/file_version_info.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/graphics_module.h"
#include "cli/interrupt.h"
#include "cli/tool_options.h"
#include "cli/tool_support.h"
#include "cli/tool_text.h"
#include "platform/desktop/core_dumps.h"
#include "platform/desktop/executable_path.h"
#include "platform/memory_block.h"

namespace {

// The graphics layer's notes (a missing runtime folder on a headless
// machine, font fallbacks) are not the user's business; KRN_DEBUG shows them.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
  if (type == QtFatalMsg || type == QtCriticalMsg) {
    std::cerr << "krn: " << message.toStdString() << '\n';
  }
}

std::string VersionText() {
  CFileVersionInfo info;
  std::string text = "krn (Korrin)";
  if (info.Load(platform::ExecutablePath())) {
    text += " " + info.GetProductVersionText();
    const std::string special = info.GetString("SpecialBuild");
    if (!special.empty()) text += " " + special;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Passwords and keys are in memory from the first prompt on.
  (void)platform::KeepSecretsOutOfCoreDumps();
  // Metafiles are drawn to be read; drawing needs no display.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  cli::InstallInterruptHandler();
  cli::LoadToolTranslations();
  cli::BindGraphicsModule();
  // What krn reads it converts, and no one watches a picture fill.
  const platform::HugePagesScope converting(true);
  const char* debug = std::getenv("KRN_DEBUG");
  if (debug == nullptr || *debug == '\0') qInstallMessageHandler(&QuietQtMessages);

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const cli::ParseResult parsed = cli::ParseToolOptions(arguments);
  const cli::ToolOptions& options = parsed.options;
  if (options.version) {
    std::cout << VersionText() << '\n';
    return cli::kExitOk;
  }
  if (options.help) {
    std::cout << cli::HelpText(options.command);
    return cli::kExitOk;
  }
  if (!parsed.error.empty()) {
    cli::Console::Get().Message(parsed.error);
    std::string command;
    for (const cli::ToolCommand& known : cli::ToolCommands()) {
      if (known.command == options.command && options.command != cli::Command::None) {
        command = " " + known.name;
      }
    }
    std::cerr << cli::ToolText(KORRIN_TEXT("krn", "Try '%1 --help' for more information."),
                               "krn" + command)
              << '\n';
    return cli::kExitUsage;
  }
  int status = cli::kExitUsage;
  switch (options.command) {
    case cli::Command::Encrypt: status = cli::RunEncrypt(options); break;
    case cli::Command::Decrypt: status = cli::RunDecrypt(options); break;
    case cli::Command::Convert: status = cli::RunConvert(options); break;
    case cli::Command::Info: status = cli::RunInfo(options); break;
    case cli::Command::None: break;
  }
  cli::FinishGraphics();
  return status;
}
