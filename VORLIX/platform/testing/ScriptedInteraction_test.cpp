/*
 * Drives the scripted Interaction from coroutines on a queue the test runs by hand, and checks
 * both the answers handed back and the questions recorded. The first test queues its answers, then
 * asks in the same order. The second leaves two sheets unanswered and destroys the fake, so that
 * only its destructor can finish them.
 */
#include "platform/testing/ScriptedInteraction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/BlockingWait.h"

namespace vorlix::testing {
namespace {

using ::testing::ElementsAre;

TEST(ScriptedInteraction, AnswersFromItsScriptAndRecordsTheQuestions) {
  ManualMainQueue queue;
  ScriptedInteraction interaction;
  interaction.answerConfirm(1);
  interaction.answerPrompt(0, "build");
  interaction.answerChoice("/home/u/project");
  interaction.answerChoice(std::nullopt);
  // Four answers serve these five questions, since an alert takes none. The asks must keep the
  // order the answers were queued in.
  const auto ask = [&]() -> Task<std::string> {
    co_await interaction.alert("Saved", "All is well.");
    const std::vector<std::string> buttons = {"Quit", "Cancel"};
    const int button = co_await interaction.confirm("Quit?", "Panes are running.", buttons);
    std::vector<std::string> ok{"OK", "Cancel"};
    const PromptAnswer named = co_await interaction.prompt("Name", "A tab name.", "zsh", "", ok);
    ChooserOptions project;
    project.title = "Choose Project Folder";
    project.prompt = "Use Folder";
    const auto folder = co_await interaction.chooseFolder(project);
    ChooserOptions save_as;
    save_as.title = "Export";
    save_as.suggestedName = "chat.md";
    const auto save = co_await interaction.chooseSaveLocation(save_as);
    co_return std::to_string(button) + " " + std::to_string(named.button) + named.text + " " + folder.value_or("-") + " " + save.value_or("-");
  };
  // "1" is the confirmation's button index, "0build" the prompt's button and text run together,
  // and the final "-" stands for the cancelled chooser.
  EXPECT_EQ(blockingWait(ask(), queue), "1 0build /home/u/project -");
  ASSERT_EQ(interaction.asked().size(), 5u);
  EXPECT_EQ(interaction.asked()[0].kind, ScriptedInteraction::Kind::alert);
  EXPECT_EQ(interaction.asked()[1].message, "Quit?");
  EXPECT_THAT(interaction.asked()[1].buttons, ElementsAre("Quit", "Cancel"));
  EXPECT_EQ(interaction.asked()[2].kind, ScriptedInteraction::Kind::prompt);
  EXPECT_EQ(interaction.asked()[2].initialText, "zsh");
  EXPECT_EQ(interaction.asked()[3].chooser.prompt, "Use Folder");
  EXPECT_EQ(interaction.asked()[4].kind, ScriptedInteraction::Kind::chooseSaveLocation);
  EXPECT_EQ(interaction.unanswered(), 0u);
}

// `answers` is a reference, so the vector must outlive the coroutine and is declared outside the
// interaction's scope.
Task<void> askSheet(Interaction& interaction, SheetQuestion question, std::vector<int>& answers) {
  answers.push_back(co_await interaction.sheet(std::move(question)));
}

TEST(ScriptedInteraction, ASheetStillUpWhenItGoesAnswersItsCancel) {
  ManualMainQueue queue;
  const std::vector<std::string> buttons{"Close", "Cancel"};
  std::vector<SheetQuestion> questions(2, SheetQuestion("Close?", "", buttons, WindowId{1}));
  // The only difference between the two questions: the first falls back to its last button, index
  // 1, the second to noButton.
  questions[1].lastButtonCancels = false;
  std::vector<int> answers;
  {
    ScriptedInteraction interaction;
    for (const SheetQuestion& question : questions) {
      static_cast<void>(spawn(askSheet(interaction, question, answers), TaskContext(queue)));
    }
    // Both coroutines must have reached their sheet before the scope ends, or the destructor would
    // have nothing to cancel.
    queue.runUntilIdle();
    EXPECT_THAT(interaction.sheetsShown(), ::testing::SizeIs(2));
  }
  queue.runUntilIdle();
  EXPECT_THAT(answers, ElementsAre(1, SheetQuestion::noButton));
}

}  // namespace
}  // namespace vorlix::testing
