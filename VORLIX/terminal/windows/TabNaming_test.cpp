// Naming a tab with AI and asking for its title, with a recording naming
// service and a scripted user.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Continuation.h"
#include "base/testing/LogCapture.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TabbedWindows.h"
#include "terminal/windows/TabNamingService.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::LogCapture;
using testing::ScriptedInteraction;
using testing::TabbedWindows;

// Scrubs by marking the text, and answers each request when the test says.
class RecordingNamingService final : public TabNamingService {
 public:
  // Registers itself for its lifetime. The registry holds this very address, which is why copying
  // is ruled out below.
  RecordingNamingService() { install(this); }
  ~RecordingNamingService() override {
    install(nullptr);
    EXPECT_TRUE(pending_.empty()) << "a request was never answered";
  }
  RecordingNamingService(const RecordingNamingService&) = delete;
  RecordingNamingService& operator=(const RecordingNamingService&) = delete;

  Expected<std::optional<std::string>> apiKey() override { return key; }
  Expected<std::string> scrub(const std::string& text) override {
    // Fails before recording, so `scrubbed` lists only the texts that were really scrubbed.
    if (!scrubs) return std::unexpected(UnavailableTabNamingService::unavailable());
    scrubbed.push_back(text);
    // The mark lets a test tell scrubbed text from raw text in the request.
    return "[scrubbed] " + text;
  }
  // Records the request, then suspends. The waiter only queues the continuation, so the naming
  // stays in flight until answer() resumes it.
  Task<Expected<std::string>> requestTitle(TabTitleRequest request, std::string key) override {
    requests.emplace_back(std::move(request), std::move(key));
    const std::function<void(Continuation<Expected<std::string>>)> wait =
        [this](Continuation<Expected<std::string>> answer) { pending_.push_back(std::move(answer)); };
    co_return co_await withContinuation<Expected<std::string>>(wait);
  }

  // Answers the oldest request waiting.
  void answer(Expected<std::string> text) {
    ASSERT_FALSE(pending_.empty());
    // Taken off the queue before it is resumed, so whatever the resumption runs finds only the
    // requests still waiting.
    Continuation<Expected<std::string>> next = std::move(pending_.front());
    pending_.pop_front();
    next.resume(std::move(text));
  }

  // Can be set to a key, to none or to an error, the three outcomes that renameTabWithAI tells
  // apart.
  Expected<std::optional<std::string>> key = std::optional<std::string>("sk-test");
  bool scrubs = true;
  std::vector<std::string> scrubbed;
  std::vector<std::pair<TabTitleRequest, std::string>> requests;

 private:
  std::deque<Continuation<Expected<std::string>>> pending_;
};

// Replaces any contents the pane had, so a test can change what is on screen midway. The closure
// owns its text.
void showText(SurfaceViewModel& pane, std::string text, TabbedWindows& desktop) {
  pane.cachedScreenContents.emplace([text = std::move(text)] { return text; }, std::chrono::seconds(1),
                                    desktop.windows.queue);
}

// Keeps only the lines of the namer's own category, so that tests can compare whole lists without
// other parts' logging getting in.
std::vector<std::string> namerLines(const LogCapture& log) {
  std::vector<std::string> lines;
  for (const testing::LogEntry& entry : log.entries()) {
    if (entry.category == "tab-ai-namer") lines.push_back(entry.message);
  }
  return lines;
}

// One tab whose pane shows a short session, with a naming service that waits for answers. Members
// are destroyed in reverse order, so the service is uninstalled, and checked for unanswered
// requests, before the windows go.
class TabNaming : public ::testing::Test {
 protected:
  TabNaming() { showText(*pane(), "$ make test\nall 12 passed\n", desktop); }
  std::shared_ptr<SurfaceViewModel> pane() const { return desktop.tabs[0]->focusedSurface(); }

  LogCapture log;
  TabbedWindows desktop{1};
  RecordingNamingService service;
};

