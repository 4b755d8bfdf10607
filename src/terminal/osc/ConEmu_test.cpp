// OSC 9 (notifications and ConEmu's extensions) and OSC 777 (rxvt's notify).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal::osc {
namespace {

using T = TerminatedString;
using Progress = ConemuProgressReport::State;

// One OSC 9 text and the command it must give.
struct Case {
  std::string_view text;  // what follows "9;"
  Command expected;
};

TEST(ConEmuTest, Commands) {
  // Many rows sit on a border between a sub-command and a notification: "3;" resets the tab title,
  // but "3" is shown as text, and "4;9" has no such state and is shown whole. Others pin the
  // number rules: "1;1_000" is 1000 because underscores may separate digits, and "4;1;" reports no
  // progress where "4;1" reports 0.
  const Case cases[] = {
      {"hello", ShowDesktopNotification{T(), T("hello")}},
      {"", ShowDesktopNotification{T(), T("")}},
      {"1;500", ConemuSleep{500}},
      {"1;1_000", ConemuSleep{1000}},
      {"1;20000", ConemuSleep{10000}},
      {"1;abc", ConemuSleep{100}},
      {"1;", ConemuSleep{100}},
      {"1;70000", ConemuSleep{100}},  // too large for 16 bits
      {"1", ShowDesktopNotification{T(), T("1")}},
      {"2;hi", ConemuShowMessageBox{T("hi")}},
      {"2x", ShowDesktopNotification{T(), T("2x")}},
      {"3;", ConemuChangeTabTitle{std::nullopt}},
      {"3;build", ConemuChangeTabTitle{T("build")}},
      {"3", ShowDesktopNotification{T(), T("3")}},
      {"4;1", ConemuProgressReport{Progress::set, 0}},
      {"4;1;42", ConemuProgressReport{Progress::set, 42}},
      {"4;1;250", ConemuProgressReport{Progress::set, 100}},
      {"4;1;x", ConemuProgressReport{Progress::set, std::nullopt}},
      {"4;1;", ConemuProgressReport{Progress::set, std::nullopt}},
      {"4;1;99999999999999999999", ConemuProgressReport{Progress::set, std::nullopt}},
      {"4;2", ConemuProgressReport{Progress::error, std::nullopt}},
      {"4;4;7", ConemuProgressReport{Progress::pause, 7}},
      {"4;0;50", ConemuProgressReport{Progress::remove, std::nullopt}},
      {"4;3;50", ConemuProgressReport{Progress::indeterminate, std::nullopt}},
      {"4;9", ShowDesktopNotification{T(), T("4;9")}},
      {"4;", ShowDesktopNotification{T(), T("4;")}},
      {"5", ConemuWaitInput{}},
      {"5xyz", ConemuWaitInput{}},
      {"6;macro", ConemuGuimacro{T("macro")}},
      {"7;cmd", ConemuRunProcess{T("cmd")}},
      {"8;HOME", ConemuOutputEnvironmentVariable{T("HOME")}},
      {"9;/home/u", ReportPwd{T("/home/u")}},
      {"10", ConemuXtermEmulation{true, true}},
      {"10;0", ConemuXtermEmulation{false, false}},
      {"10;1", ConemuXtermEmulation{true, true}},
      {"10;2", ConemuXtermEmulation{std::nullopt, false}},
      {"10;3", ConemuXtermEmulation{std::nullopt, true}},
      {"10;7", ShowDesktopNotification{T(), T("10;7")}},
      {"10;", ShowDesktopNotification{T(), T("10;")}},
      {"11;note", ConemuComment{T("note")}},
      {"12", SemanticPrompt{SemanticPrompt::Action::fresh_line_new_prompt, ""}},
      {"12abc", SemanticPrompt{SemanticPrompt::Action::fresh_line_new_prompt, ""}},
      {"13;x", ShowDesktopNotification{T(), T("13;x")}},
  };
  // Created without an allocator, as no command here carries a list. It is used for all rows, so a
  // row also shows that the text before it left nothing behind.
  Parser parser;
  for (const Case& c : cases) {
    EXPECT_EQ(parsedCommand(parser, "9;" + std::string(c.text)), c.expected) << c.text;
  }
}

// The 0 byte after the text is needed only by commands that carry a string.
TEST(ConEmuTest, AFullBufferFailsOnlyTheStringCommands) {
  Parser parser;
  // The captured text is "1;" and 2046 zeros, 2048 characters in all. It fills the buffer, yet the
  // sleep is still parsed, and the zeros add up to 0.
  EXPECT_EQ(parsedCommand(parser, "9;1;" + std::string(2046, '0')), Command(ConemuSleep{0}));
  // Also 2048 characters after the first "9;", but the path needs a 0 byte that no longer fits.
  EXPECT_EQ(parseString(parser, "9;9;" + std::string(2046, 'x')), nullptr);
  // A notification fails at the same length, although it has no prefix to cut off.
  EXPECT_EQ(parseString(parser, "9;" + std::string(2048, 'x')), nullptr);
  // One character less leaves room for the 0 byte.
  EXPECT_NE(parseString(parser, "9;" + std::string(2047, 'x')), nullptr);
}

TEST(RxvtExtensionTest, Notify) {
  struct RxvtCase {
    std::string_view text;  // what follows "777;"
    // Absent when the text must yield no command.
    std::optional<Command> expected;
    // The exact log lines. An empty list means that the row must be silent, even when it gives no
    // command, as with a bare "notify".
    std::vector<std::string> log;
  };
  // The title ends at the first ";" after "notify;", and the body keeps later ones: "done;really"
  // stays whole. An empty title is accepted, but a missing second ";" is not.
  const RxvtCase cases[] = {
      {"notify;Build;done", ShowDesktopNotification{T("Build"), T("done")}, {}},
      {"notify;;x", ShowDesktopNotification{T(""), T("x")}, {}},
      {"notify;Build;done;really", ShowDesktopNotification{T("Build"), T("done;really")}, {}},
      {"notify;Build",
       std::nullopt,
       {"warning(osc_rxvt_extension): rxvt notify extension is missing the title"}},
      {"foo;x", std::nullopt, {"warning(osc_rxvt_extension): unknown rxvt extension: foo"}},
      {"notify", std::nullopt, {}},
  };
  nimbrel::testing::LogCapture log;
  Parser parser;
  for (const RxvtCase& c : cases) {
    // Without this, the warnings of earlier rows would be counted against this one.
    log.clear();
    EXPECT_EQ(parsedCommand(parser, "777;" + std::string(c.text)), c.expected) << c.text;
    EXPECT_EQ(log.lines(), c.log) << c.text;
  }
  const Command* command = parseString(parser, "777;notify;T;B");
  // Reads the title as a C string, which stops only at a 0 byte. Were the separator left in place,
  // the result would be "T;B".
  EXPECT_STREQ(std::get<ShowDesktopNotification>(*command).title.c_str(), "T");
}

}  // namespace
}  // namespace nimbrel::terminal::osc
