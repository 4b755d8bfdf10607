// Titles, working directory, pointer shape, hyperlinks and the clipboard:
// OSC 0, 1, 2, 7, 22, 8, 52, 1337 and 5522.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal::osc {
namespace {

using T = TerminatedString;

// One OSC string and what it must give. An `expected` of nullopt means the parser yields no
// command, and a row that leaves `log` out asserts that nothing is logged.
struct Case {
  std::string_view body;
  std::optional<Command> expected;
  std::vector<std::string> log = {};
};

// One parser serves the whole table, so each row also checks that the reset in parseString leaves
// nothing behind from the row before.
void expectCommands(std::span<const Case> cases) {
  nimbrel::testing::LogCapture log;
  Parser parser(&heapAllocator());
  for (const Case& c : cases) {
    log.clear();
    // The copied command still views the parser's buffer, so it has to be compared before the next
    // row resets the parser.
    EXPECT_EQ(parsedCommand(parser, c.body), c.expected) << c.body;
    EXPECT_EQ(log.lines(), c.log) << c.body;
  }
}

TEST(StringCommandsTest, WholeTextCommands) {
  // The separator decides between an empty text and no command: "2;" sets an empty title, while a
  // bare "2" yields nothing.
  const Case cases[] = {
      {"0;title", ChangeWindowTitle{T("title")}},
      {"2;", ChangeWindowTitle{T("")}},
      {"1;icon", ChangeWindowIcon{T("icon")}},
      {"7;file://host/home/u", ReportPwd{T("file://host/home/u")}},
      {"22;pointer", MouseShape{T("pointer")}},
      {"2", std::nullopt},  // no ";"
  };
  expectCommands(cases);
}

TEST(StringCommandsTest, Hyperlinks) {
  const Case cases[] = {
      {"8;;https://a", HyperlinkStart{std::nullopt, T("https://a")}},
      {"8;id=abc;https://a", HyperlinkStart{T("abc"), T("https://a")}},
      {"8;id=a:id=b;https://a", HyperlinkStart{T("b"), T("https://a")}},  // a later id replaces
      {"8;;", HyperlinkEnd{}},
      {"8;id=abc;", std::nullopt},  // an id without a URI
      {"8;foo=1:id=x;https://a",
       HyperlinkStart{T("x"), T("https://a")},
       {"warning(osc_hyperlink): unknown hyperlink option: 'foo'"}},
      {"8;foo:id=x;https://a", HyperlinkStart{std::nullopt, T("https://a")}},  // stops at "foo"
      {"8;id=;https://a", HyperlinkStart{std::nullopt, T("https://a")}},
      {"8;https://a", std::nullopt},  // no ";" after the parameters
      {"8;;https://a?q=1;x", HyperlinkStart{std::nullopt, T("https://a?q=1;x")}},
  };
  expectCommands(cases);
}

// Strings are cut in place, so each one ends in a 0 byte of its own.
TEST(StringCommandsTest, HyperlinkStringsAreTerminated) {
  Parser parser;
  const Command* command = parseString(parser, "8;id=abc:x=1;https://a");
  ASSERT_NE(command, nullptr);
  const auto& link = std::get<HyperlinkStart>(*command);
  // STREQ reads up to the 0 byte, where == would compare by stored length. Without a terminator in
  // place of the ":" the id would read on into "x=1".
  EXPECT_STREQ(link.id->c_str(), "abc");
  EXPECT_STREQ(link.uri.c_str(), "https://a");
}

TEST(StringCommandsTest, Clipboard) {
  // An empty selection stands for 'c'. The data comes back as the base64 text it arrived in, and
  // "?" is passed on the same way.
  const Case cases[] = {
      {"52;c;aGk=", ClipboardContents{'c', T("aGk=")}},
      {"52;;aGk=", ClipboardContents{'c', T("aGk=")}},
      {"52;p;?", ClipboardContents{'p', T("?")}},
      {"52;s;", ClipboardContents{'s', T("")}},
      {"52;cp;aGk=", std::nullopt},  // a selection of two bytes
      {"52;c", std::nullopt},
      {"52;", std::nullopt},
  };
  expectCommands(cases);
}

TEST(StringCommandsTest, ITerm2) {
  // Keys match in either case and end up in the same commands as OSC 7 and OSC 52. Copy needs a
  // ":" before its data.
  const Case cases[] = {
      {"1337;CurrentDir=/tmp", ReportPwd{T("/tmp")}},
      {"1337;currentdir=/tmp", ReportPwd{T("/tmp")}},
      {"1337;CurrentDir=", std::nullopt},
      {"1337;Copy=:aGk=", ClipboardContents{'c', T("aGk=")}},
      {"1337;COPY=:aGk=", ClipboardContents{'c', T("aGk=")}},
      {"1337;Copy=:?", std::nullopt},  // queries are not served
      {"1337;Copy=:", std::nullopt},
      {"1337;Copy=aGk=", std::nullopt},
      {"1337;CopyToClipboard=:aGk=", std::nullopt},
      {"1337;SetMark", std::nullopt},
  };
  expectCommands(cases);
  // Unserved keys yield nothing without failing the string.
  Parser parser;
  EXPECT_EQ(parseString(parser, "1337;SetMark"), nullptr);
  // A null command alone would look the same for a number that was not recognised; the state tells
  // the two apart.
  EXPECT_EQ(parser.state(), State::n1337);
}

TEST(StringCommandsTest, KittyClipboard) {
  // The payload is nullopt without a second ";" and an empty string when the ";" is there with
  // nothing after it. The terminator is bel because parsedCommand ends strings with it by default.
  const Case cases[] = {
      {"5522;type=read", KittyClipboardProtocol{"type=read", std::nullopt, Terminator::bel}},
      {"5522;type=write;", KittyClipboardProtocol{"type=write", "", Terminator::bel}},
      {"5522;type=write;aGk=;x", KittyClipboardProtocol{"type=write", "aGk=;x", Terminator::bel}},
      {"5522;", KittyClipboardProtocol{"", std::nullopt, Terminator::bel}},
  };
  expectCommands(cases);
}

}  // namespace
}  // namespace nimbrel::terminal::osc
