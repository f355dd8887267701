/*
 * Turns the command line into a ToolOptions value or an error text, and builds the help text for
 * each command. ParseToolOptions finds the command, then splits each argument into option and
 * value, checks it with Accepts and TakesValue, and lets Apply store it; CheckCombination runs
 * last, when all options are known. The first error ends the parse. The help half puts its pages
 * together from shared rows and paragraphs. An option is spread over Accepts, TakesValue, Apply
 * and the help rows, and these must be changed together.
 */
#include "cli/tool_options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

namespace cli {
namespace {

// Tells whether an option belongs to a command; a name not in the table belongs to none. The
// parser asks this before Apply, which reports nothing for a name it does not know, so an option
// listed here but not handled there would be accepted without effect. --help is not listed,
// because the parser lets it through for every command.
bool Accepts(Command command, const std::string& option) {
  static const std::map<std::string, std::vector<Command>> kWhere = {
      {"--output", {Command::Encrypt, Command::Decrypt}},
      {"--overwrite", {Command::Encrypt, Command::Decrypt, Command::Convert}},
      {"--format", {Command::Decrypt}},
      {"--quality", {Command::Decrypt, Command::Convert}},
      {"--level", {Command::Decrypt, Command::Convert}},
      {"--force", {Command::Convert}},
      {"--login", {Command::Encrypt, Command::Decrypt, Command::Info}},
      {"--add-to-manager", {Command::Encrypt}},
      {"--use-manager", {Command::Decrypt, Command::Info}},
      {"--create-store", {Command::Encrypt, Command::Decrypt, Command::Info}},
      {"--password-file", {Command::Encrypt, Command::Decrypt, Command::Convert, Command::Info}},
      {"--password-stdin", {Command::Encrypt, Command::Decrypt, Command::Convert, Command::Info}},
      {"--login-password-file", {Command::Encrypt, Command::Decrypt, Command::Info}},
      {"--login-password-stdin", {Command::Encrypt, Command::Decrypt, Command::Info}},
      {"--ask-password", {Command::Info}},
      {"--files-from", {Command::Encrypt, Command::Decrypt, Command::Info}},
      {"--null", {Command::Encrypt, Command::Decrypt, Command::Info}},
      {"--jobs", {Command::Encrypt, Command::Decrypt}},
      {"--max-pixels", {Command::Encrypt, Command::Decrypt, Command::Convert}},
      {"--quiet", {Command::Encrypt, Command::Decrypt, Command::Convert, Command::Info}},
      {"--json", {Command::Encrypt, Command::Decrypt, Command::Info}},
      {"--verbose", {Command::Encrypt, Command::Decrypt, Command::Convert}},
  };
  auto found = kWhere.find(option);
  if (found == kWhere.end()) return false;
  for (Command c : found->second) {
    if (c == command) return true;
  }
  return false;
}

// Each letter stands for a long name, and from there on the parser works with the long name only.
// A letter therefore needs no entry in Accepts, TakesValue or Apply.
const std::map<char, std::string>& ShortOptions() {
  static const std::map<char, std::string> kShort = {
      {'o', "--output"}, {'j', "--jobs"},    {'q', "--quiet"}, {'f', "--force"},
      {'0', "--null"},   {'v', "--verbose"}, {'h', "--help"}};
  return kShort;
}

// Decides whether the parser takes the next argument as a value. An option missing here would
// leave its value to be read as a file name, and "--name=value" would be refused.
bool TakesValue(const std::string& option) {
  return option == "--output" || option == "--overwrite" || option == "--format" ||
         option == "--login" || option == "--password-file" || option == "--login-password-file" ||
         option == "--files-from" || option == "--jobs" || option == "--max-pixels" ||
         option == "--quality" || option == "--level";
}

std::optional<Command> CommandNamed(const std::string& name) {
  if (name == "encrypt") return Command::Encrypt;
  if (name == "decrypt") return Command::Decrypt;
  if (name == "convert") return Command::Convert;
  if (name == "info") return Command::Info;
  return std::nullopt;
}

// A whole number from `low` to `high`, or nothing.
std::optional<int> NumberIn(const std::string& value, int low, int high) {
  int number = 0;
  const char* end = value.data() + value.size();
  const auto [at, error] = std::from_chars(value.data(), end, number);
  // from_chars stops at the first character that does not fit, so `at != end` refuses "75%", where
  // it stops after 75. An empty value and one too big for an int come back as errors. Leading
  // spaces and a plus sign are not accepted either.
  if (error != std::errc() || at != end || number < low || number > high) return std::nullopt;
  return number;
}

// Applies one option; an error text when its value is not usable.
std::string Apply(ToolOptions& o, const std::string& option, const std::string& value) {
  // Options are applied in the order given, so for a repeated option with a value the last one
  // wins.
  if (option == "--help") {
    o.help = true;
  } else if (option == "--output") {
    o.output = value;
  } else if (option == "--overwrite") {
    if (value == "ask") {
      o.overwrite = OverwritePolicy::Ask;
    } else if (value == "all") {
      o.overwrite = OverwritePolicy::All;
    } else if (value == "skip") {
      o.overwrite = OverwritePolicy::Skip;
    } else {
      return "--overwrite takes ask, all or skip, not '" + value + "'";
    }
  } else if (option == "--format") {
    o.format = value;
  } else if (option == "--force") {
    // Writes the same field as --overwrite, so the later of the two decides: "--force --overwrite
    // ask" asks.
    o.overwrite = OverwritePolicy::All;
  } else if (option == "--quality") {
    const std::optional<int> quality = NumberIn(value, 1, 100);
    if (!quality) return "--quality takes a number from 1 to 100, not '" + value + "'";
    o.jpegQuality = *quality;
  } else if (option == "--level") {
    const std::optional<int> level = NumberIn(value, 0, 9);
    if (!level) return "--level takes a number from 0 to 9, not '" + value + "'";
    o.pngLevel = *level;
  } else if (option == "--login") {
    // Refused here because an empty login means "no login" to CheckCombination.
    if (value.empty()) return "--login needs a user name";
    o.login = value;
  } else if (option == "--add-to-manager") {
    o.addToManager = true;
  } else if (option == "--use-manager") {
    o.useManager = true;
  } else if (option == "--create-store") {
    o.createStore = true;
  } else if (option == "--password-file") {
    o.password.file = value;
  } else if (option == "--password-stdin") {
    o.password.fromStdin = true;
  } else if (option == "--login-password-file") {
    o.loginPassword.file = value;
  } else if (option == "--login-password-stdin") {
    o.loginPassword.fromStdin = true;
  } else if (option == "--ask-password") {
    o.askPassword = true;
  } else if (option == "--files-from") {
    o.filesFrom = value;
  } else if (option == "--null") {
    o.nullSeparated = true;
  } else if (option == "--jobs") {
    int jobs = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, jobs);
    // "4" passes; "4x" stops before the end, "0" and "2000" are out of range, and each gives the
    // error text.
    if (error != std::errc() || at != end || jobs < 1 || jobs > 1024) {
      return "--jobs takes a number of files from 1 to 1024, not '" + value + "'";
    }
    o.jobs = jobs;
  } else if (option == "--max-pixels") {
    // The type is unsigned, so from_chars takes no minus sign and "-5" fails as not a number
    // instead of wrapping to a huge limit. A number beyond 64 bits fails as out of range.
    std::uint64_t pixels = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, pixels);
    if (error != std::errc() || at != end || pixels < 1) {
      return "--max-pixels takes a number of pixels of 1 or more, not '" + value + "'";
    }
    o.maxPixels = pixels;
  } else if (option == "--quiet") {
    o.quiet = true;
  } else if (option == "--json") {
    o.json = true;
  } else if (option == "--verbose") {
    o.verbose = true;
  }
  return {};
}