TEST_F(TabNaming, SendsTheScrubbedTailAndMakesTheCleanedAnswerTheTitle) {
  ASSERT_NE(pane(), nullptr);
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  ASSERT_EQ(service.requests.size(), 1U);
  // The final line feed is gone: the tail is trimmed before it is scrubbed.
  EXPECT_EQ(service.scrubbed, std::vector<std::string>{"$ make test\nall 12 passed"});
  const auto& [request, key] = service.requests[0];
  EXPECT_EQ(request.userText, "[scrubbed] $ make test\nall 12 passed");
  EXPECT_EQ(request.model.rawValue, "claude-haiku-4-5-20251001");
  EXPECT_EQ(request.maxOutputTokens, 50);
  EXPECT_EQ(request.thinkingBudget, std::nullopt);
  EXPECT_FALSE(request.cacheSystemPrompt);
  EXPECT_EQ(key, "sk-test");

  // The curly quotes show that the answer is cleaned on its way to the override.
  service.answer(std::string("\u201CRunning tests\u201D"));
  desktop.settle();
  EXPECT_EQ(desktop.tabs[0]->titleOverride, "Running tests");
}

TEST_F(TabNaming, RefusesASecondNamingWhileOneRuns) {
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  // The first request is still unanswered, so this call gets through the key and scrub checks and
  // stops at the in-flight mark.
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  EXPECT_EQ(service.requests.size(), 1U);
  EXPECT_EQ(namerLines(log), std::vector<std::string>{"rename: already in flight for this controller"});
  // A pair of quotes cleans to nothing. That counts as a finished naming: the override stays
  // unset, but the mark is removed.
  service.answer(std::string("\"\""));
  desktop.settle();
  EXPECT_EQ(desktop.tabs[0]->titleOverride, std::nullopt);
  // Once the mark is gone a new naming runs.
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  EXPECT_EQ(service.requests.size(), 2U);
  service.answer(std::string("Build"));
  desktop.settle();
  EXPECT_EQ(desktop.tabs[0]->titleOverride, "Build");
  EXPECT_EQ(namerLines(log)[1], "rename: cleaned title was empty, leaving override unchanged");
}

// Only an empty key is refused; spaces are neither trimmed nor taken for a missing key.
TEST_F(TabNaming, SendsAKeyOfSpacesUnchanged) {
  service.key = std::optional<std::string>("   ");
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  ASSERT_EQ(service.requests.size(), 1U);
  EXPECT_EQ(service.requests[0].second, "   ");
  service.answer(std::string("x"));
  desktop.settle();
}

TEST_F(TabNaming, AWindowClosedMeanwhileStillGetsItsAnswer) {
  const std::weak_ptr<TerminalController> weak = desktop.tabs[0];
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  ASSERT_EQ(service.requests.size(), 1U);
  desktop.view(0).close();
  // Drops the test's own hold on the controller, leaving the suspended naming to keep it alive.
  desktop.tabs.clear();
  desktop.settle();
  ASSERT_FALSE(weak.expired()) << "the request keeps its controller";
  // Held here too, to be read after the request let go of it.
  const std::shared_ptr<TerminalController> controller = weak.lock();
  service.answer(std::string("Closed tab"));
  desktop.settle();
  EXPECT_EQ(controller->titleOverride, "Closed tab");
  // By now the task and the posted erase have both let go, so the reference above is the last one.
  EXPECT_EQ(controller.use_count(), 1);
  EXPECT_TRUE(desktop.interaction.asked().empty());
}

