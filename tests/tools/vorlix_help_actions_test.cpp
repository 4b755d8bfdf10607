// The actions that print documentation and configuration, through the built
// program: list-actions, explain-config and show-config, on a pipe and on a
// terminal through the pager.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "VorlixRun.h"
#include "support/PtyTerminal.h"

namespace {

using nimbrel::testing::PtyTerminal;
using nimbrel::testing::writeFile;
using nimbrel::tools::testing::shellWord;
using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::VorlixRun;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Checks the text and exit status of the program's printing actions, first with the output
// captured by home.run(), then on a terminal. For the terminal, onTerminal() runs the command in a
// child whose standard output is the terminal, waits for a given text, and returns what was shown
// with the exit status. The usual pager there is a small script that puts a mark before each line,
// so a test can tell paged output from plain. linesOf() drops the line feeds and gives no extra
// empty line for a trailing one.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(VorlixListActions, NamesOrTheReferenceWithHelpTexts) {
  const VorlixHome home;
  // The plain form and an explicit false must give the same list.
  for (const char* names : {"+list-actions", "+list-actions --docs=false"}) {
    const VorlixRun run = home.run(names);
    EXPECT_EQ(run.status, 0) << names;
    const std::vector<std::string> lines = linesOf(run.out);
    // Stops the test on a wrong count, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_EQ(lines.size(), 85u) << names;
    EXPECT_EQ(lines.front(), "ignore");
    EXPECT_EQ(lines.back(), "crash");
  }
  const VorlixRun docs = home.run("+list-actions --docs");
  EXPECT_EQ(docs.status, 0);
  EXPECT_THAT(docs.out, StartsWith("\nignore:\n  Ignore this key combination.\n  \n"));
  // One letter short of the real option: a prefix is refused, not completed.
  const VorlixRun bad = home.run("+list-actions --doc", {.variables = {{"NIMBREL_LOG", "stderr"}}});
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.err, HasSubstr("error.InvalidField"));
  // /dev/full can be opened, but writes to it fail with no space left, so the error must travel
  // from the output to the exit status.
  EXPECT_EQ(home.run("+list-actions > /dev/full").status, 1) << "a failed write is the action's failure";
}

TEST(VorlixExplainConfig, PrintsTheTextOfAnOptionOrAnAction) {
  const VorlixHome home;
  const VorlixRun option = home.run("+explain-config font-size");
  EXPECT_EQ(option.status, 0);
  EXPECT_THAT(option.out, StartsWith("The font size in points"));
  // Naming the kind of thing explicitly must give the same text as the bare word.
  EXPECT_EQ(home.run("+explain-config --option=font-size").out, option.out);
  const VorlixRun action = home.run("+explain-config --verbose quit");
  EXPECT_EQ(action.status, 0);
  EXPECT_EQ(action.out, "Quit Nimbrel.\n");
  EXPECT_EQ(home.run("+explain-config --keybind=quit").out, action.out);
  // --keybind looks among actions only, so the option name found above is unknown here.
  EXPECT_EQ(home.run("+explain-config --keybind=font-size").out, "Unknown: 'font-size'.\n");

  // An empty value still counts as the name asked for: `quit` after it is not used in its place,
  // and the message shows the empty name.
  const VorlixRun empty = home.run("+explain-config --option= quit");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "Unknown: ''.\n");
  // A flag alone names nothing to explain. The usage goes to standard error and standard output
  // stays empty, so a pipe receives no text by mistake.
  const VorlixRun none = home.run("+explain-config --verbose");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "Usage: nimbrel +explain-config <option>\n"
            "       nimbrel +explain-config --option=<option>\n"
            "       nimbrel +explain-config --keybind=<action>\n");
  // Found at position 0, the help must open the output, even though --help comes after a valid
  // name.
  EXPECT_EQ(home.run("+explain-config quit --help").out.find("The `explain-config` command"), 0u);
}

TEST(VorlixShowConfig, TheDefaultsPrintedAreAValidConfiguration) {
  const VorlixHome home;
  const std::string file = home.directory / "defaults";
  // The shell does the redirection, hence shellWord() around the path.
  const VorlixRun shown = home.run("+show-config --default > " + shellWord(file));
  EXPECT_EQ(shown.status, 0) << shown.err;
  // The line feeds on both sides make this match a whole line, not the tail of a longer option
  // name.
  EXPECT_THAT(nimbrel::testing::readFile(file), HasSubstr("\nfont-size = 13\n"));
  // Feeds the printed defaults back in; silence together with status 0 means each line was
  // accepted.
  const VorlixRun checked = home.run("+validate-config --config-file=" + shellWord(file));
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out, "");

  const VorlixRun untouched = home.run("+show-config");
  EXPECT_EQ(untouched.status, 0);
  EXPECT_THAT(untouched.out, Not(HasSubstr("font-size"))) << "only what differs from the defaults";
  // Written only after the run above, which needed a home without settings of its own.
  writeFile(home.directory / "config/nimbrel/config.nimbrel", "font-size = 17\n");
  EXPECT_THAT(home.run("+show-config").out, StartsWith("font-size = 17\n"));
  EXPECT_EQ(home.run("+show-config --changes-only=maybe").status, 1);
}

