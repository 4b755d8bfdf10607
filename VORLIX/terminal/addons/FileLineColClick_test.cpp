/*
 * Covers the way from a click to an opened token, first the cell arithmetic alone and then
 * openLink on a real pane. The fixture gives the pane fixed text, cell size and folder, and
 * replaces both openers with recorders. click() aims at a cell, and the tests compare its result
 * with what the recorders took.
 */
#include "terminal/addons/FileLineColClick.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using FileLineColClick::Cell;
using FileLineColClick::cellAt;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// The point (29.9, 20) with cells 10 by 20 gives row 1, column 2, and (199, 99) gives the last
// cell, row 4, column 19. Points on the right or bottom edge are already outside, and a zero cell
// width or height gives no cell.
TEST(FileLineColClickCell, CountsCellsFromTheTopLeftOverTheWholeView) {
  struct Case {
    Point point;
    Size cellSize;
    std::optional<Cell> cell;
  };
  const Size bounds{200, 100};
  const std::vector<Case> cases{
      {{0, 0}, {10, 20}, Cell{0, 0}},
      {{29.9, 20}, {10, 20}, Cell{1, 2}},
      {{199, 99}, {10, 20}, Cell{4, 19}},
      {{200, 50}, {10, 20}, std::nullopt},
      {{50, 100}, {10, 20}, std::nullopt},
      {{-1, 5}, {10, 20}, std::nullopt},
      {{5, 5}, {0, 20}, std::nullopt},
      {{5, 5}, {10, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cellAt(c.point, bounds, c.cellSize), c.cell) << c.point.x << "," << c.point.y;
  }
}

struct Opened {
  std::string text;
  std::optional<std::string> workingDirectory;
  bool operator==(const Opened&) const = default;
};

// A pane showing a file reference, a web link and an address Qt would not
// take, with cells 10 by 20 points in a view of 400 by 100.
class FileLineColClickOpen : public ::testing::Test {
 protected:
  FileLineColClickOpen() {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/cat";
    pane = SurfaceViewModel::create(*app, configuration);
    pane->cellSize.set({10, 20});
    pane->pwd.set(std::string("/work/project"));
    // Four rows, the second of them empty. The file reference covers columns 4 to 18 of row 0, and
    // the link in row 2 starts at column 3. The tests' cell numbers rest on this exact text.
    pane->cachedVisibleContents.emplace(
        [] { return std::string("see src/main.c:42:7 here\n\nat https://example.com/x ok\nhttps://bad|x.c/y"); }, 500ms,
        queue);
    openers.openAddress = [this](const std::string& address) {
      // Stands for a handler that finds the text to be no address, which sends the last row's link
      // on to the editor.
      if (address.find('|') != std::string::npos) return false;
      addresses.push_back(address);
      return true;
    };
    openers.openInEditor = [this](std::string_view text, const std::optional<std::string>& folder) {
      edited.push_back({std::string(text), folder});
      return editorFindsFile;
    };
  }
  void TearDown() override {
    // The pane goes first and the queue is drained after it, so work queued by its end runs while
    // the app and the folder still exist.
    pane.reset();
    queue.runUntilIdle();
  }

  // The middle of the cell.
  bool click(std::size_t row, std::size_t column) {
    // Row 0, column 4 becomes the point (45, 10).
    return FileLineColClick::openLink(*pane, {column * 10.0 + 5, row * 20.0 + 10}, {400, 100}, openers);
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  FileLineColClick::Openers openers;
  bool editorFindsFile = true;
  std::vector<Opened> edited;
  std::vector<std::string> addresses;
};

TEST_F(FileLineColClickOpen, AFileReferenceOpensInTheEditorBelowThePanesFolderFromAnyOfItsCells) {
  // The first and the last column of the reference, so both ends of its range are checked.
  EXPECT_TRUE(click(0, 4));
  EXPECT_TRUE(click(0, 18));
  EXPECT_THAT(edited, ElementsAre(Opened{"src/main.c:42:7", "/work/project"}, Opened{"src/main.c:42:7", "/work/project"}));
  EXPECT_THAT(addresses, IsEmpty());
}

TEST_F(FileLineColClickOpen, AWebLinkOpensWithTheDesktopAndOneThatIsNoAddressGoesToTheEditor) {
  EXPECT_TRUE(click(2, 3));
  EXPECT_THAT(addresses, ElementsAre("https://example.com/x"));
  EXPECT_THAT(edited, IsEmpty());

  editorFindsFile = false;
  // The address opener refuses this link and the editor finds no file, so the click is reported as
  // unused, though the editor was asked.
  EXPECT_FALSE(click(3, 2));
  EXPECT_THAT(edited, ElementsAre(Opened{"https://bad|x.c/y", "/work/project"}));
}

TEST_F(FileLineColClickOpen, ClicksBesideTokensBelowTheRowsOrWithoutAFileReachTheTerminal) {
  // The blank just before the reference, the one just after its last column 18, the empty row, and
  // plain text before the link.
  for (const auto& [row, column] : std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {0, 19}, {1, 0}, {2, 1}}) {
    EXPECT_FALSE(click(row, column)) << row << "," << column;
  }
  // The view is five cells high but the text has only rows 0 to 3, so y 90 lands in row 4, below
  // the last line.
  EXPECT_FALSE(FileLineColClick::openLink(*pane, {45, 90}, {400, 100}, openers));  // row 4 of 4 rows
  EXPECT_THAT(edited, IsEmpty());

  editorFindsFile = false;
  EXPECT_FALSE(click(0, 4));
  pane->cellSize.set({});
  EXPECT_FALSE(click(0, 4));
  // Only the first of the two clicks reached the editor; without a cell size the second stopped
  // before any token was looked up.
  EXPECT_EQ(edited.size(), 1U);
  EXPECT_THAT(addresses, IsEmpty());
}

TEST_F(FileLineColClickOpen, WithoutAFolderTheReferenceIsTakenAsWritten) {
  // The editor opener still gets the text unchanged, with no folder to resolve it against.
  pane->pwd.set(std::nullopt);
  EXPECT_TRUE(click(0, 4));
  EXPECT_THAT(edited, ElementsAre(Opened{"src/main.c:42:7", std::nullopt}));
}

}  // namespace
}  // namespace vorlix
