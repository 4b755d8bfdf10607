/*
 * Drives the nimbrel-vt tool as a child process: each test hands it terminal bytes and compares
 * standard output, exit status and the captured error text with what the screen should show. The
 * fixture gives a test its own folder, where tool() stores the input and redirects stderr, and
 * readErrors() then reads what the latest run left there. Expected screens are built with lines(),
 * one newline per row, so blank rows count. The reflow test also feeds the same bytes to a private
 * tmux server and takes its pane as the expected result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace {

using Output = nimbrel::tools::testing::CommandOutput;

// Runs the tool with `args`, `input` on standard input; stderr goes to a file.
class NimbrelVt : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs of the same test in other build trees apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("nimbrel-vt-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The stream is a temporary, flushed and closed at the end of its statement, so a command
  // started with the returned path reads the complete file. Writing a name again replaces the
  // earlier contents, as tool() does with "input" on every call.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Holds the errors of the last tool() call alone, since the shell's 2> empties the file on each
  // run; read it before running the tool again.
  std::string readErrors() {
    std::ifstream in(dir_ / "stderr");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // `args` goes to the shell unquoted, so "--cols 8 --rows 1" splits into four words. The folder's
  // path is unquoted in the redirections too, so it must hold no blanks or shell characters.
  // Standard input is redirected even when `args` names a file.
  Output tool(const std::string& input, const std::string& args = "") {
    const std::string command =
        quoted(NIMBREL_VT_TOOL) + " " + args + " < " + write("input", input) + " 2> " + (dir_ / "stderr").string();
    return nimbrel::tools::testing::runCommand(command);
  }

  // Single quotes stop the shell from splitting or expanding the text. A single quote inside it
  // ends the quoting early, which the reflow test has to allow for.
  static std::string quoted(const char* path) { return std::string("'") + path + "'"; }

  std::filesystem::path dir_;
};

// A last element of "" stands for a blank row: {"hi", ""} gives "hi\n\n".
std::string lines(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

// Styles, wide characters, combining marks, wrapping, cursor moves and a
// scroll region, in one input.
const std::string mixed =
    "\x1b[1;31mred\x1b[0m plain  \r\n"
    "\xE4\xB8\xAD\xE6\x96\x87 e\xCC\x81 \xF0\x9F\x91\x8D\r\n"
    "0123456789abcdefXYZ\r\n"
    "\x1b[5;6Hat\x1b[2;3r\x1b[3H\nscrolled\x1b[r";

TEST_F(NimbrelVt, PlainPrintsEveryRowOfTheActiveAreaTrimmed) {
  const Output out = tool(mixed, "--cols 16 --rows 6");
  EXPECT_EQ(out.status, 0);
  // The 19 characters of the third line wrap after 16, leaving XYZ on row 4. With the region set
  // to rows 2 and 3, the line feed on row 3 scrolls only those two: the wide characters on row 2
  // drop out, the digits move up to row 2, and "scrolled" lands on the emptied row 3. Row 6 was
  // never written.
  EXPECT_EQ(out.out, lines({"red plain",
                            "0123456789abcdef",
                            "scrolled",
                            "XYZ",
                            "     at",
                            ""}));
}

TEST_F(NimbrelVt, ChunksOfOneByteGiveTheSameScreenAsTheWhole) {
  for (const char* format : {"plain", "vt", "html"}) {
    SCOPED_TRACE(format);
    const std::string args = std::string("--cols 16 --rows 6 --format ") + format;
    const Output whole = tool(mixed, args);
    // Without this stop, a format that failed with no output would compare equal to chunked runs
    // failing in the same way.
    ASSERT_EQ(whole.status, 0);
    // One byte at a time cuts inside every escape sequence and every multibyte character; 2 and 7
    // move the cuts to other places.
    for (const char* chunk : {"1", "2", "7"}) {
      SCOPED_TRACE(chunk);
      EXPECT_EQ(tool(mixed, args + " --chunk " + chunk).out, whole.out);
    }
  }
}

TEST_F(NimbrelVt, ScrollbackAddsTheRowsThatLeftTheScreen) {
  const std::string input = "one\r\ntwo\r\nthree\r\nfour";
  // Four lines on two rows push "one" and "two" off the top; they are printed only when the
  // scrollback is asked for.
  EXPECT_EQ(tool(input, "--cols 10 --rows 2").out, lines({"three", "four"}));
  EXPECT_EQ(tool(input, "--cols 10 --rows 2 --scrollback").out, lines({"one", "two", "three", "four"}));
}

TEST_F(NimbrelVt, ResizesApplyInOrderAfterTheInputAndRewrapWithWraparound) {
  const std::string input = "abcdefghij\r\nxy";
  EXPECT_EQ(tool(input, "--cols 10 --rows 3 --resize 5x3").out, lines({"abcde", "fghij", "xy"}));
  // Going back to 10 columns joins "abcde" and "fghij" again, so the narrower grid must remember
  // that the first row wrapped into the second.
  EXPECT_EQ(tool(input, "--cols 10 --rows 3 --resize 5x3 --resize 10x3").out, lines({"abcdefghij", "xy", ""}));
  // With wraparound switched off by the leading sequence, narrowing cuts the row at 5 columns and
  // "fghij" is lost instead of moving to a row of its own.
  EXPECT_EQ(tool("\x1b[?7l" + input, "--cols 10 --rows 3 --resize 5x3").out, lines({"abcde", "xy", ""}));
}

// Rows as plain output prints them, trailing blanks and blank rows at the
// end dropped.
std::vector<std::string> trimmedRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  // For a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an
  // empty row.
  for (std::string row; std::getline(in, row);) rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// tmux rewraps a pane's history when its window narrows. Fed the same bytes
// at 80 columns and narrowed to 40, its pane shows the rows ours does. No
// intended divergence shows in plain text: where a wide character does not
// fit the last column, we keep a spacer head and tmux a blank, and both
// print as a trimmed space.
TEST_F(NimbrelVt, ReflowMatchesTmux) {
  std::string input;
  for (int i = 0; i < 25; ++i) {
    input += "line " + std::to_string(i);
    // Word counts run from 0 to 8, so the longest of these lines, number 17, is 7 + 8 * 7 = 63
    // columns: all fit in 80, and some must wrap at 40.
    for (int word = 0; word < i % 9; ++word) input += " word" + std::to_string(i);
    input += "\r\n";
  }
  input += "styled \x1b[1;31mred\x1b[0m and enough more words to pass forty columns\r\n";
  // After 39 narrow characters one column is left of 40, too few for a wide character, so it has
  // to move to the next row.
  input += std::string(39, 'a') + "\u4E2D\u6587\u5B57" + std::string(50, 'b') + "\r\n";
  // 45 wide characters take 90 columns, so this line wraps at 80 already and has to be wrapped
  // anew at 40.
  for (int i = 0; i < 45; ++i) input += "\u4E2D";
  input += "\r\n";
  const std::string path = write("corpus.vt", input);
  const std::string socket = quoted((dir_ / "tmux").c_str());
  const std::string tmux = "tmux -S " + socket + " -f /dev/null ";
  // The pane signals once its input is through, so nothing waits on a timer.
  const std::string pane = "cat " + path + "; " + tmux + "wait-for -S fed; exec sleep 60";
  // The pane command contains the quoted socket path, so its inner quotes close and reopen the
  // outer ones; it stays one word as long as the path has no blanks. The escaped semicolon reaches
  // tmux as its own command separator, and turning the status line off leaves all 10 rows to the
  // pane.
  ASSERT_EQ(std::system((tmux + "new-session -d -x 80 -y 10 " + quoted(pane.c_str()) + " \\; set -g status off")
                            .c_str()),
            0);
  // From here failures are carried in flags instead of asserted, because an ASSERT would return
  // from the test before kill-server and leave the tmux server running.
  const bool fed = std::system((tmux + "wait-for fed").c_str()) == 0;
  const bool narrowed = fed && std::system((tmux + "resize-window -x 40").c_str()) == 0;
  const std::string captured = (dir_ / "tmux.out").string();
  // "-S -" starts the capture at the beginning of the history, to match --scrollback on our side.
  const bool captured_ok = narrowed && std::system((tmux + "capture-pane -p -S - > " + captured).c_str()) == 0;
  std::system((tmux + "kill-server").c_str());
  ASSERT_TRUE(captured_ok);
  std::ifstream in(captured);
  const std::string peer{std::istreambuf_iterator<char>(in), {}};

  const Output ours = tool(input, "--cols 80 --rows 10 --scrollback --resize 40x10");
  ASSERT_EQ(ours.status, 0);
  EXPECT_EQ(trimmedRows(ours.out), trimmedRows(peer));
  // Two empty results would also be equal; more than 30 rows shows that history beyond the 10-row
  // screen was compared.
  EXPECT_GT(trimmedRows(ours.out).size(), 30u);
}

TEST_F(NimbrelVt, VtAndHtmlCarryTheStyles) {
  const std::string input = "a\x1b[1mb";
  // The style change is written as a reset followed by bold, and a last reset closes it. Unlike
  // plain output, no newline follows.
  EXPECT_EQ(tool(input, "--cols 10 --rows 2 --format vt").out, "a\x1b[0m\x1b[1mb\x1b[0m");
  const Output html = tool(input, "--cols 10 --rows 2 --format html");
  EXPECT_NE(html.out.find("font-weight: bold"), std::string::npos) << html.out;
}

TEST_F(NimbrelVt, HtmlShowsAHyperlinkAsAnAnchor) {
  // The second OSC 8 has an empty target and closes the link, so "b" must come out after the
  // anchor.
  const Output html = tool("\x1b]8;;http://x/\x1b\\a\x1b]8;;\x1b\\b", "--cols 10 --rows 1 --format html");
  EXPECT_NE(html.out.find("<a href=\"http://x/\">a</a>b"), std::string::npos) << html.out;
}

TEST_F(NimbrelVt, ReadsAFileAndAnswersNoQueries) {
  const std::string path = write("screen.vt", "hi\x1b[c\x1b[6n\x1b[>q");
  // The named file wins over standard input, and without --replies the three queries in it leave
  // no trace in the output.
  const Output out = tool("ignored", "--cols 8 --rows 1 " + path);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, "hi\n");
}

TEST_F(NimbrelVt, RepliesPrintsWhatTheIoStreamSendsBeforeTheScreen) {
  const Output out = tool("hi\x1b[c\x1b[6n\x07\x1b]2;t\x07\x1b[?1000h\x1b]7;file://localhost/tmp\x1b\\",
                          "--cols 8 --rows 1 --replies --chunk 3");
  EXPECT_EQ(out.status, 0);
  // The cursor report is row 1, column 3, just after "hi". Escape bytes in replies are printed as
  // the letters ESC.
  EXPECT_EQ(out.out, lines({"pty: ESC[?62;22;52c", "pty: ESC[1;3R", "surface: ring_bell", "surface: set_title t",
                            "surface: set_mouse_shape 0", "surface: pwd_change /tmp", "hi"}));
}

TEST_F(NimbrelVt, RepliesKeepEveryMessageWhenMoreArriveThanAMailboxHolds) {
  std::string queries;
  for (int i = 0; i < 200; ++i) queries += "\x1b[5n\x07";
  const Output out = tool(queries, "--cols 8 --rows 1 --replies");
  EXPECT_EQ(out.status, 0);
  // The input alternates query and bell, yet the output groups them: all pty lines, then all
  // surface lines. The last newline is the single blank screen row.
  EXPECT_EQ(out.out, lines(std::vector<std::string>(200, "pty: ESC[0n")) +
                         lines(std::vector<std::string>(200, "surface: ring_bell")) + "\n");
}

// The capability reply carries, in hex, the bytes tput reads from the
// compiled entry.
TEST_F(NimbrelVt, RepliesAnswerACapabilityAsTheTerminfoEntryHasIt) {
  const Output out = tool("\x1bP+q6B686F6D65\x1b\\", "--cols 8 --rows 1 --replies");
  const std::string head = "pty: ESCP1+r6B686F6D65=";
  // The value is cut out from head.size() on, so a reply with another beginning has to stop the
  // test here.
  ASSERT_TRUE(out.out.starts_with(head)) << out.out;
  const std::size_t end = out.out.find("ESC\\\n");
  ASSERT_NE(end, std::string::npos) << out.out;
  std::string value;
  // Two hex digits make one byte, so "1B" becomes 27; `end` is where the printed terminator
  // starts.
  for (std::size_t i = head.size(); i + 1 < end; i += 2) value += char(std::stoi(out.out.substr(i, 2), nullptr, 16));
  const Output tput = nimbrel::tools::testing::runCommand(std::string("TERMINFO='") + NIMBREL_TERMINFO_DIR +
                                                          "' tput -T xterm-nimbrel khome");
  EXPECT_EQ(tput.status, 0);
  // Guards the comparison below, which two empty strings would pass.
  EXPECT_FALSE(tput.out.empty());
  EXPECT_EQ(value, tput.out);
}

TEST_F(NimbrelVt, BadOptionsExitWithTwoAndSayWhy) {
  struct Case {
    std::string args;
    std::string message;
  };
  // 70000 is refused as an option value, whereas 65535 is accepted for both sizes and fails only
  // when the terminal is made, with status 1.
  const Case cases[] = {
      {"--cols 0", "invalid value for --cols: 0"},
      {"--rows x", "invalid value for --rows: x"},
      {"--cols 70000", "invalid value for --cols: 70000"},
      {"--chunk -1", "invalid value for --chunk: -1"},
      {"--format pdf", "invalid value for --format: pdf"},
      {"--rows", "--rows needs a value"},
      {"--resize 5x", "invalid value for --resize: 5x"},
      {"--resize 0x3", "invalid value for --resize: 0x3"},
      {"--colour 3", "unknown option: --colour"},
      {"a b", "more than one input file: b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Output out = tool("x", c.args);
    EXPECT_EQ(out.status, 2);
    EXPECT_EQ(out.out, "");
    EXPECT_NE(readErrors().find(c.message), std::string::npos) << readErrors();
  }
}

// Refused before any page is laid out, where laying them out would take
// tens of gigabytes.
TEST_F(NimbrelVt, AGridTooLargeToHoldIsAnError) {
  const Output out = tool("hi", "--cols 65535 --rows 65535");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.out, "");
  EXPECT_NE(readErrors().find("nimbrel-vt: cannot make a 65535x65535 terminal: error.OutOfMemory: the grid is too "
                              "large, its pages would take 36506664960 bytes, more than the 4294950912 a grid may take"),
            std::string::npos)
      << readErrors();
}

TEST_F(NimbrelVt, AMissingFileIsAnError) {
  const Output out = tool("", "/nonexistent/input");
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(readErrors().find("cannot read /nonexistent/input"), std::string::npos);
}

// A file that opens but cannot be read fails too, rather than showing an
// empty screen.
TEST_F(NimbrelVt, AnUnreadableInputIsAnError) {
  // A folder can be opened for reading, but reading from it fails, which produces the case without
  // changing permissions.
  const Output out = tool("", dir_.string());
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.out, "");
  EXPECT_NE(readErrors().find("nimbrel-vt: cannot read " + dir_.string()), std::string::npos) << readErrors();
}

// An input of many read blocks, with characters and sequences cut between
// blocks, from standard input and from a file, whole and in chunks.
TEST_F(NimbrelVt, InputLongerThanAReadBlockIsFedWhole) {
  std::string input;
  for (int line = 0; line < 100000; ++line) {
    input += "\x1b[3" + std::to_string(line % 8) + "m\xE4\xB8\xAD " + std::to_string(line) + "\r\n";
  }
  // The line feed after 99999 scrolls once more, so the third row is blank and only the last two
  // lines remain.
  const std::string expected = lines({"\xE4\xB8\xAD 99998", "\xE4\xB8\xAD 99999", ""});
  const std::string path = write("long.vt", input);
  // Most lines are 16 bytes long, and 4093 is no multiple of that, so the cuts keep shifting
  // through the line.
  for (const std::string& args : {std::string(), std::string(" --chunk 4093"), " " + path}) {
    SCOPED_TRACE(args);
    const Output out = tool(input, "--cols 12 --rows 3" + args);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, expected);
  }
}

}  // namespace
