#include "terminal/addons/ScrollbackExport.h"

#include <sys/stat.h>
#include <time.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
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

}  // namespace
}  // namespace vorlix
