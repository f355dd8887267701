// A Prompts double for tests: answers come from queues filled in advance, and
// every question asked is recorded. A question without a queued answer fails
// the test and gets the cautious answer (cancel, abort, skip).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/prompts.h"

// Each override records the question first, then takes the front answer of the queue for its own
// kind, so a test fills the queues before running the code and reads the records afterwards. Order
// holds within one queue only; nothing ties a login answer to an overwrite answer. Answers left
// over raise no failure, so a test that needs them all used checks that the queues are empty.
class ScriptedPrompts : public Prompts {
 public:
  struct Message {
    std::string text;
    MessageButtons buttons;
    MessageIcon icon;
  };

  std::deque<MessageAnswer> messageAnswers;
  std::deque<std::pair<bool, std::string>> filePasswords;                   // (ok, password)
  std::deque<std::pair<bool, std::pair<std::string, std::string>>> logins;  // (ok, (user, pw))
  std::deque<std::pair<OverwriteAnswer, std::string>> overwriteAnswers;     // new name "" = keep
  std::deque<std::pair<RetryAnswer, std::string>> retryAnswers;

  std::vector<Message> messages;
  std::vector<bool> filePasswordNotFoundFlags;
  std::vector<std::string> overwriteQuestions;
  // The new name each question started with.
  std::vector<std::string> overwriteProposals;
  std::vector<std::string> retryQuestions;
  int loginQuestions = 0;

  MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons,
                            MessageIcon icon) override {
    messages.push_back({text, buttons, icon});
    // An Ok-only message returns before the queue is looked at, so it uses up no answer: after one
    // such message and one YesNo question, a single queued answer goes to the question.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (messageAnswers.empty()) {
      // ADD_FAILURE marks the test failed but does not leave the function, so a value must still
      // be returned.
      ADD_FAILURE() << "unexpected question: " << text;
      return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    }
    MessageAnswer a = messageAnswers.front();
    messageAnswers.pop_front();
    return a;
  }

  bool AskFilePassword(bool notFound, std::string& password) override {
    filePasswordNotFoundFlags.push_back(notFound);
    if (filePasswords.empty()) {
      ADD_FAILURE() << "unexpected file password prompt";
      return false;
    }
    // auto copies the pair, so ok and text stay valid after pop_front destroys the element.
    auto [ok, text] = filePasswords.front();
    filePasswords.pop_front();
    if (ok) password = text;
    return ok;
  }

  bool AskLogin(std::string& userName, std::string& password) override {
    ++loginQuestions;
    if (logins.empty()) {
      ADD_FAILURE() << "unexpected login prompt";
      return false;
    }
    auto [ok, texts] = logins.front();
    logins.pop_front();
    if (ok) {
      userName = texts.first;
      password = texts.second;
    }
    return ok;
  }

  OverwriteAnswer AskOverwrite(const std::string& existing, std::string& newName) override {
    overwriteQuestions.push_back(existing);
    // Recorded before the queued name can replace it below.
    overwriteProposals.push_back(newName);
    if (overwriteAnswers.empty()) {
      ADD_FAILURE() << "unexpected overwrite question for " << existing;
      return OverwriteAnswer::Abort;
    }
    auto [answer, name] = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    // A queued name is handed back whatever the answer is.
    if (!name.empty()) newName = name;
    return answer;
  }

  RetryAnswer AskRetryPassword(const std::string& file, std::string& password) override {
    retryQuestions.push_back(file);
    if (retryAnswers.empty()) {
      ADD_FAILURE() << "unexpected retry prompt for " << file;
      return RetryAnswer::Abort;
    }
    auto [answer, text] = retryAnswers.front();
    retryAnswers.pop_front();
    // With any answer but Retry the queued text is dropped and the caller's password stays as it
    // was.
    if (answer == RetryAnswer::Retry) password = text;
    return answer;
  }
};
