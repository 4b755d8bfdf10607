/*
 * Tests that a pane's record survives JSON, and that a pane restored from one takes over its
 * folder, identifier, title and agent session. The record tests need no app. The others share a
 * fixture that makes an app with a manual main queue, so posted work runs only when a test turns
 * that queue. They restore a pane, wait for its terminal where needed, then check the pane or the
 * record it would save next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/JSONCoder.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/ClaudeResumePlan.h"
#include "bridge/SurfaceRecord.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TerminalRestoreError.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using testing::TemporaryFolder;
using testing::viewportText;
using namespace std::chrono_literals;

TEST(SurfaceRecord, ItIsWrittenWithTheKeysInOrderAndTheAgentsOnlyWhenPresent) {
  struct Case {
    SurfaceRecord record;
    const char* json;
  };
  // The last case has an agent folder but no session: the two optional keys are written
  // independently. Titles and flags are given in all cases, since an absent one would read back as
  // "" or false and fail the comparison below.
  const Case cases[] = {
      {{std::nullopt, "id", "", false, std::nullopt, std::nullopt},
       R"({"pwd":null,"uuid":"id","title":"","isUserSetTitle":false})"},
      {{"/tmp", "id", "vim", true, "s-1", "/work"},
       R"({"pwd":"/tmp","uuid":"id","title":"vim","isUserSetTitle":true,"claudeSessionId":"s-1","claudeSessionCwd":"/work"})"},
      {{"/tmp", "id", "vim", false, std::nullopt, "/work"},
       R"({"pwd":"/tmp","uuid":"id","title":"vim","isUserSetTitle":false,"claudeSessionCwd":"/work"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // ordered_json is needed here, as the plain type would dump "claudeSessionCwd" first.
    EXPECT_EQ(nlohmann::ordered_json(c.record).dump(), c.json);
    EXPECT_EQ(JSONDecoder{}.decode<SurfaceRecord>(c.json), c.record);
  }
}

TEST(SurfaceRecord, ReadingNeedsTheIdentifierAndTheDirectoryAndRefusesAValueOfAnotherType) {
  struct Case {
    const char* json;
    std::optional<SurfaceRecord> read;
  };
  // Null is accepted for "pwd" alone: for "claudeSessionCwd" the key is found, and reading text
  // from null throws. The array fails at the first lookup by key.
  const Case cases[] = {
      {R"({"pwd":null,"uuid":"id"})", SurfaceRecord{std::nullopt, "id", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
      {R"({"uuid":"id"})", std::nullopt},
      {R"({"pwd":null})", std::nullopt},
      {R"({"pwd":5,"uuid":"id"})", std::nullopt},
      {R"({"pwd":null,"uuid":7})", std::nullopt},
      {R"({"pwd":null,"uuid":"id","title":5})", std::nullopt},
      {R"({"pwd":null,"uuid":"id","isUserSetTitle":"yes"})", std::nullopt},
      {R"({"pwd":null,"uuid":"id","claudeSessionId":1})", std::nullopt},
      {R"({"pwd":null,"uuid":"id","claudeSessionCwd":null})", std::nullopt},
      {R"(["/tmp","id"])", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Expected<SurfaceRecord> read = JSONDecoder{}.decode<SurfaceRecord>(c.json);
    EXPECT_EQ(read.has_value(), c.read.has_value());
    if (read && c.read) {
      EXPECT_EQ(*read, *c.read);
    }
  }
}

// Restored panes run sh, which prints where it started.
class SurfaceRestoration : public ::testing::Test {
 protected:
  // Runs even when an assertion ended the test early. The planner goes first because it may refer
  // to locals of the finished test; the panes go before the queue's last run, so what their end
  // posts still runs while the app exists.
  void TearDown() override {
    ClaudeResumePlan::install({});
    panes.clear();
    queue.runUntilIdle();
  }

  // Returns null on failure, because ASSERT macros work only in functions returning void; callers
  // assert on the result. The copy in panes keeps the pane alive until TearDown.
  std::shared_ptr<SurfaceViewModel> restore(const SurfaceRecord& record) {
    Expected<std::shared_ptr<SurfaceViewModel>> restored = SurfaceViewModel::restored(app.get(), record);
    EXPECT_TRUE(restored.has_value());
    if (!restored) return nullptr;
    EXPECT_NE((*restored)->surface(), nullptr);
    return panes.emplace_back(*restored);
  }

  // Runs the main queue, its clock and real time until `done`.
  bool waitFor(const std::function<bool()>& done) {
    // The limit is 20 seconds of real time, since the shell is a real process. The queue's clock
    // moves 100 ms a turn and can run far ahead of it. The condition is checked only after a turn,
    // so the queue advances at least once.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      queue.waitForPost(5ms);
      queue.advance(100ms);
      if (done()) return true;
    }
    return false;
  }

  // The first row, once sh printed it.
  std::string startedIn(const SurfaceViewModel& pane) {
    std::string row;
    waitFor([&] {
      const std::string text = viewportText(pane.surface());
      // Without a newline find gives npos, and substr then takes the whole text.
      row = text.substr(0, text.find('\n'));
      return !row.empty();
    });
    return row;
  }

  // Declared first, so it exists before the app is made and is destroyed after the panes and the
  // app.
  ManualMainQueue queue;
  TemporaryFolder folder;
  // The sleep outlasts the 20 second wait, so the process is still there while a test reads its
  // output.
  std::shared_ptr<App> app = testing::makeApp(folder, "command = /bin/sh -c 'pwd; exec sleep 1000'\n");
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
};

TEST_F(SurfaceRestoration, APaneStartsWhereItsRecordSaysAndWithoutOneWhereANewPaneDoes) {
  const std::string saved = folder.path().string();
  const std::shared_ptr<SurfaceViewModel> there = restore({saved, UUID().string(), std::nullopt, std::nullopt, {}, {}});
  ASSERT_NE(there, nullptr);
  EXPECT_EQ(startedIn(*there), saved);
  // Its folder is known before its shell reports one.
  EXPECT_EQ(there->pwd.get(), saved);

  // An ordinary new pane gives the folder to compare with, as that depends on where the test runs.
  // It joins panes so that TearDown drops it too.
  const std::shared_ptr<SurfaceViewModel> plain = panes.emplace_back(SurfaceViewModel::create(*app));
  const std::shared_ptr<SurfaceViewModel> unknown = restore({std::nullopt, UUID().string(), {}, {}, {}, {}});
  ASSERT_NE(unknown, nullptr);
  EXPECT_NE(startedIn(*plain), saved);
  EXPECT_EQ(startedIn(*unknown), startedIn(*plain));
  // Its record keeps the directory unknown.
  EXPECT_EQ(unknown->pwd.get(), std::nullopt);
  EXPECT_EQ(nlohmann::ordered_json(unknown->restorableState())["pwd"], nullptr);
}

TEST_F(SurfaceRestoration, APaneKeepsItsIdentifierAndGetsANewOneForTextThatIsNoUUID) {
  const UUID saved;
  const std::shared_ptr<SurfaceViewModel> same = restore({std::nullopt, saved.string(), {}, {}, {}, {}});
  const std::shared_ptr<SurfaceViewModel> other = restore({std::nullopt, "not-a-uuid", {}, {}, {}, {}});
  ASSERT_NE(same, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(same->id, saved);
  EXPECT_NE(other->id, saved);
  EXPECT_EQ(same->restorableState().uuid, saved.string());
  // The saved text is the new identifier, not the "not-a-uuid" it was restored from, so the next
  // restoration keeps it.
  EXPECT_EQ(UUID::fromString(other->restorableState().uuid), other->id);
}

// The restored shell then sets a title of its own.
TEST_F(SurfaceRestoration, AUserTitleHoldsAgainstTheShellsAndOtherwiseTheShellsShows) {
  struct Case {
    const char* what;
    std::optional<std::string> title;
    std::optional<bool> isUserSetTitle;
    std::string shown;
    std::optional<std::string> heldFromTerminal;
  };
  // In the first case restoring puts "mine" in both the title and titleFromTerminal; the shell's
  // "other" then replaces only the latter. In the second titleFromTerminal is empty, so "other"
  // becomes the title. In the last the flag has no effect, as it is looked at only when there is a
  // title.
  const Case cases[] = {
      {"a user's title", "mine", true, "mine", "other"},
      {"a terminal's title", "mine", false, "other", std::nullopt},
      {"no title", std::nullopt, std::nullopt, "other", std::nullopt},
      {"no title, though the user's", std::nullopt, true, "other", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<SurfaceViewModel> pane =
        restore({std::nullopt, UUID().string(), c.title, c.isUserSetTitle, {}, {}});
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->titleState.title.get(), c.title.value_or(""));
    // The OSC 2 sequence, which sets a terminal's title, ended by BEL. It is fed in as output, so
    // the shell need not print it.
    const std::string set = "\033]2;other\007";
    ASSERT_TRUE(nimbrel_surface_feed_output(pane->surface(), set.data(), set.size()));
    // "other" arrives in one of two places depending on the case; waiting for the title alone
    // would time out in the first.
    ASSERT_TRUE(waitFor([&] { return pane->titleState.title.get() == "other" || pane->titleFromTerminal == "other"; }));
    EXPECT_EQ(pane->titleState.title.get(), c.shown);
    EXPECT_EQ(pane->titleFromTerminal, c.heldFromTerminal);
    EXPECT_EQ(pane->restorableState().isUserSetTitle, c.heldFromTerminal.has_value());
  }
}

TEST_F(SurfaceRestoration, ASavedAgentSessionIsPlannedAndNoneGivesNeitherKeyNorPlan) {
  using Arguments = std::vector<std::optional<std::string>>;
  std::vector<Arguments> asked;
  ClaudeResumePlan::install([&asked](const std::optional<std::string>& session, const std::optional<std::string>& directory,
                                     const std::optional<std::string>& workingDirectory) {
    asked.push_back({session, directory, workingDirectory});
    // value_or evaluates its argument even when a directory is given, so a record with a session
    // needs a "pwd" here.
    return session ? std::optional(ClaudeResumePlan::Plan(*session, directory.value_or(*workingDirectory)))
                   : std::nullopt;
  });
  const std::string saved = folder.path().string();
  const std::shared_ptr<SurfaceViewModel> resumed = restore({saved, UUID().string(), {}, {}, "s-1", "/work"});
  const std::shared_ptr<SurfaceViewModel> without = restore({saved, UUID().string(), {}, {}, {}, {}});
  ASSERT_NE(resumed, nullptr);
  ASSERT_NE(without, nullptr);
  // The planner is asked once per pane, in order, even for the record without a session; declining
  // is left to it.
  EXPECT_THAT(asked, ::testing::ElementsAre(Arguments{"s-1", "/work", saved}, Arguments{std::nullopt, std::nullopt, saved}));
  EXPECT_EQ(resumed->pendingClaudeResume, ClaudeResumePlan::Plan("s-1", "/work"));
  EXPECT_EQ(without->pendingClaudeResume, std::nullopt);

  // Until a planner is installed nobody plans.
  ClaudeResumePlan::install({});
  const std::shared_ptr<SurfaceViewModel> standIn = restore({saved, UUID().string(), {}, {}, "s-1", "/work"});
  ASSERT_NE(standIn, nullptr);
  EXPECT_EQ(standIn->pendingClaudeResume, std::nullopt);

  // Set by hand, because restoring passes a saved session to the planner only and does not copy it
  // to the pane. That is why standIn, restored with "s-1", saves neither key.
  without->claudeSessionId = "s-2";
  const nlohmann::ordered_json withSession = without->restorableState();
  const nlohmann::ordered_json withoutSession = standIn->restorableState();
  EXPECT_EQ(withSession["claudeSessionId"], "s-2");
  EXPECT_FALSE(withSession.contains("claudeSessionCwd"));
  EXPECT_FALSE(withoutSession.contains("claudeSessionId"));
  EXPECT_FALSE(withoutSession.contains("claudeSessionCwd"));
}

TEST_F(SurfaceRestoration, WithoutACoreAppNothingIsRestored) {
  const SurfaceRecord record{std::nullopt, UUID().string(), {}, {}, {}, {}};
  const auto refused = [](const Expected<std::shared_ptr<SurfaceViewModel>>& restored) {
    return !restored && isTerminalRestoreError(restored.error(), TerminalRestoreError::delegateInvalid);
  };
  EXPECT_TRUE(refused(SurfaceViewModel::restored(nullptr, record)));
  const nimbrel_app_t core = app->app.get();
  // The App object stays but its core handle is null, the second condition that restored()
  // refuses.
  app->app.set(nullptr);
  EXPECT_TRUE(refused(SurfaceViewModel::restored(app.get(), record)));
  // With the handle back the same record restores, so the null handle was the reason for the
  // refusal.
  app->app.set(core);
  EXPECT_TRUE(SurfaceViewModel::restored(app.get(), record).has_value());
}

}  // namespace
}  // namespace vorlix