// Checks what no single option can show, so it must run after the last one is applied. The text
// returned is the first rule broken, and an empty text means the options fit together.
std::string CheckCombination(const ToolOptions& o) {
  // "-" among the files and "--files-from -" both read standard input as the list, and together
  // they count as one user. For convert, "-" is the input image and is counted in the same way.
  const bool readsStdinList = o.filesFrom == "-" || std::find(o.files.begin(), o.files.end(),
                                                              std::string("-")) != o.files.end();
  // Standard input can be read through only once. "--files-from - --password-stdin" makes two
  // users and is refused; so is convert with "-" as its input and --password-stdin.
  const int stdinUsers = (readsStdinList ? 1 : 0) + (o.password.fromStdin ? 1 : 0) +
                         (o.loginPassword.fromStdin ? 1 : 0);
  if (stdinUsers > 1) return "standard input can give only one of the file list and the passwords";
  if (!o.password.file.empty() && o.password.fromStdin) {
    return "--password-file and --password-stdin exclude each other";
  }
  if (!o.loginPassword.file.empty() && o.loginPassword.fromStdin) {
    return "--login-password-file and --login-password-stdin exclude each other";
  }
  // --login alone is enough to name a password manager; these options only refine how it is used
  // and mean nothing without a user.
  if ((o.addToManager || o.useManager || o.createStore || !o.loginPassword.file.empty() ||
       o.loginPassword.fromStdin) &&
      o.login.empty()) {
    return "the password manager options need --login USER";
  }
  switch (o.command) {
    case Command::Encrypt:
    case Command::Decrypt:
      // "--output=" stores an empty text and so counts as not given.
      if (o.output.empty()) return "an output folder is needed (-o DIR)";
      if (o.files.empty() && o.filesFrom.empty()) return "no files given";
      break;
    case Command::Convert:
      // For convert the two names are told apart by position, the input first, so any other number
      // of them cannot be read.
      if (o.files.size() != 2) return "convert takes an input file and an output file";
      break;
    case Command::Info:
      if (o.files.empty() && o.filesFrom.empty()) return "no files given";
      break;
    // Not reached from ParseToolOptions, which sets a command before it calls this check.
    case Command::None: break;
  }
  return {};
}

}  // namespace

