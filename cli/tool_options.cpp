/*
 * Turns the tool's arguments into a ToolOptions and writes its help, both from one table of
 * options, so a row added there is parsed and documented together. ParseToolOptions reads the
 * tool's own options, then the command, then options and files in any order. TakeOption finds each
 * option's row, checks that the command accepts it and runs the row's setter; CheckCombination
 * then looks at the options together. Errors travel as strings, and an empty one means success.
 * HelpText joins a command's usage text with the rows of the options it accepts, wrapped into two
 * columns.
 */
#include "cli/tool_options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "cli/tool_text.h"

namespace cli {
namespace {

using Setter = std::function<std::string(ToolOptions&, const std::string&)>;

// One bit for each command, so that a table row can name the commands it applies to as a mask.
constexpr Commands kEncrypt = Bit(Command::Encrypt);
constexpr Commands kDecrypt = Bit(Command::Decrypt);
constexpr Commands kConvert = Bit(Command::Convert);
constexpr Commands kInfo = Bit(Command::Info);
// Command::None stands for the place before any command. Its bit is not in kEveryCommand, so an
// option accepted in both places has to name both masks, as --help does.
constexpr Commands kTool = Bit(Command::None);
constexpr Commands kBatch = kEncrypt | kDecrypt;
constexpr Commands kEveryCommand = kEncrypt | kDecrypt | kConvert | kInfo;

// A whole number from `low` to `high`, or nothing.
template <typename Number>
std::optional<Number> NumberIn(const std::string& value, Number low, Number high) {
  // from_chars skips no spaces and takes no "+", and it reports an empty or overflowing value as
  // an error. Comparing `at` with `end` refuses trailing text, so "12x" does not pass as 12.
  Number number = 0;
  const char* end = value.data() + value.size();
  const auto [at, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || at != end || number < low || number > high) return std::nullopt;
  return number;
}

// The value parameter is there just to fit Setter; for an option without a value TakeOption passes
// an empty string.
Setter Switch(bool ToolOptions::*field) {
  return [field](ToolOptions& o, const std::string&) {
    o.*field = true;
    return std::string();
  };
}

// Accepts whatever is given, an empty string included. CheckCombination later treats an empty
// output or file list as not given.
Setter Text(std::string ToolOptions::*field) {
  return [field](ToolOptions& o, const std::string& value) {
    o.*field = value;
    return std::string();
  };
}

// `what` is the range in words: "a number from 1 to 100".
template <typename Number>
Setter Whole(Number ToolOptions::*field, Number low, Number high, std::string what) {
  // The captures are copies, because the setter stays in the table long after this call has
  // returned.
  return [field, low, high, what](ToolOptions& o, const std::string& value) {
    const std::optional<Number> number = NumberIn(value, low, high);
    // TakeOption puts the option's name in front, so --quality 0 reads "--quality takes a number
    // from 1 to 100, not '0'". The field keeps its former value then.
    if (!number) return "takes " + what + ", not '" + value + "'";
    o.*field = *number;
    return std::string();
  };
}

// The words are matched exactly, in lower case. An unknown one leaves the policy as it was and
// returns the rest of a sentence that begins with the option's name.
std::string SetOverwrite(ToolOptions& o, const std::string& value) {
  if (value == "ask") {
    o.overwrite = OverwritePolicy::Ask;
  } else if (value == "all") {
    o.overwrite = OverwritePolicy::All;
  } else if (value == "skip") {
    o.overwrite = OverwritePolicy::Skip;
  } else if (value == "new-name") {
    o.overwrite = OverwritePolicy::NewName;
  } else {
    return "takes ask, all, skip or new-name, not '" + value + "'";
  }
  return {};
}

// A row holds the long name, the letter (0 for none), the value's name in the help (empty for a
// switch), the commands that accept it, its help texts by command, and the setter. The help lists
// options in this order. A help text's mask may be wider than the row's own, as for --strict,
// since the row's mask decides whether the option is listed at all.
std::vector<ToolOption> MakeTable() {
  return {
      {"--output",
       'o',
       "DIR",
       kBatch,
       {{kDecrypt, KORRIN_TEXT("krn",
                               "the folder of the converted files, made when missing;\n"
                               "-o - writes the one converted image to standard output\n"
                               "(not to a terminal)")},
        {kEncrypt, KORRIN_TEXT("krn",
                               "the folder of the KRN files, made when missing (default:\n"
                               "each file's own folder)")}},
       Text(&ToolOptions::output)},
      {"--recursive",
       'r',
       "",
       kBatch,
       {{kEncrypt, KORRIN_TEXT("krn",
                               "convert the images in the folders given, and in their\n"
                               "folders, into the same folders under -o DIR")},
        {kDecrypt, KORRIN_TEXT("krn",
                               "convert the KRN files in the folders given, and in their\n"
                               "folders, into the same folders under -o DIR")}},
       Switch(&ToolOptions::recursive)},
      {"--remove-originals",
       0,
       "",
       kEncrypt,
       {{kEncrypt, KORRIN_TEXT("krn",
                               "remove each image once its KRN file has been read back\n"
                               "and gives the same pixels (not what the disk may keep)")}},
       Switch(&ToolOptions::removeOriginals)},
      {"--even-with-exif",
       0,
       "",
       kEncrypt,
       {{kEncrypt,
         "with --remove-originals, remove photos too whose EXIF\n"
         "data (camera, date, place) the KRN file does not keep"}},
       Switch(&ToolOptions::removeWithExif)},
      {"--strict",
       0,
       "",
       kEncrypt | kConvert,
       {{kEveryCommand, KORRIN_TEXT("krn",
                                    "refuse an image whose file ends early (by default it is\n"
                                    "converted with the reader's fill for what is missing, and\n"
                                    "the tool says so)")}},
       Switch(&ToolOptions::strict)},
      {"--format",
       0,
       "FORMAT",
       kDecrypt | kConvert,
       {{kDecrypt, KORRIN_TEXT("krn",
                               "%1 (default: png); sealed files are\n"
                               "restored as they were sealed unless it is given")},
        {kConvert, KORRIN_TEXT("krn", "the type written when OUT is - (standard output)")}},
       [](ToolOptions& o, const std::string& value) {
         o.format = value;
         // Kept beside the value because sealed files are restored as they were unless a format
         // was asked for, and a default format could not be told from the same one typed.
         o.formatGiven = true;
         return std::string();
       }},
      {"--sealed",
       0,
       "",
       kEncrypt,
       {{kEncrypt, KORRIN_TEXT("krn",
                               "write Korrin sealed files (DIR/<name>.krs): the files' own\n"
                               "bytes, any type, under a key derived from the password")}},
       Switch(&ToolOptions::sealed)},
      {"--quality",
       0,
       "N",
       kDecrypt | kConvert,
       {{kEveryCommand, KORRIN_TEXT("krn",
                                    "JPEG quality of the written files, 1 to 100 (75); WebP files\n"
                                    "are lossy at it, lossless without it")}},
       Whole(&ToolOptions::jpegQuality, 1, 100, "a number from 1 to 100")},
      {"--level",
       0,
       "N",
       kDecrypt | kConvert,
       {{kEveryCommand,
         KORRIN_TEXT("krn", "PNG compression level of the written files, 0 to 9 (6)")}},
       Whole(&ToolOptions::pngLevel, 0, 9, "a number from 0 to 9")},
      {"--overwrite",
       0,
       "WHEN",
       kBatch | kConvert,
       {{kConvert, KORRIN_TEXT("krn", "ask (default), all or skip when OUT exists")},
        {kBatch, KORRIN_TEXT("krn",
                             "ask (default), all, skip or new-name for targets that\n"
                             "exist (new-name writes <name>-2 and so on beside them)")}},
       &SetOverwrite},
      {"--force",
       'f',
       "",
       kConvert,
       {{kConvert, KORRIN_TEXT("krn", "replace OUT when it exists (--overwrite all)")}},
       [](ToolOptions& o, const std::string&) {
         // Writes the same field as --overwrite, so of the two the one given later wins.
         o.overwrite = OverwritePolicy::All;
         return std::string();
       }},
      {"--ask-password",
       0,
       "",
       kInfo,
       {{kInfo, KORRIN_TEXT("krn", "read the password at the terminal")}},
       Switch(&ToolOptions::askPassword)},
      {"--login",
       0,
       "USER",
       kBatch | kInfo,
       {{kEveryCommand, KORRIN_TEXT("krn",
                                    "use USER's password manager; its password is read from\n"
                                    "the two options below, KRN_LOGIN_PASSWORD or the terminal")}},
       [](ToolOptions& o, const std::string& value) {
         // An empty name has to be refused here, since CheckCombination reads an empty `login` as
         // no --login at all.
         if (value.empty()) return std::string("needs a user name");
         o.login = value;
         return std::string();
       }},
      {"--login-password-file",
       0,
       "FILE",
       kBatch | kInfo,
       {{kEveryCommand, KORRIN_TEXT("krn", "the manager's password is the first line of FILE")}},
       [](ToolOptions& o, const std::string& value) {
         // The file and the standard input flag are separate fields, so that CheckCombination can
         // see when both were given.
         o.loginPassword.file = value;
         return std::string();
       }},
      {"--login-password-stdin",
       0,
       "",
       kBatch | kInfo,
       {{kEveryCommand,
         KORRIN_TEXT("krn", "the manager's password is the first line of standard\ninput")}},
       [](ToolOptions& o, const std::string&) {
         o.loginPassword.fromStdin = true;
         return std::string();
       }},
      {"--add-to-manager",
       0,
       "",
       kEncrypt,
       {{kEncrypt,
         KORRIN_TEXT("krn",
                     "remember each new file's password in the manager\n(implied by --login)")}},
       Switch(&ToolOptions::addToManager)},
      {"--use-manager",
       0,
       "",
       kDecrypt | kInfo,
       {{kDecrypt, KORRIN_TEXT("krn",
                               "take each file's password from the manager (implied\n"
                               "by --login); the password read as below is the second\n"
                               "chance for files it does not know, and may be empty")},
        {kInfo,
         KORRIN_TEXT("krn", "look each file's password up in the manager\n(implied by --login)")}},
       Switch(&ToolOptions::useManager)},
      {"--create-store",
       0,
       "",
       kBatch | kInfo,
       {{kEveryCommand, KORRIN_TEXT("krn", "create USER's password manager when it has none")}},
       Switch(&ToolOptions::createStore)},
      {"--password-file",
       0,
       "FILE",
       kEveryCommand,
       {{kEveryCommand, KORRIN_TEXT("krn", "the password is the first line of FILE")}},
       [](ToolOptions& o, const std::string& value) {
         o.password.file = value;
         return std::string();
       }},
      {"--password-stdin",
       0,
       "",
       kEveryCommand,
       {{kEveryCommand, KORRIN_TEXT("krn", "the password is the first line of standard input")}},
       [](ToolOptions& o, const std::string&) {
         o.password.fromStdin = true;
         return std::string();
       }},
      {"--files-from",
       0,
       "FILE",
       kBatch | kInfo,
       {{kEveryCommand,
         KORRIN_TEXT("krn", "read the list of files from FILE (- for standard input)")}},
       Text(&ToolOptions::filesFrom)},
      {"--null",
       '0',
       "",
       kBatch | kInfo,
       {{kEveryCommand,
         KORRIN_TEXT("krn", "the list is separated by NUL characters (find -print0)")}},
       Switch(&ToolOptions::nullSeparated)},
      {"--jobs",
       'j',
       "N",
       kBatch,
       {{kBatch, KORRIN_TEXT("krn", "convert N files at once (default: one per processor)")}},
       Whole(&ToolOptions::jobs, 1, 1024, "a number of files from 1 to 1024")},
      {"--max-pixels",
       0,
       "N",
       kBatch | kConvert,
       {{kEveryCommand, KORRIN_TEXT("krn",
                                    "refuse images of more than N pixels, before reading them\n"
                                    "(default: the setting, else 268435456: 256 megapixels)")}},
       Whole<std::uint64_t>(&ToolOptions::maxPixels, 1, UINT64_MAX,
                            "a number of pixels of 1 or more")},
      {"--quiet",
       'q',
       "",
       kEveryCommand,
       {{kBatch, KORRIN_TEXT("krn", "no progress bar and no summary")},
        {kConvert | kInfo, KORRIN_TEXT("krn", "no messages but errors")}},
       Switch(&ToolOptions::quiet)},
      {"--json",
       0,
       "",
       kBatch | kInfo,
       {{kEveryCommand, KORRIN_TEXT("krn", "one JSON object per file on standard output")}},
       Switch(&ToolOptions::json)},
      {"--verbose",
       'v',
       "",
       kBatch | kConvert,
       {{kBatch, KORRIN_TEXT("krn", "name each file converted on standard output")},
        {kConvert, KORRIN_TEXT("krn", "say what was converted")}},
       Switch(&ToolOptions::verbose)},
      {"--help",
       'h',
       "",
       kTool | kEveryCommand,
       {{kTool | kEveryCommand, KORRIN_TEXT("krn", "show this help")}},
       Switch(&ToolOptions::help)},
      {"--version",
       0,
       "",
       kTool,
       {{kTool, KORRIN_TEXT("krn", "show the version")}},
       Switch(&ToolOptions::version)},
  };
}

// Names must match in full; a shortened "--out" finds nothing. The pointer leads into the static
// table and stays valid while the program runs.
const ToolOption* OptionNamed(const std::string& name) {
  for (const ToolOption& option : ToolOptionTable()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

const ToolOption* OptionLettered(char letter) {
  for (const ToolOption& option : ToolOptionTable()) {
    // Rows without a letter hold 0, so the first test keeps a NUL character from matching one of
    // them. The '0' of --null is the digit and matches as usual.
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}

// Command::None is not in the list, so no word typed can select it.
std::optional<Command> CommandNamed(const std::string& name) {
  for (const ToolCommand& command : ToolCommands()) {
    if (command.name == name) return command.command;
  }
  return std::nullopt;
}

// Returns the first problem found, or an empty string. ParseToolOptions calls it after all
// arguments are read, because options may come in any order.
std::string CheckCombination(const ToolOptions& o) {
  // The inputs among the files: convert's second one is its output.
  const auto inputsEnd =
      o.command == Command::Convert && !o.files.empty() ? o.files.begin() + 1 : o.files.end();
  // In "convert - -" the second "-" is standard output, so the range stops after the first file
  // and the count is 1.
  const auto stdinFiles = std::count(o.files.begin(), inputsEnd, std::string("-"));
  // Counts kinds of use, not uses: several "-" files add 1 together. "encrypt - --password-stdin"
  // gives 2 and is refused, as both would read the same stream.
  const int stdinUsers = (o.filesFrom == "-" ? 1 : 0) + (stdinFiles > 0 ? 1 : 0) +
                         (o.password.fromStdin ? 1 : 0) + (o.loginPassword.fromStdin ? 1 : 0);
  if (stdinUsers > 1) {
    return "standard input can give only one of a file (-), the file list and the passwords";
  }
  // Needed beside the test above, where two "-" files count as a single user.
  if (stdinFiles > 1) return "- names standard input, which can be read only once";
  if (o.removeWithExif && !o.removeOriginals)
    return "--even-with-exif goes with --remove-originals";
  if (o.nullSeparated && o.filesFrom.empty()) {
    return "-0 (--null) separates the names of a --files-from list, and none is given";
  }
  if (!o.password.file.empty() && o.password.fromStdin) {
    return "--password-file and --password-stdin exclude each other";
  }
  if (!o.loginPassword.file.empty() && o.loginPassword.fromStdin) {
    return "--login-password-file and --login-password-stdin exclude each other";
  }
  // Each of these options acts on one user's manager, so none has a meaning without the user's
  // name.
  if ((o.addToManager || o.useManager || o.createStore || !o.loginPassword.file.empty() ||
       o.loginPassword.fromStdin) &&
      o.login.empty()) {
    return "the password manager options need --login USER";
  }
  switch (o.command) {
    case Command::Decrypt:
      // Checked before falling through to the test for files that encrypt shares; encrypt itself
      // may do without a folder, as its files then go beside their sources.
      if (o.output.empty()) return "an output folder is needed (-o DIR)";
      [[fallthrough]];
    case Command::Encrypt:
      if (o.files.empty() && o.filesFrom.empty()) return "no files given";
      break;
    case Command::Convert:
      // Exactly two, since the second name is the output: a third would leave it unclear which
      // file is written.
      if (o.files.size() != 2) return "convert takes an input file and an output file";
      break;
    case Command::Info:
      if (o.files.empty() && o.filesFrom.empty()) return "no files given";
      break;
    // ParseToolOptions has set a command before it calls this, so the case is here to complete the
    // switch.
    case Command::None: break;
  }
  return {};
}

// Reads the option at arguments[i] (and its value, which may be the next
// argument) for `command`, and applies it. An error text when it cannot.
std::string TakeOption(const std::vector<std::string>& arguments, std::size_t& i, ToolOptions& o) {
  // The reference is bound to the option itself, so it still names it after `i` has moved on to
  // the value.
  const std::string& a = arguments[i];
  const ToolOption* option = nullptr;
  std::optional<std::string> value;
  // Searching backwards from position 0 can match at the start alone, which makes this a test for
  // the prefix.
  if (a.rfind("--", 0) == 0) {
    const std::string::size_type equals = a.find('=');
    // Without "=" `equals` is npos and substr gives the whole argument.
    option = OptionNamed(a.substr(0, equals));
    if (option == nullptr) {
      return "unknown option '" + a.substr(0, equals) + "'" +
             (o.command == Command::None ? "" : " for this command");
    }
    // Cut at the first "=", so "--output=a=b" gives "a=b". "--output=" gives a value that is
    // present but empty, and the next argument is then not taken for it.
    if (equals != std::string::npos) value = a.substr(equals + 1);
  } else {
    // Reading a[1] relies on the callers: both loops of ParseToolOptions pass on arguments of two
    // characters or more.
    option = OptionLettered(a[1]);
    // Letters cannot be joined: "-rv" is refused as a whole, because -r takes no value. "-j4"
    // passes and gives the value "4".
    if (option == nullptr || (a.size() > 2 && !option->TakesValue())) {
      return "unknown option '" + a + "'";
    }
    if (a.size() > 2) value = a.substr(2);
  }
  // The option exists but not for this command, as --json with convert. Before the command this
  // lets through just the rows marked kTool.
  if (!option->For(o.command)) {
    return "unknown option '" + option->name + "'" +
           (o.command == Command::None ? "" : " for this command");
  }
  if (option->TakesValue()) {
    if (!value) {
      if (i + 1 >= arguments.size()) return option->name + " needs a value";
      // Moves the caller's index too, so its loop does not read the value again as a file. A value
      // may begin with "-", which "-o -" needs.
      value = arguments[++i];
    }
  } else if (value) {
    // Catches "--quiet=1"; the short form "-q1" was already refused above.
    return option->name + " takes no value";
  }
  const std::string problem = option->set(o, value.value_or(""));
  // The setters return a sentence without its subject, and the option's name is added here once
  // for them all.
  return problem.empty() ? problem : option->name + " " + problem;
}

}  // namespace

// The first text whose mask has the command's bit wins, so a row's order matters when masks
// overlap. With no match the result is a static empty string, because a reference is returned.
const std::string& ToolOption::HelpFor(Command command) const {
  for (const Help& text : help) {
    if ((text.commands & Bit(command)) != 0) return text.text;
  }
  static const std::string kNone;
  return kNone;
}

const std::vector<ToolOption>& ToolOptionTable() {
  // Built at the first call and kept, which is why OptionNamed and OptionLettered may hand out
  // pointers into it.
  static const std::vector<ToolOption> kTable = MakeTable();
  return kTable;
}

const std::vector<ToolCommand>& ToolCommands() {
  static const std::vector<ToolCommand> kCommands = {{Command::Encrypt, "encrypt"},
                                                     {Command::Decrypt, "decrypt"},
                                                     {Command::Convert, "convert"},
                                                     {Command::Info, "info"}};
  return kCommands;
}

ParseResult ParseToolOptions(const std::vector<std::string>& arguments) {
  ParseResult result;
  // The setters write through this reference into the result, so an early return also carries the
  // options read so far.
  ToolOptions& o = result.options;
  // Shared by both loops: the first leaves it at the command, the second goes on behind it.
  std::size_t i = 0;
  // Before the command, the tool's own options (--help and --version).
  for (; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // A lone "-" or an empty argument ends the options here and is then read as the command, which
    // fails as unknown.
    if (a.size() < 2 || a[0] != '-') break;
    // The command is still None, so "krn --json encrypt" is an error while "krn encrypt --json" is
    // accepted.
    result.error = TakeOption(arguments, i, o);
    if (!result.error.empty()) return result;
  }
  // Comes before the test for a missing command, since "krn --version" has none.
  if (o.help || o.version) return result;
  if (i == arguments.size()) {
    result.error = "no command given";
    return result;
  }
  if (arguments[i] == "help") {
    // krn help [COMMAND]: the same text as krn [COMMAND] --help.
    o.help = true;
    // "krn help" alone keeps Command::None, which HelpText answers with the general help.
    if (i + 1 < arguments.size()) {
      const std::optional<Command> named = CommandNamed(arguments[i + 1]);
      if (!named) {
        // Taken back so that the result is an error and not also a request for help.
        o.help = false;
        result.error = "unknown command '" + arguments[i + 1] + "'";
        return result;
      }
      o.command = *named;
    }
    return result;
  }
  const std::optional<Command> command = CommandNamed(arguments[i]);
  if (!command) {
    result.error = "unknown command '" + arguments[i] + "'";
    return result;
  }
  // Set before the second loop, because TakeOption checks each option against it.
  o.command = *command;
  ++i;

  bool optionsEnded = false;
  for (; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Files and options may be mixed: "encrypt a.png -o out b.png" gives the files a.png and
    // b.png. A lone "-" is a file, and after "--" so is a name that begins with a dash.
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      o.files.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else {
      result.error = TakeOption(arguments, i, o);
      if (!result.error.empty()) return result;
    }
  }
  // Help is shown without the combined checks, so "krn decrypt --help" works with no files and no
  // folder. An option that is wrong by itself has already returned its error.
  if (o.help) return result;
  result.error = CheckCombination(o);
  return result;
}

namespace {

// One line of the help: the spelling or operand for the left column and its text for the right,
// which Rows wraps again.
struct HelpRow {
  std::string left;
  std::string description;
};

// The rows with their descriptions in one column, filled word by word so
// that no line is wider than a terminal of 80 columns ("\n" in a
// description is a space like any other).
std::string Rows(const std::vector<HelpRow>& rows) {
  // The descriptions start after 26 characters, two of them the indent, which leaves 54 for the
  // text.
  constexpr std::size_t kColumn = 26;
  constexpr std::size_t kWidth = 80;
  std::string text;
  for (const HelpRow& row : rows) {
    std::string line = "  ";
    line += row.left;
    // One space has to remain between the columns, so a left part of up to 23 characters shares
    // its line. "    --login-password-file FILE" has 30 and gets a line of its own.
    if (line.size() + 1 > kColumn) {
      text += line + "\n";
      line.clear();
    }
    // Pads the left part up to the column, or makes a blank one when the left part has just been
    // written out.
    line.resize(kColumn, ' ');
    std::istringstream words(row.description);
    std::string word;
    bool first = true;
    while (words >> word) {
      // A line of 70 characters takes a word of 9, as 70 + 1 + 9 is 80, but a word of 10 goes to
      // the next line. `first` keeps a word too long for the column from leaving an empty line
      // before it.
      if (!first && line.size() + 1 + word.size() > kWidth) {
        text += line + "\n";
        line.assign(kColumn, ' ');
        // The new line is already padded up to the column, so its first word gets no space in
        // front.
        first = true;
      }
      if (!first) line += ' ';
      line += word;
      first = false;
    }
    // Writes the last line, which the loop leaves unfinished.
    text += line + "\n";
  }
  return text;
}

// "-j, --jobs N" or "    --format FORMAT".
std::string Spelling(const ToolOption& option) {
  // The four spaces are as wide as "-j, ", so the long names stand under each other with or
  // without a letter.
  std::string left = option.letter != 0 ? std::string("-") + option.letter + ", " : "    ";
  left += option.name;
  if (option.TakesValue()) left += " " + option.value;
  return left;
}

// An option's help in the user's language; "%1" in it is the list of the
// formats decrypt writes.
std::string OptionHelp(const ToolOption& option, Command command) {
  const std::string& text = option.HelpFor(command);
  // The list of formats is built just for a text that has a place for it.
  return text.find("%1") != std::string::npos ? ToolText(text.c_str(), DecryptFormatList())
                                              : ToolText(text.c_str());
}

// The rows of `command`'s options, after its operands' rows.
std::string OptionRows(Command command, std::vector<HelpRow> rows) {
  // `rows` is a copy that arrives with the operands, so those stand above the options, which
  // follow in the table's order.
  for (const ToolOption& option : ToolOptionTable()) {
    if (option.For(command)) rows.push_back({Spelling(option), OptionHelp(option, command)});
  }
  return Rows(rows);
}

// This constant and those below hold the text as written here; HelpText passes them through
// ToolText when it builds the help.
constexpr const char* kStdinList =
    KORRIN_TEXT("krn", "the file on standard input (its target is named stdin)");

constexpr const char* kPasswords = KORRIN_TEXT(
    "krn",
    "\nPasswords are never taken from the command line: they come from --password-file,\n"
    "--password-stdin or the environment variable KRN_PASSWORD, or else from the\n"
    "terminal, without echo.\n");
constexpr const char* kLinks =
    KORRIN_TEXT("krn",
                "\nA target that is a symbolic link is followed (and the file it points to named\n"
                "and replaced) only when the link is yours and not in a sticky folder that\n"
                "everyone may write, such as /tmp; any other link fails the file and is left as\n"
                "it is.\n");
// Shared by encrypt and decrypt, which run as batches; convert and info have their own texts
// because their outcomes differ.
constexpr const char* kBatchExits = KORRIN_TEXT(
    "krn",
    "\nExit status: 0 when every file was converted or skipped as asked; 1 when a file\n"
    "failed or was not converted (a target that exists with nobody to ask, a password\n"
    "that does not fit, a full disk, which stops the batch at the first file that\n"
    "does not fit); 2 for wrong usage; 130 when interrupted with Ctrl+C.\n");
constexpr const char* kConvertExits = KORRIN_TEXT(
    "krn",
    "\nExit status: 0 when OUT was written, or kept as asked; 1 when IN could not be\n"
    "read or OUT written, or OUT exists with nobody to ask; 2 for wrong usage (a type\n"
    "that cannot be read or written, no password); 130 when interrupted with Ctrl+C.\n");
constexpr const char* kInfoExits = KORRIN_TEXT(
    "krn",
    "\nExit status: 0 when every file's id (and, with a password, its header) was read;\n"
    "1 when a file could not be read, is no KRN file or its password does not fit;\n"
    "2 for wrong usage; 130 when interrupted with Ctrl+C.\n");

// "jpg, png, ... or tga": the extensions of `types`.
std::string ExtensionList(const std::vector<ImageTypeCode>& types) {
  std::string list;
  for (std::size_t i = 0; i < types.size(); ++i) {
    // The comma goes before each type but the first and the last.
    if (i > 0 && i + 1 < types.size()) list += ", ";
    if (i > 0 && i + 1 == types.size()) {
      // The list so far becomes %1 and the last type %2, so a translation can place its own word
      // for "or". For jpg, png and tga the list grows from "jpg" to "jpg, png" and ends as "jpg,
      // png or tga". A single type stands alone, and no types give an empty string.
      list = ToolText(KORRIN_TEXT("krn", "%1 or %2"), list, ExtensionFromImageType(types[i]));
      break;
    }
    list += ExtensionFromImageType(types[i]);
  }
  return list;
}

}  // namespace

std::vector<ImageTypeCode> DecryptOutputTypes() {
  std::vector<ImageTypeCode> types;
  for (const ImageTypeInfo& type : ImageTypes()) {
    // Protected types are left out even when writable, because decrypt's formats are those of
    // clear images. The order is that of ImageTypes().
    if (type.writable && !IsProtectedImageType(type.code)) types.push_back(type.code);
  }
  return types;
}

// Fills the "%1" of decrypt's --format help and of its line in the general help, so both name the
// same types.
std::string DecryptFormatList() { return ExtensionList(DecryptOutputTypes()); }

// Each command's help is its usage text, its options from the table and then the shared closing
// texts that apply to it. The general help lists the commands instead, followed by the options
// accepted before a command.
std::string HelpText(Command command) {
  const std::string passwords = ToolText(kPasswords);
  const std::string links = ToolText(kLinks);
  // The operand row for "-", put above the options of encrypt, decrypt and info.
  const HelpRow stdinList{"-", ToolText(kStdinList)};
  switch (command) {
    case Command::None:
      // The usage and the command rows are written out here, not taken from ToolCommands(), so a
      // new command needs a row here as well as a case below.
      return ToolText(KORRIN_TEXT("krn",
                                  "Usage: krn COMMAND [OPTION]... [FILE]...\n"
                                  "Protect images in KRN files and convert them back, without the "
                                  "viewer.\n\n"
                                  "Commands:\n")) +
             Rows(
                 {{"encrypt FILE... -o DIR",
                   ToolText(KORRIN_TEXT("krn",
                                        "convert images into KRN files under one password,\n"
                                        "or with --sealed seal any files as Korrin sealed files"))},
                  {"decrypt FILE... -o DIR",
                   ToolText(
                       KORRIN_TEXT("krn",
                                   "convert KRN files into %1,\nand restore Korrin sealed files"),
                       DecryptFormatList())},
                  {"convert IN OUT",
                   ToolText(
                       KORRIN_TEXT("krn", "convert one file into the type of OUT's extension"))},
                  {"info FILE.krn...",
                   ToolText(KORRIN_TEXT("krn",
                                        "show a KRN file's id, and with its password its size,\n"
                                        "bytes per pixel, date, program and author; a sealed\n"
                                        "file's clear header"))}}) +
             "\n" +
             OptionRows(Command::None,
                        {{"help COMMAND",
                          ToolText(KORRIN_TEXT(
                              "krn", "show the help of COMMAND (as krn COMMAND --help)"))}});
    // The usage paragraphs keep their own line breaks, as they do not go through Rows; only the
    // option rows are wrapped.
    case Command::Encrypt:
      return ToolText(KORRIN_TEXT(
                 "krn",
                 "Usage: krn encrypt [OPTION]... FILE... [-o DIR]\n"
                 "Convert images of any readable type into DIR/<name>.krn (without -o, beside "
                 "each\n"
                 "image), all under one password (typed twice at the terminal). The images stay\n"
                 "as they are. A file whose content shows another type than its extension is\n"
                 "read by its content, and the tool says so. A name that is taken, by a file this\n"
                 "run wrote or one another program made meanwhile, becomes <name>-2.krn and so\n"
                 "on, and the tool says so.\n"
                 "With --sealed every FILE, of any type, becomes DIR/<name>.krs, a Korrin sealed\n"
                 "file: its bytes unchanged, with its name, type and author, enciphered and\n"
                 "authenticated under a key derived from the password (Argon2id), so a changed\n"
                 "file is refused and guessing the password is slow. -r takes the pictures of the\n"
                 "folders and mirrors them as for KRN files.\n\n")) +
             OptionRows(command, {stdinList}) + passwords + links + ToolText(kBatchExits);
    case Command::Decrypt:
      return ToolText(KORRIN_TEXT(
                 "krn",
                 "Usage: krn decrypt [OPTION]... FILE.krn... -o DIR\n"
                 "Convert KRN files into DIR/<name>.<format>. When a file's password does not "
                 "fit,\n"
                 "its password is asked for at the terminal. New files are readable by you only\n"
                 "(mode 0600), since they hold in the clear what the KRN files protect.\n"
                 "Korrin sealed files (known by their content) are restored as DIR/<the name they\n"
                 "were sealed with>, byte for byte, or with --format converted into that type; a\n"
                 "damaged or altered sealed file is refused and nothing of it is written.\n\n")) +
             OptionRows(command, {stdinList}) + passwords + links + ToolText(kBatchExits);
    case Command::Convert:
      // No operand rows are passed, because the usage text itself explains "-" for IN and for OUT.
      return ToolText(KORRIN_TEXT(
                 "krn",
                 "Usage: krn convert [OPTION]... IN OUT\n"
                 "Convert one image into the type of OUT's extension (.krn, .krs, .jpg, .png,\n"
                 ".bmp, .pcx, .tif, .gif, .tga). A KRN or sealed file on either side needs a\n"
                 "password; a new one's password is typed twice at the terminal. OUT.krs seals\n"
                 "IN as it is, whatever its type (a KRN file as a lossless PNG of its pixels);\n"
                 "IN.krs is opened in memory and converted. A new clear file made from a KRN\n"
                 "file is readable by you only (mode 0600). IN may be - for an image on standard\n"
                 "input, OUT - for standard output, with --format naming the type.\n"
                 "A file whose content shows another type than its extension is read by its\n"
                 "content, and the tool says so.\n\n")) +
             OptionRows(command, {}) + passwords + links + ToolText(kConvertExits);
    case Command::Info:
      // The text about links is left out: it speaks of targets that are written, and info names
      // only files it reads.
      return ToolText(KORRIN_TEXT(
                 "krn",
                 "Usage: krn info [OPTION]... FILE.krn...\n"
                 "Show the clear file id of KRN files; with a password, or a password manager "
                 "that\n"
                 "knows the file, also its size, bytes per pixel, date, program and author. For a\n"
                 "Korrin sealed file, what its clear header says (no password needed): the key\n"
                 "derivation's cost and salt, the chunks and the sealed size.\n\n")) +
             OptionRows(command, {stdinList}) + passwords + ToolText(kInfoExits);
  }
  // Reached just for a value outside the cases above, which gets an empty text.
  return {};
}

}  // namespace cli
