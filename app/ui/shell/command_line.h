// The viewer's command line: a file to open, the print switches, help and
// version, and the switches of other desktops that mean nothing here.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLineInfo {
  enum class Action {
    NewDocument,  // no file: an empty window
    OpenFile,
    PrintFile,    // print the file on the default printer, then end
    PrintFileTo,  // print the file on the named printer, then end
    Unregister,   // remove the file type registration, then end
    ShowHelp,
    ShowVersion,
    Error,  // `error` says what was wrong
  };

  Action action = Action::NewDocument;
  QString fileName;
  QString printerName;
  QString error;
  // Notes for the terminal, such as a switch that was ignored.
  QStringList notes;
  // True when the program was given any argument at all (the splash shows only
  // without arguments).
  bool hadArguments = false;
};

// `arguments` without the program name.
CommandLineInfo ParseCommandLine(const QStringList& arguments);

// What wrong usage prints: the error and where help is.
QString CommandLineErrorText(const CommandLineInfo& info);

// The text --help prints.
QString CommandLineUsage(const QString& programName);
