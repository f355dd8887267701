// A BatchUi double for the batch engines' tests: questions go to a
// ScriptedPrompts, and everything the engine shows is recorded as one event
// list, so that tests can check the order of steps as well as the counts.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/batch/batch_ui.h"
#include "tests/support/scripted_prompts.h"

class ScriptedBatchUi : public BatchUi {
 public:
  ScriptedPrompts prompts;
  // "create", "show", "hide", "close", "range N", "step", "action TEXT",
  // "file TEXT", "status TEXT", "wait on", "wait off", "error FILE CODE".
  std::vector<std::string> events;
  std::vector<BatchFileResult> finished;
  // Answers of the error boxes, true = stop; an empty list answers "go on".
  std::vector<bool> errorAnswers;
  std::vector<std::pair<std::string, ImageError>> errors;
  int range = -1;
  int position = 0;
  bool busyVisible = false;
  // Called at each step (to cancel mid-batch, for instance).
  std::function<void(int position)> onStep;

  // As the viewer's batches do: a target of this run is asked about.
  bool asksAboutFilesOfThisRun = false;

  Prompts& GetPrompts() override { return prompts; }
  [[nodiscard]] bool AsksAboutFilesOfThisRun() const override { return asksAboutFilesOfThisRun; }
  void CreateBusy() override { events.push_back("create"); }
  void ShowBusy() override {
    busyVisible = true;
    events.push_back("show");
  }
  void HideBusy() override {
    busyVisible = false;
    events.push_back("hide");
  }
  void CloseBusy() override {
    busyVisible = false;
    events.push_back("close");
  }
  void SetActionText(const std::string& text) override { events.push_back("action " + text); }
  void SetFileText(const std::string& text) override { events.push_back("file " + text); }
  void SetRange(int upper) override {
    range = upper;
    position = 0;
    events.push_back("range " + std::to_string(upper));
  }
  void Step() override {
    ++position;
    events.push_back("step");
    if (onStep) onStep(position);
  }
  void SetStatusText(const std::string& text) override { events.push_back("status " + text); }
  void SetWaitCursor(bool shown) override { events.push_back(shown ? "wait on" : "wait off"); }
  bool ShowFileError(const std::string& file, ImageError code,
                     const BatchFileResult& result) override {
    errors.emplace_back(file, code);
    events.push_back("error " + file + " " + std::to_string(code) +
                     (busyVisible ? " (busy shown)" : " (busy hidden)"));
    // The message the viewer would show goes through the prompts as well.
    prompts.messageAnswers.push_back(MessageAnswer::Ok);
    bool stop = false;
    if (!errorAnswers.empty()) {
      stop = errorAnswers.front();
      errorAnswers.erase(errorAnswers.begin());
    }
    prompts.messageAnswers.back() = stop ? MessageAnswer::Cancel : MessageAnswer::Ok;
    return BatchUi::ShowFileError(file, code, result);
  }
  void FileFinished(const BatchFileResult& result) override { finished.push_back(result); }

  [[nodiscard]] int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events) n += e == event ? 1 : 0;
    return n;
  }
};
