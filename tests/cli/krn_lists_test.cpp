// Lists of names in and JSON lines out: every name given is converted, and
// every name comes back as valid JSON, one object per line.
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <set>

#include "cli/json_text.h"
#include "tests/cli/tool_fixture.h"

namespace tooltest {
namespace {

using KrnToolListTest = ToolTest;

// Gives the tool several file names in one run and checks what becomes of them. One test writes
// the same two names in five list shapes, hands each over as a file and on standard input, and
// compares the output folder with the expected listing. Another passes awkward names as arguments
// and reads each output line back with Qt's parser, so the escaping is judged by code other than
// the tool's own. The last calls the string escaper directly, without starting the tool.
void SmallBmp(const std::string& path) {
  CImageObject image;
  ASSERT_EQ(image.CreateBlank(16, 9), kErrNone);
  ASSERT_EQ(image.SaveFile(path, kImageTypeBmp, PasswordKey{}, KrnFileId{}), kErrNone);
}

TEST_F(KrnToolListTest, EveryNameOfAListIsConvertedWhateverEndsIt) {
  const std::string a = In("a.bmp");
  // The blank in this name must not split it: the listing below expects one "b c.krn".
  const std::string b = In("b c.bmp");
  SmallBmp(a);
  SmallBmp(b);
  const struct {
    const char* what;
    std::string list;
    bool null;
  } cases[] = {
      {"lines with a final newline", a + "\n" + b + "\n", false},
      {"lines without a final newline", a + "\n" + b, false},
      {"lines with empty ones between and after", "\n" + a + "\n\n" + b + "\n\n", false},
      {"NUL-separated with a final NUL", a + std::string(1, '\0') + b + std::string(1, '\0'), true},
      {"NUL-separated without a final NUL", a + std::string(1, '\0') + b, true},
  };
  for (const auto& c : cases) {
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (fromFile ? ", from a file" : ", on standard input"));
      // Each of the ten runs starts with an empty folder, or the files of the run before could
      // stand in for ones this run failed to write.
      fs::remove_all(Dir("out"));
      fs::create_directories(Dir("out"));
      WriteText(File("list"), c.list);
      std::vector<std::string> args = {"encrypt", "--files-from", fromFile ? File("list") : "-",
                                       "-o",      Dir("out"),     "--password-file",
                                       File("pw")};
      if (c.null) args.push_back("--null");
      // The list goes to standard input only when "-" was given, so a run that should read the
      // file finds no names there.
      const ToolRun run = Tool(args, fromFile ? "" : c.list);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(Listing(Dir("out")), (std::vector<std::string>{"a.krn", "b c.krn"})) << run.err;
    }
  }
}

TEST_F(KrnToolListTest, JsonLinesAreValidForNamesWithQuotesBackslashesAndControls) {
  const std::vector<std::string> names = {"quo\"te.bmp",
                                          "back\\slash.bmp",
                                          "new\nline.bmp",
                                          "tab\tand\rreturn.bmp",
                                          std::string("ctl\x01\x1f\x7f.bmp"),
                                          "caf\xc3\xa9.bmp"};
  std::vector<std::string> args = {"encrypt",         "-o",       Dir("out"),
                                   "--password-file", File("pw"), "--json"};
  std::set<std::string> sources;
  for (const std::string& name : names) {
    SmallBmp(In(name));
    // As an argument a name may hold a newline, which would cut it in two in a list of lines.
    args.push_back(In(name));
    sources.insert(In(name));
  }
  const ToolRun run = Tool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  std::set<std::string> seen;
  std::size_t lines = 0;
  std::string::size_type at = 0;
  while (at < run.out.size()) {
    const std::string::size_type end = run.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the last line has no newline";
    const std::string line = run.out.substr(at, end - at);
    at = end + 1;
    ++lines;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
    ASSERT_TRUE(document.isObject()) << line;
    // The parser undoes the escapes, so this is the real name again and can be compared with the
    // path given.
    seen.insert(document.object().value("source").toString().toStdString());
    EXPECT_EQ(document.object().value("status").toString(), "converted") << line;
  }
  // The set folds duplicates, so the line count is checked too: six lines naming five files would
  // fail here or below.
  EXPECT_EQ(lines, names.size()) << run.out;
  EXPECT_EQ(seen, sources);
}

TEST(KrnJsonText, EscapesWhatJsonCannotHoldAndKeepsUtf8) {
  const struct {
    // Texts with control bytes are built with a length where a NUL is inside: "a\0b" without its 3
    // would end after the "a".
    std::string text;
    std::string json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
      {"/", "\"/\""},
      {"caf\xc3\xa9 \xf0\x9f\x93\xb7", "\"caf\xc3\xa9 \xf0\x9f\x93\xb7\""},
      // Bytes that are not UTF-8 (a lone continuation, an overlong '/', a
      // surrogate, a cut sequence) become U+FFFD, one per byte.
      {"\x80", "\"\\ufffd\""},
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"x\xe2\x82", "\"x\\ufffd\\ufffd\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli::JsonString(c.text), c.json) << c.text;
    QJsonParseError error{};
    // QJsonDocument takes an object or an array at the top, not a bare string, hence the brackets.
    QJsonDocument::fromJson(QByteArray::fromStdString("[" + c.json + "]"), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << c.json;
  }
}

}  // namespace
}  // namespace tooltest