// Goes through three refusals in turn: an empty key, a failing scrubber and a blank screen. The
// first two show an alert, the third only logs.
TEST_F(TabNaming, TellsWhyNothingIsSent) {
  // Reads the latest question and checks that it is a notice on the first tab's window.
  const auto alertOf = [this] {
    const std::vector<ScriptedInteraction::Question>& asked = desktop.interaction.asked();
    if (asked.empty()) return std::string("(none)");
    EXPECT_EQ(asked.back().kind, ScriptedInteraction::Kind::inform);
    EXPECT_EQ(asked.back().message, "AI Tab Naming");
    EXPECT_EQ(asked.back().sheetOn, desktop.id(0));
    return asked.back().informative;
  };
  service.key = std::optional<std::string>("");
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  EXPECT_EQ(alertOf(), "Set an Anthropic API key in Settings \u2192 API Keys to use AI tab naming.");

  // No scrubber: nothing leaves the process.
  service.key = std::optional<std::string>("sk-test");
  service.scrubs = false;
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  EXPECT_EQ(alertOf(), "Couldn't rename tab: AI tab naming needs a model provider, and none is installed yet");

  service.scrubs = true;
  // White space alone trims to an empty tail, so neither the scrubber nor the service is asked.
  showText(*pane(), " \n\t", desktop);
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  EXPECT_TRUE(service.requests.empty());
  // Empty after all three attempts: the first stopped at the key, the second failed before
  // recording, the third had no text.
  EXPECT_TRUE(service.scrubbed.empty());
  // The empty key leaves no line here, since that path shows its alert without logging.
  EXPECT_EQ(namerLines(log), (std::vector<std::string>{
                                 "AI rename failed: AI tab naming needs a model provider, and none is installed yet",
                                 "rename: empty scrollback, nothing to summarize"}));
}

// With no service installed the key lookup is the first call to fail. The user is told that no
// provider is there, not that a key is missing, and is told once.
TEST(TabNamingStandIn, ReportsTheNamingUnavailable) {
  TabbedWindows desktop(1);
  desktop.tabs[0]->renameTabWithAI();
  desktop.settle();
  ASSERT_EQ(desktop.interaction.asked().size(), 1U);
  EXPECT_EQ(desktop.interaction.asked()[0].informative,
            "Couldn't rename tab: AI tab naming needs a model provider, and none is installed yet");
}

// The prompt for a tab's title, whose answer the override takes.
TEST(TabTitlePrompt, StoresWhatTheUserConfirms) {
  const struct {
    std::optional<std::string> before;
    int button;
    std::string text;
    std::optional<std::string> after;
  } cases[] = {
      {std::nullopt, 0, "Work", "Work"},
      {"Work", 0, "", std::nullopt},
      {std::nullopt, 0, "   ", "   "},
      {"Work", 1, "Other", "Work"},
  };
  for (const auto& [before, button, text, after] : cases) {
    // A fresh desktop for each case, so one question is expected each time and no override carries
    // over.
    TabbedWindows desktop(1);
    desktop.view(0).setTitle("shell");
    desktop.tabs[0]->titleOverride = before;
    desktop.interaction.answerPrompt(button, text);
    desktop.tabs[0]->changeTabTitle();
    desktop.settle();
    ASSERT_EQ(desktop.interaction.asked().size(), 1U);
    const ScriptedInteraction::Question& asked = desktop.interaction.asked()[0];
    EXPECT_EQ(asked.message, "Change Tab Title");
    EXPECT_EQ(asked.informative, "Leave blank to restore the default.");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    // The prompt starts from the override if there is one, else from the window's own title.
    EXPECT_EQ(asked.initialText, before.value_or("shell"));
    EXPECT_EQ(desktop.tabs[0]->titleOverride, after);
  }
}

// The first tab's window is undecorated and the second can edit titles, so the edit opens in the
// second window but names the first tab's id. No prompt is shown then.
TEST(TabTitlePrompt, EditsInTheFirstStripOfTheGroup) {
  TabbedWindows desktop(2);
  desktop.view(0).decorated = false;
  desktop.view(1).editsTitles = true;
  desktop.tabs[0]->changeTabTitle();
  EXPECT_EQ(desktop.view(1).titleEdits, std::vector{desktop.id(0)});
  EXPECT_TRUE(desktop.interaction.asked().empty());
}

}  // namespace
}  // namespace vorlix
