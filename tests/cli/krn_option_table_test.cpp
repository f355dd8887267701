// The option table against what is written from it by hand: the man page's
// option list and the bash completion. An option added, renamed or given a
// value in the table fails here until both follow.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/tool_options.h"

namespace {

// Reads the man page and the bash completion as plain text from the source tree, pulls the options
// out with regular expressions and compares them with the table the tool itself uses. The
// comparisons go both ways where they can, so an option left behind in the text fails just like
// one that is missing. The last two tests need no files: they check the help text made for each
// command. A file that cannot be opened reads as an empty string, so the tests check for empty
// results before relying on them.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(KORRIN_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The man page's text between ".SH OPTIONS" and the next section, with its
// escapes and font changes taken out: "\-\-jobs \fIN\fR" reads "--jobs N".
std::string ManOptionSection() {
  const std::string page = ReadSource("packaging/man/krn.1");
  const std::string::size_type start = page.find(".SH OPTIONS");
  // If no section follows, end is npos and the length becomes too large, which substr cuts at the
  // end of the page.
  const std::string::size_type end = page.find("\n.SH ", start + 1);
  std::string section = page.substr(start, end - start);
  // The order of these steps matters. A tag written as .BR \-j ", " \-\-jobs " " \fIN\fR loses its
  // font changes, then its backslashes, then its quotes; the runs of blanks this leaves shrink to
  // one, and last the blank before the comma goes, giving .BR -j, --jobs N. Newlines are kept
  // because the tags are later found line by line.
  section = std::regex_replace(section, std::regex(R"(\\f[BIRP])"), "");
  section = std::regex_replace(section, std::regex(R"(\\-)"), "-");
  section = std::regex_replace(section, std::regex(R"(")"), "");
  section = std::regex_replace(section, std::regex(R"([ \t]+)"), " ");
  section = std::regex_replace(section, std::regex(R"( ,)"), ",");
  return section;
}

// The tag lines of the section's items: the line after each ".TP", without
// its macro.
std::vector<std::string> ManTags(const std::string& section) {
  std::vector<std::string> tags;
  std::istringstream lines(section);
  std::string line;
  bool next = false;
  while (std::getline(lines, line)) {
    // The flag still tells about the line before, so it is used first and set afterwards. ".BR -j,
    // --jobs N" is stored as "-j, --jobs N".
    if (next) tags.push_back(std::regex_replace(line, std::regex(R"(^\.[A-Z]+ ?)"), ""));
    next = line == ".TP";
  }
  return tags;
}

TEST(KrnOptionTable, TheManPageListsEveryOptionWithItsSpellingsAndValue) {
  const std::vector<std::string> tags = ManTags(ManOptionSection());
  ASSERT_FALSE(tags.empty()) << "no option list in packaging/man/krn.1";
  std::set<std::string> tagged;
  for (const std::string& tag : tags) {
    std::smatch match;
    if (std::regex_search(tag, match, std::regex(R"(--[a-z][a-z0-9-]*)"))) tagged.insert(match[0]);
  }
  std::set<std::string> inTable;
  for (const cli::ToolOption& option : cli::ToolOptionTable()) {
    inTable.insert(option.name);
    const auto tag = std::find_if(tags.begin(), tags.end(), [&](const std::string& t) {
      // The name must be followed by a blank, a comma or the end, so that --login is not found in
      // --login-password-file.
      return std::regex_search(t, std::regex(option.name + R"((\s|,|$))"));
    });
    // The checks below read through the iterator, so the test has to stop here when nothing was
    // found.
    ASSERT_NE(tag, tags.end()) << option.name << " has no item in the man page";
    if (option.letter != 0) {
      EXPECT_NE(tag->find(std::string("-") + option.letter + ","), std::string::npos)
          << option.name << ": the man page does not give -" << option.letter << ": " << *tag;
    }
    if (option.TakesValue()) {
      EXPECT_NE(tag->find(option.name + " " + option.value), std::string::npos)
          << option.name << ": the man page does not give its value " << option.value << ": "
          << *tag;
    } else {
      // A blank after the name would mean that a value follows, so an option without one has to
      // end the tag or be followed by a comma.
      EXPECT_EQ(tag->find(option.name + " "), std::string::npos)
          << option.name << " takes no value but the man page gives one: " << *tag;
    }
  }
  // The loop shows that each option in the table has an item; this also catches an item whose
  // option is no longer in the table.
  EXPECT_EQ(tagged, inTable) << "the man page's items and the table's options differ";
}

TEST(KrnOptionTable, TheCompletionCompletesTheValuesOfJustTheOptionsThatTakeOne) {
  const std::string script = ReadSource("packaging/krn.bash-completion");
  ASSERT_FALSE(script.empty());
  // The patterns of `case $prev in`: "    -j | --jobs | --quality)".
  std::set<std::string> completed;
  // Matches an indented line of alternatives up to its closing bracket. From "-j | --jobs)" the
  // group holds "-j | --jobs", which the inner loop splits into two words.
  const std::regex pattern(R"(\n\s+((?:-[-a-z0-9]+)(?:\s*\|\s*-[-a-z0-9]+)*)\))");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    const std::string alternatives = (*it)[1];
    // The iterator keeps pointers to the expression and into the text, so both are named variables
    // that live as long as the loop.
    const std::regex word(R"(-[-a-z0-9]+)");
    for (auto w = std::sregex_iterator(alternatives.begin(), alternatives.end(), word);
         w != std::sregex_iterator(); ++w) {
      completed.insert((*w)[0]);
    }
  }
  std::set<std::string> valued;
  for (const cli::ToolOption& option : cli::ToolOptionTable()) {
    if (!option.TakesValue()) continue;
    valued.insert(option.name);
    // The completion lists the short form beside the long one, so both must be in the set; a
    // letter of 0 means there is no short form.
    if (option.letter != 0) valued.insert(std::string("-") + option.letter);
  }
  EXPECT_EQ(completed, valued);

  // The formats offered after --format are those decrypt writes.
  std::smatch formats;
  ASSERT_TRUE(std::regex_search(
      script, formats,
      std::regex(R"re(--format\)\s*\n\s*COMPREPLY=\(\$\(compgen -W "([^"]*)")re")));
  std::istringstream words(formats[1].str());
  // Braces are used because the same text in round brackets would be read as the declaration of a
  // function.
  std::set<std::string> offered{std::istream_iterator<std::string>(words),
                                std::istream_iterator<std::string>()};
  std::set<std::string> written;
  for (const ImageTypeCode type : cli::DecryptOutputTypes()) {
    written.insert(ExtensionFromImageType(type));
  }
  // As sets, the two are compared without regard to the order in which the script offers the
  // formats.
  EXPECT_EQ(offered, written);
}

TEST(KrnOptionTable, EachCommandsHelpShowsEveryOptionItTakes) {
  for (const cli::ToolCommand& command : cli::ToolCommands()) {
    const std::string help = cli::HelpText(command.command);
    for (const cli::ToolOption& option : cli::ToolOptionTable()) {
      const bool shown = std::regex_search(help, std::regex(option.name + R"((\s|,|$))"));
      // Only options the command takes are checked. Another option's name may still turn up in the
      // help, so its absence is not asked for.
      if (option.For(command.command)) {
        EXPECT_TRUE(shown) << command.name << " --help does not show " << option.name;
        EXPECT_FALSE(option.HelpFor(command.command).empty()) << command.name << option.name;
      }
    }
    EXPECT_EQ(cli::ParseToolOptions({command.name, "--version"}).error,
              "unknown option '--version' for this command");
  }
}

TEST(KrnOptionTable, EveryHelpFitsATerminalOfEightyColumns) {
  // The help without a command is added by hand, and the commands of the table follow.
  std::vector<cli::Command> commands{cli::Command::None};
  for (const cli::ToolCommand& command : cli::ToolCommands()) commands.push_back(command.command);
  for (const cli::Command command : commands) {
    std::istringstream lines(cli::HelpText(command));
    std::string line;
    while (std::getline(lines, line)) {
      EXPECT_LE(line.size(), 80u) << line;
      // For an empty line find_last_not_of gives npos, and adding 1 wraps to 0, which equals the
      // size, so it passes. A line of two blanks gives 0 against 2 and fails.
      EXPECT_EQ(line.find_last_not_of(' ') + 1, line.size()) << "trailing space: " << line;
    }
  }
}

}  // namespace
