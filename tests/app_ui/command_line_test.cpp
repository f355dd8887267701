// The command line: Linux options beside the switches of the other desktop.
#include <gtest/gtest.h>

#include "app/ui/shell/command_line.h"

namespace {

using Action = CommandLineInfo::Action;

// One row of the table: the arguments without the program name, and what parsing them must yield.
struct Case {
  const char* name;
  QStringList args;
  Action action;
  QString file;
  // Set by /pt alone in these rows; elsewhere it must stay empty.
  QString printer;
  bool splash;  // no arguments at all
};

TEST(CommandLine, Cases) {
  // A leading slash makes a switch only if the whole argument is a known one, so /p prints while
  // /p/a.jpg is a file. Slash switches ignore case. With /pt the file comes first, then the
  // printer; the two arguments after it affect none of the checked fields.
  const Case cases[] = {
      {"nothing", {}, Action::NewDocument, "", "", true},
      {"a file", {"a.jpg"}, Action::OpenFile, "a.jpg", "", false},
      {"an absolute path is no switch", {"/p/a.jpg"}, Action::OpenFile, "/p/a.jpg", "", false},
      {"--print", {"--print", "a.bmp"}, Action::PrintFile, "a.bmp", "", false},
      {"--print=", {"--print=a.bmp"}, Action::PrintFile, "a.bmp", "", false},
      {"/p", {"/p", "a.bmp"}, Action::PrintFile, "a.bmp", "", false},
      {"/P in capitals", {"/P", "a.bmp"}, Action::PrintFile, "a.bmp", "", false},
      {"/pt", {"/pt", "a.bmp", "lp0", "drv", "port"}, Action::PrintFileTo, "a.bmp", "lp0", false},
      {"/dde is ignored", {"/dde"}, Action::NewDocument, "", "", false},
      {"/dde and a file", {"/dde", "x.png"}, Action::OpenFile, "x.png", "", false},
      {"--help", {"--help", "a.jpg"}, Action::ShowHelp, "", "", false},
      {"--version", {"--version"}, Action::ShowVersion, "", "", false},
      {"/unregister", {"/Unregister"}, Action::Unregister, "", "", false},
      {"-- ends options", {"--", "--help"}, Action::OpenFile, "--help", "", false},
      {"unknown option", {"--frobnicate"}, Action::Error, "", "", false},
      {"--print without file", {"--print"}, Action::Error, "", "", false},
      {"/pt without printer", {"/pt", "a.bmp"}, Action::Error, "", "", false},
  };
  for (const Case& c : cases) {
    const CommandLineInfo info = ParseCommandLine(c.args);
    EXPECT_EQ(info.action, c.action) << c.name;
    EXPECT_EQ(info.fileName, c.file) << c.name;
    EXPECT_EQ(info.printerName, c.printer) << c.name;
    // An ignored switch still counts as an argument: /dde alone opens a new document but without
    // the splash.
    EXPECT_EQ(!info.hadArguments, c.splash) << c.name;
    if (c.action == Action::Error) {
      EXPECT_FALSE(info.error.isEmpty()) << c.name;
    }
  }
}

TEST(CommandLine, IgnoredSwitchesAndExtraFilesLeaveNotes) {
  // An ignored switch is reported as a note and not as an error.
  EXPECT_EQ(ParseCommandLine({"/dde"}).notes.size(), 1);
  const CommandLineInfo two = ParseCommandLine({"a.jpg", "b.jpg"});
  // The first file wins; the second adds a note and does not make the command line fail.
  EXPECT_EQ(two.fileName, "a.jpg");
  EXPECT_EQ(two.notes.size(), 1);
}

}  // namespace
