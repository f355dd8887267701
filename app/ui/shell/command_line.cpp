/*
 * Turns the program's arguments into one action with its file, printer, notes or error text, and
 * supplies the error and usage texts. ParseCommandLine first sorts the arguments into flags and
 * file names, then picks the action from them. Nothing is printed or opened here; the caller acts
 * on the result.
 */
#include "app/ui/shell/command_line.h"

#include <QCoreApplication>

namespace {

// Ignores case, so /P equals /p; the options with two dashes are compared exactly.
bool IsSwitch(const QString& arg, const char* name) {
  return arg.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Expects the arguments without the program name. main calls this before an application object
// exists, when translate returns the English source text.
CommandLineInfo ParseCommandLine(const QStringList& arguments) {
  CommandLineInfo info;
  info.hadArguments = !arguments.isEmpty();
  QStringList files;
  bool print = false;
  bool printTo = false;
  bool onlyFiles = false;
  // Returns a copy of info, so notes gathered so far go along with the error.
  auto fail = [&info](const QString& text) {
    info.action = CommandLineInfo::Action::Error;
    info.error = text;
    return info;
  };

  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (onlyFiles) {
      // After "--" even "--help" is a file name.
      files << arg;
    } else if (arg == QLatin1String("--")) {
      onlyFiles = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      // The first deciding argument wins: "--help --bogus" shows the help, while "--bogus --help"
      // is an error.
      info.action = CommandLineInfo::Action::ShowHelp;
      return info;
    } else if (arg == QLatin1String("--version")) {
      info.action = CommandLineInfo::Action::ShowVersion;
      return info;
    } else if (arg == QLatin1String("--print") || IsSwitch(arg, "/p") || IsSwitch(arg, "-p")) {
      // Only noted here, so the file may stand before or after the switch.
      print = true;
    } else if (arg.startsWith(QLatin1String("--print="))) {
      print = true;
      // Skips the 8 characters of "--print=".
      files << arg.mid(8);
    } else if (IsSwitch(arg, "/pt") || IsSwitch(arg, "-pt")) {
      printTo = true;
    } else if (IsSwitch(arg, "/dde") || IsSwitch(arg, "-dde")) {
      info.notes << QCoreApplication::translate(
          "CommandLine",
          "the dynamic data exchange switch has no meaning on this system and is ignored");
    } else if (IsSwitch(arg, "/unregister") || IsSwitch(arg, "/unregserver") ||
               IsSwitch(arg, "-unregister") || IsSwitch(arg, "-unregserver") ||
               arg == QLatin1String("--unregister")) {
      info.action = CommandLineInfo::Action::Unregister;
      return info;
    } else if (arg.startsWith(QLatin1String("--")) ||
               (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)) {
      // The known switches were tested above, so what starts with a dash here is unknown. A lone
      // "-" passes as a file name.
      return fail(QCoreApplication::translate("CommandLine", "unknown option '%1'").arg(arg));
    } else {
      // Anything else, including an absolute path that starts with "/", is a
      // file name.
      files << arg;
    }
  }

  // Tested before the other actions, so /pt wins over --print. "/pt a.krn Office drv port" prints
  // a.krn on Office, and the last two names are dropped without a note.
  if (printTo) {
    // The file, then the printer; the driver and port that may follow have no
    // meaning for the printers of this system.
    if (files.size() < 2)
      return fail(
          QCoreApplication::translate("CommandLine", "/pt needs a file and a printer name"));
    info.action = CommandLineInfo::Action::PrintFileTo;
    info.fileName = files[0];
    info.printerName = files[1];
    return info;
  }
  if (files.size() > 1) {
    info.notes << QCoreApplication::translate(
        "CommandLine", "only one file is opened at a time; ignoring the rest");
  }
  if (print) {
    if (files.isEmpty())
      return fail(QCoreApplication::translate("CommandLine", "--print needs a file"));
    info.action = CommandLineInfo::Action::PrintFile;
    info.fileName = files[0];
    return info;
  }
  // Without a file the action keeps its initial value.
  if (!files.isEmpty()) {
    info.action = CommandLineInfo::Action::OpenFile;
    info.fileName = files[0];
  }
  return info;
}

QString CommandLineErrorText(const CommandLineInfo& info) {
  return QStringLiteral("korrin: %1\n").arg(info.error) +
         QCoreApplication::translate("CommandLine", "Try 'korrin --help' for more information.\n");
}

// The text is looked up as one string and %1 is filled in afterwards, so a translation has to keep
// the %1.
QString CommandLineUsage(const QString& programName) {
  return QCoreApplication::translate(
             "CommandLine",
             "Usage: %1 [OPTION] [FILE]\n"
             "Shows an image file (BMP, GIF, JPEG, PCX, PNG, TGA, TIFF, WMF, WebP, HEIF,\n"
             "AVIF or JPEG XL) or a protected KRN file.\n"
             "\n"
             "  --print FILE, /p FILE   print FILE on the default printer, then quit\n"
             "  /pt FILE PRINTER        print FILE on PRINTER, then quit\n"
             "  --unregister            remove the .krn file type registration, then quit\n"
             "  --help                  show this help and quit\n"
             "  --version               show the version and quit\n")
      .arg(programName);
}