// A result with an empty `error` is usable; with an error set, the options hold only what was read
// up to that point. When help or version is set the combination check is left out, so the caller
// must look at those two before using the other fields.
ParseResult ParseToolOptions(const std::vector<std::string>& arguments) {
  ParseResult result;
  ToolOptions& o = result.options;
  std::size_t i = 0;
  // Options before the command: --help and --version only.
  for (; i < arguments.size(); ++i) {
    // An empty argument falls through to the last branch and is taken as the command, which then
    // fails as unknown.
    const std::string& a = arguments[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (!a.empty() && a[0] == '-') {
      result.error = "unknown option '" + a + "'";
      return result;
    } else {
      break;
    }
  }
  // Leaves before the command is read: "krn --help encrypt" gives help with no command stored. An
  // unknown option after --help is still an error, since the loop runs on to the first argument
  // that is no option.
  if (o.help || o.version) return result;
  if (i == arguments.size()) {
    result.error = "no command given";
    return result;
  }
  if (arguments[i] == "help") {
    // krn help [COMMAND]: the same text as krn [COMMAND] --help.
    o.help = true;
    if (i + 1 < arguments.size()) {
      const std::optional<Command> named = CommandNamed(arguments[i + 1]);
      if (!named) {
        // Taken back so that the result carries the error alone and not a request for help as
        // well.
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
  o.command = *command;
  ++i;

  bool optionsEnded = false;
  for (; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Files and options may be mixed in any order. A lone "-" is a file name here, and so is an
    // empty argument, which must be tested before a[0] is looked at. After "--" even a name such
    // as "-x.png" is a file.
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      o.files.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::string option;
    // Stays unset when the argument holds no value, which is not the same as an empty one:
    // "--jobs=" sets an empty value that Apply refuses, while "--jobs" takes the next argument.
    std::optional<std::string> value;
    if (a.rfind("--", 0) == 0) {
      // Only the first "=" splits, so "--output=a=b" gives the value "a=b". Without one, substr
      // gets npos and keeps the whole argument.
      const std::string::size_type equals = a.find('=');
      option = a.substr(0, equals);
      if (equals != std::string::npos) value = a.substr(equals + 1);
    } else {
      // a[1] exists: the argument starts with "-" and is not "-" alone, so it has at least two
      // characters.
      auto found = ShortOptions().find(a[1]);
      if (found == ShortOptions().end()) {
        result.error = "unknown option '" + a + "'";
        return result;
      }
      option = found->second;
      // "-j4" gives --jobs the value "4". Short flags cannot be joined: in "-qv" the "v" would be
      // a value for --quiet, which takes none, so the argument is refused.
      if (a.size() > 2) {
        if (!TakesValue(option)) {
          result.error = "unknown option '" + a + "'";
          return result;
        }
        value = a.substr(2);
      }
    }
    // Tested before a value is fetched, so an option of another command is named as such and not
    // reported for a missing value.
    if (option != "--help" && !Accepts(o.command, option)) {
      result.error = "unknown option '" + option + "' for this command";
      return result;
    }
    if (TakesValue(option)) {
      if (!value) {
        if (i + 1 >= arguments.size()) {
          result.error = option + " needs a value";
          return result;
        }
        // The next argument is taken whatever it looks like, which is what lets "-o -" name
        // standard output. The increment also keeps the loop from reading the value again as a
        // file or an option.
        value = arguments[++i];
      }
    } else if (value) {
      result.error = option + " takes no value";
      return result;
    }
    result.error = Apply(o, option, value.value_or(""));
    if (!result.error.empty()) return result;
  }
  // Asking for help needs no files or folder, so "krn encrypt --help" must return before the
  // combination check would complain of them.
  if (o.help) return result;
  result.error = CheckCombination(o);
  return result;
}

namespace {

// One line of an option table. The option text brings its own four spaces when it has no short
// form, so that the long names line up under each other.
struct HelpRow {
  std::string option;
  std::string description;
};

// The rows with their descriptions in one column; "\n" in a description
// continues it on the next line.
std::string Rows(std::initializer_list<HelpRow> rows) {
  constexpr std::size_t kColumn = 26;
  std::string text;
  for (const HelpRow& row : rows) {
    std::string line = "  ";
    line += row.option;
    // A description needs at least one space before it, so an option text of up to 23 characters
    // stays on its line. "-o, --output DIR" makes 18 with the indent and gets 8 spaces; "
    // --password-file FILE" makes 26, and its description moves to the next line.
    if (line.size() + 1 > kColumn) {
      line += "\n";
      line.append(kColumn, ' ');
    } else {
      line.append(kColumn - line.size(), ' ');
    }
    for (const char c : row.description) {
      line.push_back(c);
      // Indents the continued line to the same column, so a description must not end in "\n", or a
      // line of spaces would follow.
      if (c == '\n') line.append(kColumn, ' ');
    }
    text += line + "\n";
  }
  return text;
}

// Rows used by more than one command, kept once so that the pages agree. They hold std::string and
// are built at program start, so HelpText must not be called while another source file's globals
// are still being initialized.
const HelpRow kPasswordFile{"    --password-file FILE", "the password is the first line of FILE"};
const HelpRow kPasswordStdin{"    --password-stdin",
                             "the password is the first line of standard input"};
// The options for the login password have no rows of their own: this text is where the pages name
// them.
const HelpRow kLogin{"    --login USER",
                     "use USER's password manager; its password is read from\n"
                     "--login-password-file FILE, --login-password-stdin,\n"
                     "KRN_LOGIN_PASSWORD or the terminal"};
const HelpRow kCreateStore{"    --create-store", "create USER's password manager when it has none"};
const HelpRow kStdinList{"-", "read the list of files from standard input, one a line"};
const HelpRow kFilesFrom{"    --files-from FILE",
                         "read the list of files from FILE (- for standard input)"};
const HelpRow kNull{"-0, --null", "the list is separated by NUL characters (find -print0)"};
const HelpRow kJobs{"-j, --jobs N", "convert N files at once (default: one per processor)"};
// The number is 256 * 1024 * 1024, so a megapixel here is 1024 * 1024 pixels.
const HelpRow kMaxPixels{"    --max-pixels N",
                         "refuse images of more than N pixels, before reading them\n"
                         "(default: the setting, else 268435456: 256 megapixels)"};
const HelpRow kQuiet{"-q, --quiet", "no progress bar and no summary"};
const HelpRow kJson{"    --json", "one JSON object per file on standard output"};
const HelpRow kVerbose{"-v, --verbose", "name each file converted on standard output"};
const HelpRow kHelp{"-h, --help", "show this help"};
const HelpRow kOverwrite{"    --overwrite WHEN",
                         "ask (default), all or skip for targets that exist"};

constexpr const char* kPasswords =
    "\nPasswords are never taken from the command line: they come from --password-file,\n"
    "--password-stdin or the environment variable KRN_PASSWORD, or else from the\n"
    "terminal, without echo.\n";
constexpr const char* kLinks =
    "\nA target that is a symbolic link is followed (and the file it points to named and\n"
    "replaced) only when the link is yours and not in a sticky folder that everyone may\n"
    "write, such as /tmp; any other link fails the file and is left as it is.\n";
// Shared by encrypt and decrypt. Its case of a target that exists with nobody to ask matches
// TerminalBatchUi, which counts such a skip as failed.
constexpr const char* kBatchExits =
    "\nExit status: 0 when every file was converted or skipped as asked; 1 when a file\n"
    "failed or was not converted (a target that exists with nobody to ask, a password\n"
    "that does not fit, a full disk, which stops the batch at the first file that does\n"
    "not fit); 2 for wrong usage; 130 when interrupted with Ctrl+C.\n";
constexpr const char* kConvertExits =
    "\nExit status: 0 when OUT was written, or kept as asked; 1 when IN could not be\n"
    "read or OUT written, or OUT exists with nobody to ask; 2 for wrong usage (a type\n"
    "that cannot be read or written, no password); 130 when interrupted with Ctrl+C.\n";
constexpr const char* kInfoExits =
    "\nExit status: 0 when every file's id (and, with a password, its header) was read;\n"
    "1 when a file could not be read, is no KRN file or its password does not fit;\n"
    "2 for wrong usage; 130 when interrupted with Ctrl+C.\n";
// The ranges here and in the next row repeat the limits that Apply passes to NumberIn, and they
// must change with them.
const HelpRow kQuality{"    --quality N", "JPEG quality of the written files, 1 to 100 (75)"};
const HelpRow kLevel{"    --level N", "PNG compression level of the written files, 0 to 9 (6)"};

// "jpg, png, ... or tga": the extensions of `types`.
std::string ExtensionList(const std::vector<ImageTypeCode>& types) {
  std::string list;
  for (std::size_t i = 0; i < types.size(); ++i) {
    // The last item is joined with " or " and the others with a comma: three types give "jpg, png
    // or tga", two give "jpg or png", and one stands alone.
    if (i > 0) list += i + 1 == types.size() ? " or " : ", ";
    list += ExtensionFromImageType(types[i]);
  }
  return list;
}

}  // namespace

// Taken from the table of image types and in its order, so a new writable type shows up in the
// decrypt help without a change here. KRN is left out, because decrypting into it would convert
// nothing.
std::vector<ImageTypeCode> DecryptOutputTypes() {
  std::vector<ImageTypeCode> types;
  for (const ImageTypeInfo& type : ImageTypes()) {
    if (type.writable && type.code != kImageTypeKrn) types.push_back(type.code);
  }
  return types;
}

std::string DecryptFormatList() { return ExtensionList(DecryptOutputTypes()); }

// Builds the page anew at each call. Which rows a page shows is set by hand and not taken from
// Accepts, so an option added to a command there needs a row here as well.
std::string HelpText(Command command) {
  switch (command) {
    // The page for no command, as for "krn --help" or "krn help" alone. Two calls of Rows make two
    // blocks with a blank line between them, both aligned to the same column.
    case Command::None:
      return "Usage: krn COMMAND [OPTION]... [FILE]...\n"
             "Protect images in KRN files and convert them back, without the viewer.\n\n"
             "Commands:\n" +
             Rows({{"encrypt FILE... -o DIR", "convert images into KRN files under one password"},
                   {"decrypt FILE... -o DIR", "convert KRN files into " + DecryptFormatList()},
                   {"convert IN OUT", "convert one file into the type of OUT's extension"},
                   {"info FILE.krn...",
                    "show a KRN file's id, and with its password its size,\n"
                    "bytes per pixel, date, program and author"}}) +
             "\n" +
             Rows({{"help COMMAND", "show the help of COMMAND (as krn COMMAND --help)"},
                   {"-h, --help", "show this help"},
                   {"    --version", "show the version"}});
    // The login row stands for --login-password-file and --login-password-stdin too, so the rows
    // together cover what Accepts allows for encrypt.
    case Command::Encrypt:
      return "Usage: krn encrypt [OPTION]... FILE... -o DIR\n"
             "Convert images of any readable type into DIR/<name>.krn, all under one password\n"
             "(typed twice at the terminal). A file whose content shows another type than its\n"
             "extension is read by its content, and the tool says so.\n\n" +
             Rows({{"-o, --output DIR", "the folder of the KRN files"},
                   kOverwrite,
                   kLogin,
                   {"    --add-to-manager",
                    "remember each new file's password in the manager\n"
                    "(implied by --login)"},
                   kCreateStore,
                   kPasswordFile,
                   kPasswordStdin,
                   kStdinList,
                   kFilesFrom,
                   kNull,
                   kJobs,
                   kMaxPixels,
                   kQuiet,
                   kJson,
                   kVerbose,
                   kHelp}) +
             kPasswords + kLinks + kBatchExits;
    // The "-o -" row explains a special value of --output and is no separate option. The format
    // list comes from DecryptFormatList, while the default beside it is plain text that must
    // follow the real default.
    case Command::Decrypt:
      return "Usage: krn decrypt [OPTION]... FILE.krn... -o DIR\n"
             "Convert KRN files into DIR/<name>.<format>. When a file's password does not fit,\n"
             "its password is asked for at the terminal. New files are readable by you only\n"
             "(mode 0600), since they hold in the clear what the KRN files protect.\n\n" +
             Rows({{"-o, --output DIR", "the folder of the converted files"},
                   {"-o -",
                    "write the one converted image to standard output\n"
                    "(not to a terminal)"},
                   {"    --format FORMAT", DecryptFormatList() + " (default: jpg)"},
                   kQuality,
                   kLevel,
                   kOverwrite,
                   kLogin,
                   {"    --use-manager",
                    "take each file's password from the manager (implied\n"
                    "by --login); the password read as below is the second\n"
                    "chance for files it does not know, and may be empty"},
                   kCreateStore,
                   kPasswordFile,
                   kPasswordStdin,
                   kStdinList,
                   kFilesFrom,
                   kNull,
                   kJobs,
                   kMaxPixels,
                   kQuiet,
                   kJson,
                   kVerbose,
                   kHelp}) +
             kPasswords + kLinks + kBatchExits;
    // The overwrite and quiet rows are worded for this page alone, since convert has a single
    // target. The extensions in the opening text are written by hand and do not follow the table
    // of image types.
    case Command::Convert:
      return "Usage: krn convert [OPTION]... IN OUT\n"
             "Convert one image into the type of OUT's extension (.krn, .jpg, .png, .bmp, .pcx,\n"
             ".tif, .gif, .tga). A KRN file on either side needs a password; a new KRN file's\n"
             "password is typed twice at the terminal. A new clear file made from a KRN file\n"
             "is readable by you only (mode 0600). IN may be - for an image on standard input.\n"
             "A file whose content shows another type than its extension is read by its\n"
             "content, and the tool says so.\n\n" +
             Rows({{"    --overwrite WHEN", "ask (default), all or skip when OUT exists"},
                   {"-f, --force", "replace OUT when it exists (--overwrite all)"},
                   kQuality,
                   kLevel,
                   kMaxPixels,
                   kPasswordFile,
                   kPasswordStdin,
                   {"-q, --quiet", "no messages but errors"},
                   {"-v, --verbose", "say what was converted"},
                   kHelp}) +
             kPasswords + kLinks + kConvertExits;
    // Info writes no images, so the page leaves out the overwrite row, the paragraph on links and
    // the limits on image size, none of which Accepts allows or the command needs.
    case Command::Info:
      return "Usage: krn info [OPTION]... FILE.krn...\n"
             "Show the clear file id of KRN files; with a password, or a password manager that\n"
             "knows the file, also its size, bytes per pixel, date, program and author.\n\n" +
             Rows({{"    --ask-password", "read the password at the terminal"},
                   kLogin,
                   {"    --use-manager",
                    "look each file's password up in the manager\n"
                    "(implied by --login)"},
                   kCreateStore,
                   kPasswordFile,
                   kPasswordStdin,
                   kStdinList,
                   kFilesFrom,
                   kNull,
                   {"-q, --quiet", "no messages but errors"},
                   kJson,
                   kHelp}) +
             kPasswords + kInfoExits;
  }
  // Reached only for a value outside the enum, since each command returns its own page above.
  return {};
}

}  // namespace cli