// Runs vorlix on a terminal of its own, standard output included.
class VorlixPager : public ::testing::Test {
 protected:
  VorlixPager() {
    // exec replaces the shell by sed, which marks each line it passes on. The script must also be
    // made executable before it can serve as a pager.
    writeFile(pager, "#!/bin/sh\nexec sed 's/^/paged: /'\n");
    ::chmod(pager.c_str(), 0755);
  }

  // What the terminal shows until vorlix ends, and its exit status; `until`
  // is the text that shows the output came.
  std::pair<std::string, int> onTerminal(const std::string& arguments,
                                         const std::map<std::string, std::string>& variables,
                                         const std::string& until = "Nimbrel.") {
    // Standard error goes to a file, so log lines do not mix with the text on the terminal and can
    // be checked on their own.
    const std::string command = home.command(arguments, {.variables = variables}) + " 2>" + shellWord(err_file);
    PtyTerminal terminal;
    terminal.start([&] {
      // /dev/tty names the child's controlling terminal. Putting it over standard output makes the
      // command, started from here by system(), see a terminal there; 125 reports a failed set-up,
      // apart from the 0 and 1 the tests expect.
      const int tty = ::open("/dev/tty", O_RDWR);
      if (tty < 0 || ::dup2(tty, STDOUT_FILENO) < 0) return 125;
      const int status = std::system(command.c_str());
      // system() gives a wait status, not an exit code, so it has to be decoded first.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
    });
    const std::string shown = terminal.waitFor(until);
    const std::string rest = terminal.drain();
    return {shown + rest, terminal.finish()};
  }

  // Declared before the two paths because members are initialised in this order and both are built
  // from it.
  VorlixHome home;
  const std::string pager = home.directory / "bin/pager";
  const std::string err_file = home.directory / "stderr";
};

TEST_F(VorlixPager, OnATerminalTheTextPassesThroughThePager) {
  const auto [paged, status] = onTerminal("+explain-config quit", {{"PAGER", pager}});
  EXPECT_EQ(status, 0);
  EXPECT_THAT(paged, HasSubstr("paged: Quit Nimbrel."));
  const auto [through_cat, cat_status] = onTerminal("+explain-config quit", {{"PAGER", "cat"}});
  EXPECT_EQ(cat_status, 0);
  EXPECT_THAT(through_cat, HasSubstr("Quit Nimbrel."));
}

TEST_F(VorlixPager, NoPagerStartsWhenItIsTurnedOffOrOutputIsAPipe) {
  // PAGER names the marking script in both cases, so a pager started by mistake would show as
  // "paged: ". An empty NIMBREL_PAGER must win over it, and so must the flag.
  for (const auto& [arguments, variables] : std::vector<std::pair<std::string, std::map<std::string, std::string>>>{
           {"+explain-config quit", {{"NIMBREL_PAGER", ""}, {"PAGER", pager}}},
           {"+explain-config --no-pager quit", {{"PAGER", pager}}},
       }) {
    const auto [shown, status] = onTerminal(arguments, variables);
    EXPECT_EQ(status, 0) << arguments;
    EXPECT_THAT(shown, HasSubstr("Quit Nimbrel.")) << arguments;
    EXPECT_THAT(shown, Not(HasSubstr("paged: "))) << arguments;
  }
  // Exact equality also rules out the mark, this time with only the pipe to keep the pager from
  // starting.
  const VorlixRun piped = home.run("+explain-config quit", {.variables = {{"PAGER", pager}}});
  EXPECT_EQ(piped.out, "Quit Nimbrel.\n");
}

TEST_F(VorlixPager, ShowConfigPagesItsOutputToo) {
  writeFile(home.directory / "config/nimbrel/config.nimbrel", "font-size = 17\n");
  // The setting's line does not contain the default text to wait for, so its own end is given
  // instead.
  const auto [paged, status] = onTerminal("+show-config", {{"PAGER", pager}}, "= 17");
  EXPECT_EQ(status, 0);
  EXPECT_THAT(paged, HasSubstr("paged: font-size = 17"));
  const auto [unpaged, plain_status] = onTerminal("+show-config --no-pager", {{"PAGER", pager}}, "= 17");
  EXPECT_EQ(plain_status, 0);
  EXPECT_THAT(unpaged, HasSubstr("font-size = 17"));
  EXPECT_THAT(unpaged, Not(HasSubstr("paged: ")));
}

// The user quits the pager before the output is through: the next write
// fails, and the action ends with that failure once the pager is gone.
TEST_F(VorlixPager, APagerQuitEarlyMakesTheActionFail) {
  const std::string quitter = home.directory / "bin/quitter";
  // Prints the text onTerminal() waits for and exits without reading its input, which closes the
  // pipe the action writes to.
  writeFile(quitter, "#!/bin/sh\necho quit Nimbrel.\nexit 0\n");
  ::chmod(quitter.c_str(), 0755);
  const auto [shown, status] =
      onTerminal("+show-config --default --docs", {{"PAGER", quitter}, {"NIMBREL_LOG", "stderr"}});
  EXPECT_EQ(status, 1);
  EXPECT_THAT(shown, HasSubstr("quit Nimbrel."));
  // The failure must be the last thing logged, directly after the line that names the action.
  EXPECT_THAT(nimbrel::testing::readFile(err_file),
              EndsWith("info: executing CLI action=.show-config\nerror: CLI action failed error=error.WriteFailed\n"));
}

}  // namespace
