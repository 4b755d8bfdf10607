/*
 * Checks the text made from chosen paths on its own, then the whole way from the chooser to the
 * terminal. The first test is a table over attachmentText; the AttachingFiles tests run a real
 * pane, with scripted choices in place of the user, and read the result from the viewport or the
 * log.
 */
#include "terminal/addons/TerminalFileAttachment.h"

#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(TerminalFileAttachment, TypesEachPathInThePanesFormAndNeverOneWithAControlCharacter) {
  struct Case {
    std::vector<std::string> paths;
    bool agentPane;
    AttachmentText typed;
  };
  // The rows cover shell escaping, the "@" form, a mix in which only the good path survives, and
  // choices with nothing left, where the text is none and not empty. The last row's control
  // character takes two bytes.
  const Case cases[] = {
      {{"/srv/My File (1).txt", "/tmp/a&b;c|d"}, false,
       {.text = "/srv/My\\ File\\ \\(1\\).txt /tmp/a\\&b\\;c\\|d "}},
      {{"/srv/My File.txt", "/tmp/x"}, true, {.text = "@/srv/My\\ File.txt @/tmp/x "}},
      {{"/tmp/a\nrm -rf ~", "/tmp/ok", "/tmp/\x1b[2J"}, false, {.text = "/tmp/ok ", .dropped = 2}},
      {{"/tmp/\x7f"}, true, {.text = std::nullopt, .dropped = 1}},
      {{"/tmp/\xc2\x9b"}, false, {.text = std::nullopt, .dropped = 1}},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(attachmentText(row.paths, row.agentPane), row.typed) << row.paths.front();
  }
}

class AttachingFiles : public ::testing::Test {
 protected:
  AttachingFiles() { Interaction::install(interaction); }
  // Lets attach tasks still on the queue finish while the app and the scripted answers exist.
  void TearDown() override { main.runUntilIdle(); }

  // cat prints nothing of its own, so typed text shows up in the viewport without a prompt around
  // it.
  std::shared_ptr<SurfaceViewModel> pane() {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/cat";
    return SurfaceViewModel::create(*app, configuration);
  }

  // Declared first and so destroyed last, after the app and the log capture.
  testing::ManualMainQueue main;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  testing::ScriptedInteraction interaction;
  testing::LogCapture log;
};

TEST_F(AttachingFiles, AsksForFilesInTheFolderAndTypesTheirPathsWithoutEnter) {
  const std::shared_ptr<SurfaceViewModel> cat = pane();
  // Scripted before the attach, so that the answer is ready when the chooser is asked for.
  interaction.answerChoice("/srv/My File.txt");
  attachFilesToTerminalPane(*cat, "/srv");
  // The trailing space is part of the match, as the text ends with one.
  const auto shown = [&] {
    return testing::viewportText(cat->surface()).find("/srv/My\\ File.txt ") != std::string::npos;
  };
  // The text travels through a running terminal, so the test polls for up to ten seconds instead
  // of draining the queue once.
  ASSERT_TRUE(main.runUntil(shown, 10s)) << testing::viewportText(cat->surface());
  ASSERT_EQ(interaction.asked().size(), 1U);
  const ChooserOptions& asked = interaction.asked().front().chooser;
  EXPECT_EQ(asked.message, "Choose files to reference in this terminal pane.");
  EXPECT_EQ(asked.prompt, "Attach");
  EXPECT_EQ(asked.directory, "/srv");
}

TEST_F(AttachingFiles, RefusesAReadOnlyPaneAndAChoiceOfControlCharactersOnly) {
  const std::shared_ptr<SurfaceViewModel> cat = pane();
  cat->readonly.set(true);
  attachFilesToTerminalPane(*cat, std::nullopt);
  main.runUntilIdle();
  // The refusal comes before the chooser: the user is not asked for files that could not be typed.
  EXPECT_THAT(interaction.asked(), IsEmpty());
  EXPECT_THAT(log.lines(), Contains(HasSubstr("target pane is read-only; attach not started")));

  cat->readonly.set(false);
  // The only path holds a line break, so one path is dropped and none is left, which logs both
  // messages below.
  interaction.answerChoice("/tmp/a\nreboot");
  attachFilesToTerminalPane(*cat, std::nullopt);
  main.runUntilIdle();
  EXPECT_THAT(log.lines(), Contains(HasSubstr("dropped 1 path(s) containing control characters")));
  EXPECT_THAT(log.lines(), Contains(HasSubstr("refusing to insert path(s) containing control characters")));
}

}  // namespace
}  // namespace vorlix
