// The show-face action through the built program, over the tests' own font
// folders (FONTCONFIG_FILE) with the fixture family configured.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "VorlixRun.h"

namespace {

using nimbrel::testing::writeFile;
using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::VorlixRun;

// Each test hands a string of options to showFace, which runs the built program through VorlixHome
// and compares its exit status and its standard output with literal text. The constructor must
// have set the font configuration and written the config file before the first run, since each run
// is a new process that can learn of them only through the home. A test that needs another
// configuration overwrites that file before it calls showFace.
class VorlixShowFace : public ::testing::Test {
 protected:
  VorlixShowFace() {
    home_.variables["FONTCONFIG_FILE"] = NIMBREL_FONTCONFIG_FILE;
    writeFile(home_.directory / "config/nimbrel/config.nimbrel", "font-family = Nimbrel Fixture\n");
  }
  VorlixRun showFace(const std::string& options) const { return home_.run("+show-face " + options); }

  VorlixHome home_;
};

constexpr const char* letter_a = "U+41 « A » found in face “Nimbrel Fixture”.\n";

TEST_F(VorlixShowFace, ACodePointInEveryBaseNamesTheConfiguredFace) {
  // The four spellings are one number: 4*16+1, 1*64+0*8+1 and 64+1 are all 65, so one expected
  // line serves them all.
  for (const char* cp : {"65", "0x41", "0o101", "0b1000001"}) {
    const VorlixRun run = showFace(std::string("--cp=") + cp);
    EXPECT_EQ(run.status, 0) << cp;
    EXPECT_EQ(run.out, letter_a) << cp;
  }
}

// Problems are told on standard output too, and end the action with status 1.
TEST_F(VorlixShowFace, EachLineTellsWhoDrawsTheCodePointOrWhatIsWrong) {
  // In "cli:2" the action word counts as argument 1, so the first option is 2. The code point's
  // line comes before the string's, whatever the order of the options. The shell expands the
  // printf, whose \377 becomes the byte 0xFF, which UTF-8 never contains; the good 'A' before it
  // gets no line, because the string is refused as a whole.
  const struct {
    const char* options;
    int status;
    const char* out;
  } cases[] = {
      {"--cp=0x2500", 0, "U+2500 « ─ » is handled by Nimbrel's internal sprites.\n"},
      {"--cp=0x10FFFD", 0, "U+10FFFD « \xf4\x8f\xbf\xbd » not found.\n"},
      {"--string=Hx --cp=65", 0,
       "U+41 « A » found in face “Nimbrel Fixture”.\n"
       "U+48 « H » found in face “Nimbrel Fixture”.\n"
       "U+78 « x » found in face “Nimbrel Fixture”.\n"},
      {"", 1, "You must specify a codepoint with --cp or a string with --string\n"},
      {"--style=bold", 1, "You must specify a codepoint with --cp or a string with --string\n"},
      {"--style=heavy", 1,
       "config error: cli:2:style: invalid value \"heavy\", valid values are: regular, bold, italic, "
       "bold_italic\n"},
      {"--cp=0xD800 --presentation=", 1, "config error: cli:2:cp: invalid value \"0xD800\"\n"},
      {"--cp=0x110000", 1, "config error: cli:2:cp: invalid value \"0x110000\"\n"},
      {"--string=\"$(printf 'A\\377')\"", 1, "Unable to parse string as unicode: error.InvalidUtf8"},
      {"--cp=65 --string=\"$(printf '\\377')\"", 1,
       "U+41 « A » found in face “Nimbrel Fixture”.\nUnable to parse string as unicode: error.InvalidUtf8"},
  };
  for (const auto& c : cases) {
    const VorlixRun run = showFace(c.options);
    EXPECT_EQ(run.status, c.status) << c.options;
    EXPECT_EQ(run.out, c.out) << c.options;
  }
}

TEST_F(VorlixShowFace, TheConfigurationsOwnProblemsArePrintedButDoNotStopIt) {
  // Replaces the constructor's file; the unknown key stands on its second line, hence ":2:" in the
  // expected text.
  writeFile(home_.directory / "config/nimbrel/config.nimbrel", "font-family = Nimbrel Fixture\nno-such-key = 1\n");
  const VorlixRun run = showFace("--cp=65 --font-size=oops");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, letter_a + ("config error: " + home_.directory / "config/nimbrel/config.nimbrel") +
                         ":2:no-such-key: unknown field\n"
                         "config error: cli:3:font-size: invalid value \"oops\"\n")
      << "face lines first; the action's own options are no problem of the configuration's";
}

TEST_F(VorlixShowFace, HelpWinsOverEveryOtherWord) {
  // The unknown option comes first, so this would fail if parsing stopped at the first bad word.
  const VorlixRun run = showFace("--bogus --help");
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, ::testing::StartsWith("The `show-face` command shows what font face Nimbrel will use"));
}

}  // namespace
