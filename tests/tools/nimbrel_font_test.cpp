/*
 * Runs the font command-line tool as a child process and checks its exit status, standard output
 * and standard error. The fixture builds a shell line, sends errors to a file in a folder of the
 * test's own and hands back the output split into lines. The metrics and sprite tests compare with
 * fixed numbers. The tests that search for fonts run the tool and fc-list under one fontconfig
 * configuration, so most of their expectations come from fontconfig itself. The refusal tests tell
 * status 2, a command line that cannot be used, from status 1, a well-formed request that fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;

// Standard output is split into lines for matching, while errors stay one text with its newlines,
// so a test can compare the whole of it.
struct Output {
  std::vector<std::string> lines;
  std::string errors;
  int status = -1;  // the exit status
};

class NimbrelFont : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs of the same test in other build trees apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("nimbrel-font-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    // Succeeds when the folder is already there, so one left by a killed run whose process id
    // comes round again does no harm.
    std::filesystem::create_directories(dir_);
  }
  // Also runs after a failed ASSERT, so the folder goes away whatever the result.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Does not check that the file exists; the refusal of "no-such-font" depends on that.
  static std::string fixture(const std::string& name) {
    return std::string(NIMBREL_FONT_FIXTURES_DIR) + "/" + name + ".ttf";
  }

  // The path is quoted here, but `args` reaches the shell as it stands: callers quote their own
  // file and family names, and may use shell syntax such as `$(printf ...)`.
  Output tool(const std::string& args) { return run(std::string("'") + NIMBREL_FONT_TOOL + "' " + args); }

  // A command run under the tests' own fontconfig configuration.
  Output withFonts(const std::string& command) {
    // An assignment in front of a command holds for that command alone, so `command` must be a
    // single simple command and the test's own environment stays unchanged.
    return run(std::string("FONTCONFIG_FILE='") + NIMBREL_FONTCONFIG_FILE + "' " + command);
  }
  Output findFonts(const std::string& args) { return withFonts(std::string("'") + NIMBREL_FONT_TOOL + "' " + args); }

  // Each call overwrites the same error file, so its text is copied into the result before
  // returning; a test can then hold the results of several runs at once.
  Output run(const std::string& line) {
    const std::string errors = (dir_ / "stderr").string();
    // The redirection comes last, so it covers only the last command of a line that has several.
    const std::string command = line + " 2> '" + errors + "'";
    const nimbrel::tools::testing::CommandOutput ran = nimbrel::tools::testing::runCommand(command);
    Output output;
    output.status = ran.status;
    std::istringstream lines(ran.out);
    // No output gives no lines, not one empty line, and a last line without a newline still
    // counts. The inner `line` hides the parameter, which is already part of `command`.
    for (std::string line; std::getline(lines, line);) output.lines.push_back(line);
    std::ifstream in(errors);
    output.errors.assign(std::istreambuf_iterator<char>(in), {});
    return output;
  }

  // Holds the captured errors and the images a test has the tool write.
  std::filesystem::path dir_;
};

TEST_F(NimbrelFont, PrintsTheFaceThenTheGrid) {
  // The fixture's design at 10 pixels per em (scripts/gen-font-fixtures).
  const Output output = tool("metrics '" + fixture("post-thickness-zero") + "' --size 10");
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.errors, "");
  // Order and count must match too, so a new or moved row fails here. Face positions count up from
  // the baseline, grid positions down from the top of the cell. The line is 8 + 2 + 1 = 11 pixels
  // high with the baseline 3 above the bottom, so the underline at -1 lands at 11 - 3 + 1 = 9. A
  // thickness of "none" in the face still gives the grid 1.
  EXPECT_THAT(output.lines, ElementsAreArray({
                                "face.px_per_em=10",
                                "face.cell_width=6",
                                "face.ascent=8",
                                "face.descent=-2",
                                "face.line_gap=1",
                                "face.underline_position=-1",
                                "face.underline_thickness=none",
                                "face.strikethrough_position=2.5",
                                "face.strikethrough_thickness=0.5",
                                "face.cap_height=6.9",
                                "face.ex_height=4.8",
                                "face.ascii_height=8.5",
                                "face.ic_width=none",
                                "grid.cell_width=6",
                                "grid.cell_height=11",
                                "grid.cell_baseline=3",
                                "grid.underline_position=9",
                                "grid.underline_thickness=1",
                                "grid.strikethrough_position=6",
                                "grid.strikethrough_thickness=1",
                                "grid.overline_position=0",
                                "grid.overline_thickness=1",
                                "grid.box_thickness=1",
                                "grid.cursor_thickness=1",
                                "grid.cursor_height=11",
                                "grid.icon_height=11",
                                "grid.icon_height_single=8.266666666666667",
                                "grid.face_width=6",
                                "grid.face_height=11",
                                "grid.face_y=0.5",
                            }));
}

TEST_F(NimbrelFont, SizeDpiAndAdjustments) {
  const Output output = tool("metrics '" + fixture("plain") +
                             "' --size 12 --dpi 144 --adjust adjust-cell-height=-2 --adjust adjust-box-thickness=200%");
  EXPECT_EQ(output.status, 0);
  // A point is 1/72 inch: 12 * 144 / 72 = 24.
  EXPECT_THAT(output.lines, Contains("face.px_per_em=24"));
  // A line of 26.4 pixels rounds to 26, less 2.
  EXPECT_THAT(output.lines, Contains("grid.cell_height=24"));
  // The cursor keeps the 26 from before the adjustment: changing the cell height does not change
  // it.
  EXPECT_THAT(output.lines, Contains("grid.cursor_height=26"));
  // 60 units at 0.024 pixels are 1.44, rounded up to 2, and 200% more.
  EXPECT_THAT(output.lines, Contains("grid.box_thickness=6"));
  // Adjusting the box thickness leaves the underline alone.
  EXPECT_THAT(output.lines, Contains("grid.underline_thickness=2"));
}

TEST_F(NimbrelFont, WarningsGoToStandardError) {
  const Output output = tool("metrics '" + fixture("wide-water") + "' --size 10");
  // A dropped metric is only a warning: the run succeeds and the metric prints as "none".
  EXPECT_EQ(output.status, 0);
  // The whole error text is compared, so a second warning would fail the test as well.
  EXPECT_EQ(output.errors,
            "warning(font_face): (getMetrics) Width of glyph '水' for font \"Nimbrel Wide\" is greater than its "
            "advance (11.5 > 10), discarding ic_width metric.\n");
  EXPECT_THAT(output.lines, Contains("face.ic_width=none"));
}

TEST_F(NimbrelFont, Refusals) {
  struct Case {
    std::string args;
    int status;
  };
  // Status 2 goes to arguments the tool cannot use, status 1 to well-formed commands whose font
  // cannot be loaded.
  const Case cases[] = {
      {"", 2},
      {"show '" + fixture("plain") + "'", 2},
      {"metrics '" + fixture("plain") + "' --size", 2},
      {"metrics '" + fixture("plain") + "' --size big", 2},
      {"metrics '" + fixture("plain") + "' --dpi 0", 2},
      {"metrics '" + fixture("plain") + "' --adjust font-size=3", 2},
      {"metrics '" + fixture("plain") + "' --adjust adjust-cell-height=tall", 2},
      {"metrics '" + fixture("plain") + "' --colour red", 2},
      {"metrics '" + fixture("no-such-font") + "'", 1},
      {"metrics '" + fixture("svg-one-byte") + "'", 1},
  };
  // The EXPECT checks let the loop go on after a failure, so each one prints the arguments to tell
  // which case it was.
  for (const Case& c : cases) {
    const Output output = tool(c.args);
    EXPECT_EQ(output.status, c.status) << c.args;
    EXPECT_THAT(output.errors, ::testing::StartsWith("nimbrel-font: ")) << c.args;
    EXPECT_TRUE(output.lines.empty()) << c.args;
  }
}

// Drops order and repeats; a test that cares about either must check it separately.
std::set<std::string> asSet(const std::vector<std::string>& lines) { return {lines.begin(), lines.end()}; }

// One face of fc-list's listing: "file:index:weight:slant:spacing".
struct Listed {
  std::string face;  // "file:index"
  bool bold, italic, monospace;
};

// Every colon starts a new field, so the listed paths must not contain one.
std::vector<Listed> parseListing(const std::vector<std::string>& lines) {
  std::vector<Listed> listed;
  for (const std::string& line : lines) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ':');) fields.push_back(field);
    // A face without a spacing ends its line in a colon, and getline gives no field after it:
    // "/f.ttf:0:80:0:" yields four. The added empty field counts as 0, and `fields[4]` below is
    // there to read.
    fields.resize(5);
    // A whole variable font lists ranges ("[0 210]"), which count as regular and roman.
    const auto number = [](const std::string& text) { return text.empty() || text[0] == '[' ? 0 : std::stoi(text); };
    const int spacing = number(fields[4]);
    // In fontconfig's numbers 200 is bold, slant 0 is roman, and 90, 100 and 110 are dual, mono
    // and charcell spacing. "/f.ttf:0:200:0:100" becomes "/f.ttf:0", bold, upright and monospace.
    listed.push_back({fields[0] + ":" + fields[1], number(fields[2]) >= 200, number(fields[3]) != 0,
                      spacing == 90 || spacing == 100 || spacing == 110});
  }
  return listed;
}

// A trait set to false means that it is not asked for, not that faces with it are left out.
struct DiscoverCase {
  std::string family;
  bool bold, italic, monospace;
};

TEST_F(NimbrelFont, DiscoverFindsWhatFcListLists) {
  const DiscoverCase cases[] = {
      {"Nimbrel Discovery", false, false, false}, {"Nimbrel Discovery", true, false, false},
      {"Nimbrel Discovery", false, true, false},  {"Nimbrel Fixture", false, false, false},
      {"Nimbrel Variable", false, false, false},  {"Nimbrel Variable", true, false, false},
      {"DejaVu Sans", false, false, false},       {"DejaVu Sans Mono", true, false, true},
      {"JetBrains Mono", false, false, false},    {"JetBrains Mono", true, true, false},
      {"JetBrains Mono", false, false, true},     {"Nimbrel Mono", false, false, true},
      {"DejaVu Sans", false, false, true},        {"No Such Family", false, false, false},
  };
  for (const DiscoverCase& c : cases) {
    // Names the case in every failure of this round, including those of the ASSERT checks, which
    // end the test.
    SCOPED_TRACE(c.family + (c.bold ? " bold" : "") + (c.italic ? " italic" : "") + (c.monospace ? " mono" : ""));
    const std::string traits = std::string(c.bold ? " --bold" : "") + (c.italic ? " --italic" : "") +
                               (c.monospace ? " --mono" : "");
    const Output ours = findFonts("discover --family '" + c.family + "'" + traits);
    ASSERT_EQ(ours.status, 0);
    EXPECT_EQ(ours.errors, "");
    // fc-list gets the family only; the traits are applied below. The format reaches it with a
    // backslash and an n, which it turns into the newline itself.
    const Output peer =
        withFonts("fc-list -f '%{file}:%{index}:%{weight}:%{slant}:%{spacing}\\n' '" + c.family + "'");
    ASSERT_EQ(peer.status, 0);
    std::set<std::string> expected;
    for (const Listed& face : parseListing(peer.lines)) {
      // Each trait asked for must be present and the others are ignored, so a request for bold
      // alone also accepts bold italic faces.
      if ((!c.bold || face.bold) && (!c.italic || face.italic) && (!c.monospace || face.monospace)) {
        expected.insert(face.face);
      }
    }
    EXPECT_EQ(asSet(ours.lines), expected);
    // The sets above would hide a repeated face.
    EXPECT_EQ(asSet(ours.lines).size(), ours.lines.size());  // each face once
    // The same order on every run.
    EXPECT_EQ(findFonts("discover --family '" + c.family + "'" + traits).lines, ours.lines);
  }
}

TEST_F(NimbrelFont, DiscoverByCodepointFindsWhatFcListLists) {
  for (const std::string codepoint : {"41", "2502", "1f600", "10fffd"}) {
    SCOPED_TRACE(codepoint);
    const Output ours = findFonts("discover --cp 0x" + codepoint);
    ASSERT_EQ(ours.status, 0);
    // The pattern has nothing before its colon, so it matches every family; `charset` takes bare
    // hexadecimal digits, hence the list without a prefix.
    const Output peer = withFonts("fc-list -f '%{file}:%{index}\\n' ':charset=" + codepoint + "'");
    ASSERT_EQ(peer.status, 0);
    EXPECT_EQ(asSet(ours.lines), asSet(peer.lines));
  }
}

TEST_F(NimbrelFont, FallbackNamesAFontThatHasTheCodepoint) {
  for (const std::string codepoint : {"41", "2502", "1f600"}) {
    SCOPED_TRACE(codepoint);
    const Output ours = findFonts("fallback --family 'Nimbrel Discovery' --cp U+" + codepoint);
    ASSERT_EQ(ours.status, 0);
    // Must stop the test here, as the first line is read below.
    ASSERT_EQ(ours.lines.size(), 1u);
    const Output peer = withFonts("fc-list -f '%{file}:%{index}\\n' ':charset=" + codepoint + "'");
    // Several fonts may have the code point, so any of those fontconfig lists is accepted.
    EXPECT_THAT(peer.lines, Contains(ours.lines[0]));
  }
  // The family's own face first, when it has the code point.
  EXPECT_EQ(findFonts("fallback --family 'Nimbrel Discovery' --cp 65").lines,
            std::vector<std::string>{fixture("discovery-regular") + ":0"});
  // With no font for the code point the answer is the word "none", not an empty output.
  EXPECT_EQ(findFonts("fallback --family 'Nimbrel Discovery' --cp 0x10FFFD").lines, std::vector<std::string>{"none"});
}

TEST_F(NimbrelFont, FindingFontsRefusals) {
  struct Case {
    std::string args;
    int status;
  };
  // Only the last case is well formed. Its unknown family gives status 1, while `discover` answers
  // the same family with status 0.
  const Case cases[] = {
      {"discover --family", 2},
      {"discover --cp zz", 2},
      {"discover --cp U+", 2},
      {"discover --heavy", 2},
      {"fallback --cp 65", 2},
      {"fallback --family 'Nimbrel Discovery'", 2},
      {"fallback --family 'No Such Family' --cp 65", 1},
  };
  for (const Case& c : cases) {
    const Output output = findFonts(c.args);
    EXPECT_EQ(output.status, c.status) << c.args;
    EXPECT_THAT(output.errors, ::testing::StartsWith("nimbrel-font: ")) << c.args;
    EXPECT_TRUE(output.lines.empty()) << c.args;
  }
}

TEST_F(NimbrelFont, ShowFaceNamesTheFaceThatDrawsTheCodepoint) {
  struct Case {
    // When `family` is set, this must end in the code point written with 0x: the check below takes
    // what follows the last "0x", so "--family 'DejaVu Sans Mono' --cp 0x41" gives "41".
    std::string args;
    std::string line;
    std::string family;  // that fontconfig must list for the code point
  };
  const Case cases[] = {
      {"--cp 0x41", "U+41 « A » found in face “JetBrains Mono”.", "JetBrains Mono"},
      {"--cp 0x1F600", "U+1F600 « 😀 » found in face “Noto Color Emoji”.", "Noto Color Emoji"},
      {"--family 'DejaVu Sans Mono' --cp 0x41", "U+41 « A » found in face “DejaVu Sans Mono”.", "DejaVu Sans Mono"},
      {"--cp 0x2500", "U+2500 « ─ » is handled by Nimbrel's internal sprites.", ""},
      {"--cp 0x378", "U+378 « \u0378 » not found.", ""},
  };
  for (const Case& c : cases) {
    const Output output = findFonts("show-face " + c.args);
    EXPECT_EQ(output.status, 0) << c.args << output.errors;
    EXPECT_EQ(output.lines, std::vector<std::string>{c.line}) << c.args;
    // Sprites and code points that are not found come from no font, so there is nothing to ask
    // fontconfig.
    if (c.family.empty()) continue;
    // The face named has the code point as fontconfig sees it.
    const std::string codepoint = c.args.substr(c.args.rfind("0x") + 2);
    // A font may carry several family names; printing the first alone lets a whole line be
    // compared with `family`.
    const Output peer = withFonts("fc-list -f '%{family[0]}\\n' ':charset=" + codepoint + "'");
    EXPECT_THAT(peer.lines, Contains(c.family)) << c.args;
  }
}

TEST_F(NimbrelFont, ShowFaceReportsEachCodepointOfAString) {
  const Output output = findFonts("show-face --string 'A─' --style bold");
  EXPECT_EQ(output.status, 0) << output.errors;
  EXPECT_THAT(output.lines, ElementsAreArray({"U+41 « A » found in face “JetBrains Mono”.",
                                              "U+2500 « ─ » is handled by Nimbrel's internal sprites."}));
}

TEST_F(NimbrelFont, ShowFaceRefusals) {
  // The shell expands the printf to the single byte 0xFF, which never occurs in UTF-8. `--cp` and
  // `--string` are each accepted alone but not together.
  for (const std::string args : {"show-face", "show-face --cp", "show-face --cp 0x41 --string A",
                                 "show-face --cp 0x41 --style heavy", "show-face --cp 0x41 --presentation loud",
                                 R"x(show-face --string "$(printf '\377')")x", "show-face --cp 0x41 --size 3"}) {
    const Output output = findFonts(args);
    EXPECT_EQ(output.status, 2) << args;
    EXPECT_THAT(output.errors, ::testing::StartsWith("nimbrel-font: ")) << args;
    EXPECT_TRUE(output.lines.empty()) << args;
  }
}

}  // namespace

namespace {

// Width and height from a PNG file's header.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The 8-byte signature, the first chunk's length and type at 4 bytes each, then width and height
  // at 4 bytes each: 24 in all.
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  // A missing or short file fails the read and also gives 0 by 0, a size no valid PNG has.
  if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
  const auto word = [&](std::size_t at) {
    // PNG numbers have their high byte first: 00 00 01 E0 is 480. The casts come before the shifts
    // because a byte of 128 or more, promoted to int, would not fit when shifted by 24.
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
           head[at + 3];
  };
  return {word(16), word(20)};
}

}  // namespace

TEST_F(NimbrelFont, SpriteInfoGivesTheTrimmedGlyphsPlace) {
  struct Case {
    std::string args;
    std::string line;
  };
  const Case cases[] = {
      {"--cp 0x2500 --cell 10x20 --metric box_thickness=1", "width=10 height=1 offset_x=0 offset_y=11"},
      {"--cp U+2502 --cell 10x20 --metric box_thickness=2", "width=2 height=20 offset_x=4 offset_y=20"},
      {"--cp 0x200007 --cell 10x20 --span 2", "width=20 height=20 offset_x=0 offset_y=20"},
      {"--cp 0x200009 --cell 10x20 --metric cursor_thickness=3", "width=3 height=20 offset_x=-2 offset_y=20"},
      {"--cp 65 --cell 10x20", "width=0 height=0 offset_x=0 offset_y=0"},
      {"--cp 0x28FF --cell 10x20", "width=7 height=17 offset_x=1 offset_y=19"},
      {"--cp 0x2584 --cell 10x20", "width=10 height=10 offset_x=0 offset_y=10"},
  };
  for (const Case& c : cases) {
    const Output output = tool("sprite --info " + c.args);
    EXPECT_EQ(output.status, 0) << c.args << output.errors;
    EXPECT_THAT(output.lines, ElementsAreArray({c.line})) << c.args;
  }
}

TEST_F(NimbrelFont, SpriteWritesTheGlyphsPixels) {
  const Output pgm = tool("sprite --cp 0x2554 --cell 11x21 --metric box_thickness=1 --pgm");
  ASSERT_EQ(pgm.status, 0) << pgm.errors;
  // Keeps `begin() + 6` below inside the vector.
  ASSERT_GE(pgm.lines.size(), 6u);
  // Three header lines (format, size, highest value), then the first three rows of pixels: the
  // outer stroke, the gap beside its left edge, and the start of the inner stroke.
  EXPECT_THAT(std::vector(pgm.lines.begin(), pgm.lines.begin() + 6),
              ElementsAreArray({"P2", "7 12", "255", "255 255 255 255 255 255 255", "255 0 0 0 0 0 0",
                                "255 0 255 255 255 255 255"}));

  const std::filesystem::path png = dir_ / "glyph.png";
  const Output written = tool("sprite --cp 0x2554 --cell 11x21 --metric box_thickness=1 -o '" + png.string() + "'");
  EXPECT_EQ(written.status, 0) << written.errors;
  EXPECT_EQ(pngSize(png), (std::pair<std::uint32_t, std::uint32_t>{7, 12}));

  const std::filesystem::path sheet = dir_ / "sheet.png";
  const Output drawn = tool("sheet --cell 10x20 -o '" + sheet.string() + "'");
  EXPECT_EQ(drawn.status, 0) << drawn.errors;
  const auto [width, height] = pngSize(sheet);
  // 480 pixels for cells 10 wide. The number of rows is left open, so the height need only be a
  // multiple of 30.
  EXPECT_EQ(width, 32u * 15u);
  // Needed beside the remainder check, which a height of 0, as from an unreadable file, would
  // pass.
  EXPECT_GT(height, 0u);
  EXPECT_EQ(height % 30u, 0u);
}

TEST_F(NimbrelFont, SpriteRefusals) {
  for (const std::string args :
       {"sprite --cell 10x20 --info", "sprite --cp 0x2500 --info", "sprite --cp 0x2500 --cell 10x20",
        "sprite --cp 0x2500 --cell 10x20 --info --pgm", "sprite --cp 0x2500 --cell 10 --info",
        "sprite --cp 0x2500 --cell 10x20 --span 4 --info", "sprite --cp 0x2500 --cell 10x20 --metric size=3 --info",
        "sprite --cp 0x2500 --cell 10x20 --metric box_thickness=-1 --info", "sheet --cell 10x20", "sheet -o x.png"}) {
    const Output output = tool(args);
    EXPECT_EQ(output.status, 2) << args;
    EXPECT_NE(output.errors.find("usage:"), std::string::npos) << args;
  }
  // Here "0x20" is a width of 0 and a height of 20, not a hexadecimal number. It parses, so the
  // failure comes later, with status 1 and the error's name.
  const Output zero = tool("sprite --cp 0x2500 --cell 0x20 --info");
  EXPECT_EQ(zero.status, 1);
  EXPECT_NE(zero.errors.find("InvalidWidth"), std::string::npos) << zero.errors;
}
