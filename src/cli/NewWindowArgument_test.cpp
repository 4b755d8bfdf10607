/*
 * Checks the rewriting of single words against real folders and a link in a temporary directory.
 * The fixture's rewrite turns each outcome into a string, so that tables can compare texts,
 * removals and errors alike, and frees the text at once. Only the class name stays allocated
 * between calls; TearDown frees it and then expects no live bytes. A last test, outside the
 * fixture, makes allocation fail.
 */
#include "cli/NewWindowArgument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"

namespace nimbrel::cli::newWindow {
namespace {

using platform::testing::TestEnvironment;
using testing::CountingAllocator;
using testing::FailingAllocator;
using testing::TemporaryDirectory;

// A home with a projects folder, and a working directory holding a folder,
// a link to the projects and a folder named "~".
class NewWindowArgument : public ::testing::Test {
 protected:
  // The link's target is relative to the folder that holds it, so "../home/projects" leads from
  // "work" to the home's projects.
  NewWindowArgument() {
    std::filesystem::create_directories(directory / "home/projects");
    std::filesystem::create_directories(directory / "work/relative");
    std::filesystem::create_directories(directory / "work/~");
    std::filesystem::create_directory_symlink("../home/projects", directory / "work/link");
    environment.variables = {{"HOME", directory / "home"}};
  }

  // The forwarded text, "<none>" when the argument is taken out, or the error.
  std::string rewrite(std::string_view argument) {
    const platform::Directory working = *platform::Directory::open(directory / "work");
    const Result<std::optional<std::string_view>> result =
        rewriteArgument(options, allocator, argument, {environment, working});
    if (!result) return std::string(errorName(result.error()));
    if (!*result) return "<none>";
    std::string text(**result);
    // Reads one byte past the view, which is within the allocation because of the terminator.
    EXPECT_EQ((*result)->data()[text.size()], '\0');
    allocator.free(const_cast<char*>((*result)->data()), text.size() + 1, 1);
    return text;
  }

  void TearDown() override {
    if (options.class_) allocator.free(const_cast<char*>(options.class_->data()), options.class_->size() + 1, 1);
    // Names replaced by a later class word must have been released by rewriteArgument itself, or
    // their bytes would still count here.
    EXPECT_EQ(allocator.live_bytes, 0u);
  }

  TemporaryDirectory directory;
  TestEnvironment environment;
  CountingAllocator allocator;
  Options options;
};

TEST_F(NewWindowArgument, ClassIsTakenOut) {
  EXPECT_EQ(rewrite("--class= first.name\t"), "<none>");
  EXPECT_EQ(options.class_, "first.name");
  EXPECT_EQ(options.class_->data()[options.class_->size()], '\0');
  EXPECT_EQ(rewrite("--class=second"), "<none>");
  EXPECT_EQ(options.class_, "second") << "the last one counts";
  EXPECT_EQ(rewrite("--class"), "--class") << "without = it is no class flag";
}

struct ForwardCase {
  std::string argument;
  std::string forwarded;
  bool working_directory_forwarded;
  const char* why;
};

TEST_F(NewWindowArgument, Forwarding) {
  const std::string home = directory / "home";
  const std::string work = directory / "work";
  const ForwardCase cases[] = {
      {"--font-size=12", "--font-size=12", false, "other flags as they are"},
      {"--working-directory", "--working-directory", false, "without = it is no working directory"},
      {"--working-directory= home ", "--working-directory= home ", false, "home, blanks kept"},
      {"--working-directory=\tinherit", "--working-directory=\tinherit", false, "inherit, blanks kept"},
      {"--working-directory=~/projects", "--working-directory=" + home + "/projects", true, "under the home"},
      {"--working-directory=relative", "--working-directory=" + work + "/relative", true, "relative to here"},
      {"--working-directory= relative\n", "--working-directory=" + work + "/relative", true, "trimmed"},
      {"--working-directory=link", "--working-directory=" + home + "/projects", true, "links resolved"},
      {"--working-directory=~", "--working-directory=" + work + "/~", true, "~ alone is a relative name"},
      {"--working-directory=" + home, "--working-directory=" + home, true, "absolute"},
      {"--working-directory=missing", "FileNotFound", false, "nothing forwarded"},
  };
  for (const auto& c : cases) {
    // rewriteArgument sets this flag but does not clear it, so without the reset one forwarded
    // directory would show in the cases after it.
    options.working_directory_forwarded = false;
    EXPECT_EQ(rewrite(c.argument), c.forwarded) << c.why;
    EXPECT_EQ(options.working_directory_forwarded, c.working_directory_forwarded) << c.why;
  }
}

TEST_F(NewWindowArgument, HomeFailures) {
  environment.variables.clear();
  // With HOME gone too, nothing is left to find the home directory from.
  environment.accounts = platform::testing::noAccount;
  EXPECT_EQ(rewrite("--working-directory=~/projects"), "HomeDetectionFailed");
  // 1 + 1020 bytes of home and 9 of "/projects" make 1030, more than the 1024-byte buffer holds.
  environment.variables = {{"HOME", "/" + std::string(1020, 'h')}};
  EXPECT_EQ(rewrite("--working-directory=~/projects"), "BufferTooSmall");
  // 1 + 1014 + 9 is exactly 1024: joining the home succeeds, and the length check after it refuses
  // the path.
  environment.variables = {{"HOME", "/" + std::string(1014, 'h')}};
  EXPECT_EQ(rewrite("--working-directory=~/projects"), "NameTooLong") << "1024 bytes fit, but are too long a path";
  // The same length check without a home: 1024 bytes are refused before the path is looked up.
  EXPECT_EQ(rewrite("--working-directory=" + std::string(1024, 'r')), "NameTooLong");
}

TEST(NewWindowArgumentMemory, FailedAllocationsAreReported) {
  TestEnvironment environment;
  const platform::Directory working = *platform::Directory::open("/");
  // One word for each place that copies: the class name, a resolved path, a kept "home" and a
  // plain word. Each needs a single allocation, so failing the first one is enough.
  for (const std::string_view argument : {"--class=name", "--working-directory=/", "--working-directory=home", "-x"}) {
    FailingAllocator allocator(1);
    Options options;
    const auto result = rewriteArgument(options, allocator, argument, {environment, working});
    EXPECT_EQ(result.error(), Error::OutOfMemory) << argument;
    // The options must be untouched after a failure, since both fields are set only once the copy
    // exists.
    EXPECT_FALSE(options.class_);
    EXPECT_FALSE(options.working_directory_forwarded);
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

}  // namespace
}  // namespace nimbrel::cli::newWindow
