// The document's enable rules without widgets, and the routing chain.
#include <gtest/gtest.h>

#include "app/ui/shell/command_ids.h"
#include "app/ui/shell/command_router.h"
#include "app/ui/shell/command_state.h"

namespace {

// Situations the rules are written for.
struct Situation {
  const char* name;
  DocumentCommandState state;
};

// The flags stand for image present, slide show, batch, logged in and picture coming in, in that
// order; rows with four values leave the last at its default. The order of the rows is the column
// order of the rule table, so the two must change together.
const Situation kSituations[] = {
    {"idle, no image", {false, false, false, false}},
    {"idle, image", {true, false, false, false}},
    {"idle, image, logged in", {true, false, false, true}},
    {"slide show running", {true, true, false, true}},
    {"batch running", {true, false, true, false}},
    {"slide show and batch", {true, true, true, false}},
    {"picture coming in", {true, false, false, true, true}},
};

struct Rule {
  const char* name;
  int id;
  // The test indexes this by situation, so a new situation needs a larger array and another value
  // in each row. Values left out of a row count as false.
  bool expected[7];  // per situation above
};

// The last four columns are the busy situations, where just Stop is enabled, and that while a
// slide show runs without a batch. Saving also needs an image, printing does not. The two password
// manager commands swap with the login: column 2 enables one, column 3 the other.
const Rule kRules[] = {
    {"Open", cmd::kFileOpen, {1, 1, 1, 0, 0, 0, 0}},
    {"Save", cmd::kFileSave, {0, 1, 1, 0, 0, 0, 0}},
    {"Save As", cmd::kFileSaveAs, {0, 1, 1, 0, 0, 0, 0}},
    {"Save As KRN", cmd::kFileSaveAsKrn, {0, 1, 1, 0, 0, 0, 0}},
    {"Batch to KRN", cmd::kBatchToKrn, {1, 1, 1, 0, 0, 0, 0}},
    {"Batch from KRN", cmd::kBatchFromKrn, {1, 1, 1, 0, 0, 0, 0}},
    {"Slide show options", cmd::kSlideShowOptions, {1, 1, 1, 0, 0, 0, 0}},
    {"Set source folder", cmd::kSlideShowSetFolder, {1, 1, 1, 0, 0, 0, 0}},
    {"Begin", cmd::kSlideShowBegin, {1, 1, 1, 0, 0, 0, 0}},
    {"Stop", cmd::kSlideShowStop, {0, 0, 0, 1, 0, 0, 0}},
    {"Preferences", cmd::kPreferences, {1, 1, 1, 0, 0, 0, 0}},
    {"Print", cmd::kFilePrint, {1, 1, 1, 0, 0, 0, 0}},
    {"Print Preview", cmd::kFilePrintPreview, {1, 1, 1, 0, 0, 0, 0}},
    {"Print Setup", cmd::kFilePrintSetup, {1, 1, 1, 0, 0, 0, 0}},
    {"About", cmd::kAppAbout, {1, 1, 1, 0, 0, 0, 0}},
    {"Disable manager", cmd::kPasswordManagerDisable, {0, 0, 1, 0, 0, 0, 0}},
    {"Enable manager", cmd::kPasswordManagerEnable, {1, 1, 0, 0, 0, 0, 0}},
};

TEST(DocumentCommandRules, EachCommandInEachSituation) {
  for (const Rule& rule : kRules) {
    for (size_t i = 0; i < std::size(kSituations); ++i) {
      const std::optional<bool> enabled = DocumentCommandEnabled(rule.id, kSituations[i].state);
      // Fatal, because the value is dereferenced next and a missing one would be undefined
      // behaviour.
      ASSERT_TRUE(enabled.has_value()) << rule.name;
      EXPECT_EQ(*enabled, rule.expected[i]) << rule.name << " when " << kSituations[i].name;
    }
  }
}

TEST(DocumentCommandRules, CommandsOutsideTheTableAreLeftToOthers) {
  // An empty result is not the same as disabled: it means these rules have no say, so another
  // target in the chain can decide.
  for (int id : {cmd::kFileNew, cmd::kAppExit, cmd::kViewToolbar, cmd::kViewStatusBar,
                 cmd::kEditCut, cmd::kNextPane}) {
    EXPECT_FALSE(DocumentCommandEnabled(id, DocumentCommandState{}).has_value()) << id;
  }
}

// The view's situations: a picture shown or not, fitted or at a zoom step,
// with neighbours in its folder, and idle or busy (a slide show, a batch or a
// picture still coming in make the document busy alike).
struct ViewSituation {
  const char* name;
  ViewCommandState state;
};

// Eight flags in a row are easy to swap; the order is shown, fit, zoom in, zoom out, idle, next,
// previous, folder.
ViewCommandState ViewState(bool shown, bool fit, bool in, bool out, bool idle, bool next,
                           bool previous, bool folder) {
  ViewCommandState s;
  s.imageShown = shown;
  s.fit = fit;
  s.canZoomIn = in;
  s.canZoomOut = out;
  s.idle = idle;
  s.hasNext = next;
  s.hasPrevious = previous;
  s.hasFolder = folder;
  return s;
}

// The row order gives the columns of the view rules. At the largest step zooming in is off and
// zooming out is on, and the first picture of a folder has a next one but no previous one.
const ViewSituation kViewSituations[] = {
    {"no picture", ViewState(false, false, false, false, true, false, false, false)},
    {"fitted, between neighbours", ViewState(true, true, true, true, true, true, true, true)},
    {"largest step, first of its folder",
     ViewState(true, false, false, true, true, true, false, true)},
    {"smallest step, last of its folder",
     ViewState(true, false, true, false, true, false, true, true)},
    {"alone in its folder", ViewState(true, false, true, true, true, false, false, true)},
    {"busy, between neighbours", ViewState(true, false, true, true, false, true, true, true)},
};

struct ViewRule {
  const char* name;
  int id;
  // Must have as many entries as there are view situations, since the test uses the same index for
  // both.
  bool expected[6];  // enabled, per situation above
};

// Zooming stays possible while busy, moving to another picture does not. Next and Previous need a
// neighbour on their side, whereas First and Last need just a folder, so they stay enabled for a
// picture that is alone in it.
const ViewRule kViewRules[] = {
    {"Fit to window", cmd::kViewFitToWindow, {1, 1, 1, 1, 1, 1}},
    {"Actual size", cmd::kViewActualSize, {0, 1, 1, 1, 1, 1}},
    {"Zoom in", cmd::kViewZoomIn, {0, 1, 0, 1, 1, 1}},
    {"Zoom out", cmd::kViewZoomOut, {0, 1, 1, 0, 1, 1}},
    {"Next image", cmd::kViewNextImage, {0, 1, 1, 0, 0, 0}},
    {"Previous image", cmd::kViewPreviousImage, {0, 1, 0, 1, 0, 0}},
    {"First image", cmd::kViewFirstImage, {0, 1, 1, 1, 1, 0}},
    {"Last image", cmd::kViewLastImage, {0, 1, 1, 1, 1, 0}},
};

TEST(ViewCommandRules, EachCommandInEachSituation) {
  for (const ViewRule& rule : kViewRules) {
    for (size_t i = 0; i < std::size(kViewSituations); ++i) {
      const std::optional<ViewCommandRule> enabled =
          ViewCommandEnabled(rule.id, kViewSituations[i].state);
      ASSERT_TRUE(enabled.has_value()) << rule.name;
      EXPECT_EQ(enabled->enabled, rule.expected[i])
          << rule.name << " when " << kViewSituations[i].name;
    }
  }
  // Fit to window is a toggle that shows the setting; the others are not.
  for (bool fit : {false, true}) {
    const ViewCommandState state = ViewState(true, fit, true, true, true, true, true, true);
    // The check mark has three states: on, off, or absent for a command that is no toggle. Zoom in
    // must report it as absent, not as off.
    EXPECT_EQ(ViewCommandEnabled(cmd::kViewFitToWindow, state)->checked, fit);
    EXPECT_FALSE(ViewCommandEnabled(cmd::kViewZoomIn, state)->checked.has_value());
  }
  EXPECT_FALSE(ViewCommandEnabled(cmd::kFileOpen, ViewCommandState{}).has_value());
}

// A target that handles and rules on the ids it is given.
class FakeTarget : public CommandTarget {
 public:
  // Kept apart from the rules, so a test can give a target a handler without a rule, or a rule
  // without a handler.
  std::vector<int> handles;
  std::vector<std::pair<int, bool>> rules;
  // The ids in the order they were run, which shows which target a command reached.
  std::vector<int> ran;

