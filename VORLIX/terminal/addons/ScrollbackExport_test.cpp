#include "terminal/addons/ScrollbackExport.h"

#include <sys/stat.h>
#include <time.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;
using Asked = testing::ScriptedInteraction::Kind;
using testing::readFile;
using testing::writeFile;

// The local time of the moment as the C library writes it.
std::string localStamp(double seconds) {
  const time_t time = static_cast<time_t>(seconds);
  tm local{};
  localtime_r(&time, &local);
  std::array<char, 32> text{};
  strftime(text.data(), text.size(), "%Y-%m-%d %H%M%S", &local);
  return text.data();
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

TEST(ScrollbackExport, TheSuggestedNameIsTheFlattenedTitleAndTheMoment) {
  constexpr double seconds = 1'777'627'845;
  const std::string stamp = localStamp(seconds);
  struct Case {
    std::string_view title;
    std::string name;
  };
  const std::vector<Case> cases{
      {"~/src/app", "~-src-app"},
      {"", "terminal"},
      {" \t\n ", "terminal"},
      {"  vim a/b.c \n", "vim a-b.c"},
      {"/", "-"},
      {"héllo", "héllo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(ScrollbackExport::suggestedFileName(c.title, Date::fromSecondsSince1970(seconds)),
              c.name + " \u2014 " + stamp + ".txt");
  }
}

TEST(ScrollbackExport, TheFileIsReplacedWholeWithTheTextAsADocument) {
  testing::TemporaryFolder folder;
  const std::filesystem::path target = folder.path() / "out.txt";
  writeFile(target, "an older and much longer export\n");
  const std::string text = "$ ls\nsrc  \xE2\x80\x94  \xF0\x9F\x98\x80\n\n";
  ASSERT_TRUE(ScrollbackExport::write(target, text).has_value());
  EXPECT_EQ(readFile(target), text);
  EXPECT_THAT(namesIn(folder.path()), ElementsAre("out.txt"));

  const mode_t mask = umask(0);
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);

  ASSERT_TRUE(ScrollbackExport::write(target, "").has_value());
  EXPECT_EQ(readFile(target), "");
}

TEST(ScrollbackExport, AFailedWriteIsAnErrorAndLeavesNoPartialFile) {
  testing::TemporaryFolder folder;
  const auto missing = ScrollbackExport::write(folder.path() / "gone" / "out.txt", "text");
  ASSERT_FALSE(missing.has_value());
  EXPECT_FALSE(missing.error().message.empty());

  // A folder in the way cannot be replaced by a file.
  std::filesystem::create_directories(folder.path() / "taken" / "inside");
  EXPECT_FALSE(ScrollbackExport::write(folder.path() / "taken", "text").has_value());
  EXPECT_THAT(namesIn(folder.path()), ElementsAre("taken"));
  EXPECT_THAT(namesIn(folder.path() / "taken"), ElementsAre("inside"));
}

// A pane titled ~/src/app whose text changes at every read of the core.
class ScrollbackExportDialog : public ::testing::Test {
 protected:
  ScrollbackExportDialog() {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/cat";
    pane = SurfaceViewModel::create(*app, configuration);
    pane->titleState.title.set("~/src/app");
    pane->cachedScreenContents.emplace([this] { return "screen " + std::to_string(++reads) + "\n"; }, 500ms, queue);
  }
  void TearDown() override {
    pane.reset();
    queue.runUntilIdle();
  }

  void exportTo(std::optional<std::filesystem::path> chosen) {
    interaction.answerChoice(chosen ? std::optional(chosen->string()) : std::nullopt);
    testing::blockingWait(ScrollbackExport::presentScrollbackExport(pane, window, interaction, moment), queue);
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  testing::ScriptedInteraction interaction;
  const WindowId window{7};
  const Date moment = Date::fromSecondsSince1970(1'777'627'845);
  int reads = 0;
};

TEST_F(ScrollbackExportDialog, TheChosenFileGetsTheTextReadOnceForExportsWithinHalfASecond) {
  exportTo(folder.path() / "first.txt");
  queue.advance(400ms);
  exportTo(folder.path() / "second.log");
  EXPECT_EQ(readFile(folder.path() / "first.txt"), "screen 1\n");
  EXPECT_EQ(readFile(folder.path() / "second.log"), "screen 1\n");
  queue.advance(200ms);
  exportTo(folder.path() / "first.txt");
  EXPECT_EQ(readFile(folder.path() / "first.txt"), "screen 2\n");

  const testing::ScriptedInteraction::Question& asked = interaction.asked().front();
  EXPECT_EQ(asked.kind, Asked::chooseSaveLocation);
  EXPECT_EQ(asked.chooser.title, "Export Scrollback");
  EXPECT_EQ(asked.chooser.suggestedName, "~-src-app \u2014 " + localStamp(1'777'627'845) + ".txt");
  EXPECT_THAT(asked.chooser.nameFilters, ElementsAre("Plain text (*.txt)", "Log (*.log)"));
  EXPECT_EQ(asked.chooser.sheetOn, window);
  EXPECT_EQ(interaction.asked().size(), 3U);
}

TEST_F(ScrollbackExportDialog, ACancelWritesNothingAndAFailedWriteWarnsOnTheWindow) {
  exportTo(std::nullopt);
  EXPECT_EQ(reads, 0);
  exportTo(folder.path() / "gone" / "out.txt");
  ASSERT_EQ(interaction.asked().size(), 3U);
  const testing::ScriptedInteraction::Question& warned = interaction.asked().back();
  EXPECT_EQ(warned.kind, Asked::warning);
  EXPECT_EQ(warned.sheetOn, window);
  EXPECT_THAT(warned.message, ::testing::HasSubstr("gone/out.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "gone"));
}

TEST_F(ScrollbackExportDialog, APaneWithoutItsCoreSurfaceExportsAnEmptyFile) {
  std::shared_ptr<SurfaceViewModel> detached = testing::makeShellPane(*app);
  detached->surfaceModel.reset();
  interaction.answerChoice((folder.path() / "empty.txt").string());
  testing::blockingWait(ScrollbackExport::presentScrollbackExport(detached, window, interaction, moment), queue);
  EXPECT_EQ(readFile(folder.path() / "empty.txt"), "");
  EXPECT_EQ(interaction.asked().size(), 1U);
  detached.reset();
}

}  // namespace
}  // namespace vorlix
