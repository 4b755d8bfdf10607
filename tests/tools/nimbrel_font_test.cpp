#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;

struct Output {
  std::vector<std::string> lines;
  std::string errors;
  int status = -1;  // the exit status
};

class NimbrelFont : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("nimbrel-font-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static std::string fixture(const std::string& name) {
    return std::string(NIMBREL_FONT_FIXTURES_DIR) + "/" + name + ".ttf";
  }

  Output tool(const std::string& args) {
    const std::string errors = (dir_ / "stderr").string();
    const std::string command = std::string("'") + NIMBREL_FONT_TOOL + "' " + args + " 2> '" + errors + "'";
    Output output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) output.lines.push_back(line);
    std::ifstream in(errors);
    output.errors.assign(std::istreambuf_iterator<char>(in), {});
    return output;
  }

  std::filesystem::path dir_;
};

TEST_F(NimbrelFont, PrintsTheFaceThenTheGrid) {
  // The fixture's design at 10 pixels per em (scripts/gen-font-fixtures).
  const Output output = tool("metrics '" + fixture("post-thickness-zero") + "' --size 10");
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.errors, "");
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
  EXPECT_THAT(output.lines, Contains("face.px_per_em=24"));
  // A line of 26.4 pixels rounds to 26, less 2.
  EXPECT_THAT(output.lines, Contains("grid.cell_height=24"));
  EXPECT_THAT(output.lines, Contains("grid.cursor_height=26"));
  // 60 units at 0.024 pixels are 1.44, rounded up to 2, and 200% more.
  EXPECT_THAT(output.lines, Contains("grid.box_thickness=6"));
  EXPECT_THAT(output.lines, Contains("grid.underline_thickness=2"));
}

TEST_F(NimbrelFont, WarningsGoToStandardError) {
  const Output output = tool("metrics '" + fixture("wide-water") + "' --size 10");
  EXPECT_EQ(output.status, 0);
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
  for (const Case& c : cases) {
    const Output output = tool(c.args);
    EXPECT_EQ(output.status, c.status) << c.args;
    EXPECT_THAT(output.errors, ::testing::StartsWith("nimbrel-font: ")) << c.args;
    EXPECT_TRUE(output.lines.empty()) << c.args;
  }
}

}  // namespace