  bool HandlesCommand(int id) const override {
    return std::find(handles.begin(), handles.end(), id) != handles.end();
  }
  void OnCommand(int id) override { ran.push_back(id); }
  // The first rule with the id decides. Returning nothing when none matches is what lets the
  // router go on to the next target.
  std::optional<CommandUpdate> OnUpdateCommand(int id) const override {
    for (const auto& [ruleId, enabled] : rules) {
      if (ruleId == id) return CommandUpdate{enabled, {}};
    }
    return std::nullopt;
  }
};

TEST(CommandRouter, FirstHandlerRunsAndFirstRuleDecides) {
  FakeTarget doc, frame, app;
  doc.handles = {1};
  doc.rules = {{2, false}};
  frame.handles = {1, 2};
  frame.rules = {{2, true}, {3, true}};
  app.handles = {4};
  CommandRouter router;
  // The order is the priority. The leading null stands for an absent target, which the router has
  // to skip.
  router.SetChain({nullptr, &doc, &frame, &app});

  EXPECT_TRUE(router.Route(1));
  // The document has a rule that disables 2 but no handler, so the command passes on and runs in
  // the frame: routing looks at handlers and does not consult the rules.
  EXPECT_TRUE(router.Route(2));
  EXPECT_TRUE(router.Route(4));
  EXPECT_FALSE(router.Route(5));
  // The frame handles 1 too but must not run it, because the search stops at the first handler.
  EXPECT_EQ(doc.ran, std::vector<int>{1});
  EXPECT_EQ(frame.ran, std::vector<int>{2});
  EXPECT_EQ(app.ran, std::vector<int>{4});

  EXPECT_FALSE(router.Update(2).enabled) << "the document is asked before the frame";
  EXPECT_TRUE(router.Update(3).enabled) << "a rule without a handler";
  // Without a rule the handler settles it: 4 is enabled because the last target handles it, while
  // 5 has neither and is disabled.
  EXPECT_TRUE(router.Update(4).enabled) << "no rule, but a handler";
  EXPECT_FALSE(router.Update(5).enabled) << "nobody handles it";
}

}  // namespace
