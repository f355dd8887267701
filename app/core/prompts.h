// The questions and messages the application logic puts to the user. The
// widget shell answers them with dialogs, the command-line tool at the
// terminal, and tests with a scripted double; the logic never shows a window
// itself.
#pragma once

#include <string>

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Information, Exclamation, Stop, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Answers of the overwrite confirmation, numbered as the batch loops use them.
enum class OverwriteAnswer {
  SkipThisFile = 0,
  Abort = 1,
  Overwrite = 2,
  UseNewName = 3,
  OverwriteAll = 4,
  SkipAll = 5,
};

// Answers of the retry prompt for a file whose password did not fit.
enum class RetryAnswer { Skip = 0, Retry = 1, Abort = 2 };

class Prompts {
 public:
  virtual ~Prompts() = default;

  // A message box whose caption is the application title.
  virtual MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons,
                                    MessageIcon icon) = 0;

  // The file-password prompt. `notFound` marks the form shown after the
  // password manager did not know the file. False when cancelled.
  virtual bool AskFilePassword(bool notFound, std::string& password) = 0;

  // The password manager login: user name and password. False when cancelled.
  virtual bool AskLogin(std::string& userName, std::string& password) = 0;

  // `existing` names a file that is in the way; for UseNewName `newName`
  // holds the name to write instead (it starts as `existing`).
  virtual OverwriteAnswer AskOverwrite(const std::string& existing, std::string& newName) = 0;

  // Asked after `file` could not be opened with its password.
  virtual RetryAnswer AskRetryPassword(const std::string& file, std::string& password) = 0;
};
