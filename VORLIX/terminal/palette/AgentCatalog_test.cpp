/*
 * Builds the agent rows from a recorded view model whose manager's state the tests set directly,
 * then checks which rows appear, what they show and what running them does. Operations on the
 * manager leave short words in a shared call list, which is how a test sees that an action reached
 * the right one. Several tests hold on to a list while the state changes beneath it, because a
 * row's title is fixed when it is built but its action reads the state when it runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/RenderPulse.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "terminal/agents/PinnedPromptPreset.h"
#include "terminal/palette/CommandOption.h"
#include "terminal/testing/RecordedSidebarPanels.h"

namespace vorlix {
namespace {

using testing::RecordedAgentViewModel;

// Installs a render pulse and a pinned preset of its own as the application-wide ones, so each
// test works on its own stored defaults.
class AgentCatalogTest : public ::testing::Test {
 protected:
  AgentCatalogTest() {
    RenderPulse::install(&pulse);
    PinnedPromptPreset::install(&pinned);
  }
  ~AgentCatalogTest() override {
    // The destructor's body runs before the members are destroyed, so the global pointers are
    // reset while their targets still exist.
    PinnedPromptPreset::install(nullptr);
    RenderPulse::install(nullptr);
  }

  // Builds anew at each call, so the rows reflect the agent's state at that moment.
  std::vector<CommandOption> catalog() const { return CommandOption::agentCatalog(*model); }
  static std::vector<std::string> ids(const std::vector<CommandOption>& options) {
    std::vector<std::string> found;
    for (const CommandOption& option : options) found.push_back(option.commandID().value_or("?"));
    return found;
  }
  // The result refers into the given list, which must outlive it. Passing a temporary list works
  // only within one full expression, as in run below.
  static const CommandOption& row(const std::vector<CommandOption>& options, const std::string& commandID) {
    for (const CommandOption& option : options) {
      if (option.commandID() == commandID) return option;
    }
    // This marks the test as failed but does not stop it, so some row must still be returned; the
    // list must not be empty.
    ADD_FAILURE() << "no row " << commandID;
    return options.front();
  }
  // Runs the row as the palette does when it asks for no argument.
  void run(const std::string& commandID) const { row(catalog(), commandID).action()(); }
  std::vector<std::string>& calls() const { return model->agent.calls; }
  testing::RecordedAgentManager& agent() const { return model->agent; }

  // The order of these members matters: the defaults need the folder and the queue, and the pulse
  // and the preset need the defaults.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  RenderPulse pulse{defaults};
  DefaultsPinnedPromptPreset pinned{defaults};
  // The model is held by a shared pointer because the catalog takes shared ownership of it from a
  // plain reference.
  std::shared_ptr<RecordedAgentViewModel> model = SidebarVMBase::make<RecordedAgentViewModel>(
      std::nullopt, std::make_shared<std::vector<std::string>>());
};

TEST_F(AgentCatalogTest, RowsFollowTheChatTheStreamAndTheLockdown) {
  struct Case {
    const char* name;
    bool session;
    bool streaming;
    bool lockedDown;
    std::vector<std::string> ids;
  };
  // The cases vary the three conditions separately, including a stream with no chat, to show that
  // the archive row and the stop row do not depend on each other.
  const Case cases[] = {
      {"no chat, no stream",
       false,
       false,
       false,
       {"agent:new_session", "agent:toggle_auto_approve", "agent:toggle_read_only", "agent:panic",
        "agent:copy_conversation", "agent:retry", "agent:clear_pin", "agent:send_message"}},
      {"a chat while a reply streams",
       true,
       true,
       false,
       {"agent:new_session", "agent:archive_session", "agent:cancel_stream", "agent:toggle_auto_approve",
        "agent:toggle_read_only", "agent:panic", "agent:copy_conversation", "agent:retry", "agent:clear_pin",
        "agent:send_message"}},
      {"a chat, no stream, locked down",
       true,
       false,
       true,
       {"agent:new_session", "agent:archive_session", "agent:toggle_auto_approve", "agent:toggle_read_only",
        "agent:clear_lockdown", "agent:copy_conversation", "agent:retry", "agent:clear_pin", "agent:send_message"}},
      {"streaming without a chat",
       false,
       true,
       false,
       {"agent:new_session", "agent:cancel_stream", "agent:toggle_auto_approve", "agent:toggle_read_only",
        "agent:panic", "agent:copy_conversation", "agent:retry", "agent:clear_pin", "agent:send_message"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the presence of a session matters to the catalog, so its contents are arbitrary.
    agent().currentSession = c.session ? std::optional(AgentSessionIndexEntry{.id = UUID(), .projectId = std::nullopt})
                                       : std::nullopt;
    agent().streaming = c.streaming;
    agent().lockedDown = c.lockedDown;
    // Whole lists are compared, so the order of the rows is checked as well as their presence.
    EXPECT_EQ(ids(catalog()), c.ids);
  }
  // The list was never cleared between cases, so this covers all four builds.
  EXPECT_TRUE(calls().empty()) << "building runs nothing";
}

TEST_F(AgentCatalogTest, EveryRowShowsItsTextIconAndEmphasis) {
  struct Row {
    const char* id;
    const char* title;
    const char* description;
    const char* icon;
    bool emphasis;
  };
  // Everything off but a streaming chat, then everything on but the stream.
  const Row off[] = {
      {"agent:new_session", "Agent: New Session", "Start a fresh conversation tab", "plus.bubble", false},
      {"agent:archive_session", "Agent: Archive Current Session", "Move the open conversation to history",
       "archivebox", false},
      {"agent:cancel_stream", "Agent: Stop Generating", "Cancel the in-flight model response", "stop.fill", true},
      {"agent:toggle_auto_approve", "Agent: Enable Auto-Approve", "Approve tool calls without confirmation",
       "checkmark.shield", false},
      {"agent:toggle_read_only", "Agent: Lock Session to Read-Only", "Block write/exec tools until re-enabled", "lock",
       false},
      {"agent:panic", "Agent: Panic (Stop Everything)", "Halt the agent and lock out further runs",
       "exclamationmark.octagon", false},
      {"agent:copy_conversation", "Agent: Copy Conversation as Markdown", "Place the transcript on the clipboard",
       "doc.on.doc", false},
      {"agent:retry", "Agent: Retry Last Message", "Re-run the last user message", "arrow.clockwise", false},
      {"agent:clear_pin", "Agent: Clear Pinned Preset", "Unpin the active prompt preset", "pin.slash", false},
      {"agent:send_message", "Agent: Send Message…", "Send a one-shot prompt to the agent", "paperplane", false},
  };
  // Lists just the rows that this second state alters; the texts of the others are covered by the
  // first table.
  const Row on[] = {
      {"agent:toggle_auto_approve", "Agent: Disable Auto-Approve", "Approve tool calls without confirmation",
       "checkmark.shield.fill", false},
      {"agent:toggle_read_only", "Agent: Allow Writes This Session", "Block write/exec tools until re-enabled",
       "lock.fill", false},
      {"agent:clear_lockdown", "Agent: Resume From Lockdown", "Clear the panic state", "exclamationmark.triangle.fill",
       true},
  };
  // Rows are found by their ID, so the order of a table does not matter here.
  const auto check = [](const std::vector<CommandOption>& options, std::span<const Row> rows) {
    for (const Row& expected : rows) {
      SCOPED_TRACE(expected.id);
      const CommandOption& option = row(options, expected.id);
      EXPECT_EQ(option.title(), expected.title);
      EXPECT_EQ(option.description(), expected.description);
      EXPECT_EQ(option.leadingIcon(), expected.icon);
      EXPECT_EQ(option.emphasis(), expected.emphasis);
    }
  };
  // An open chat and a running stream bring in both optional rows, which makes ten in all.
  agent().currentSession = AgentSessionIndexEntry{.id = UUID(), .projectId = std::nullopt};
  agent().streaming = true;
  const std::vector<CommandOption> offRows = catalog();
  // The count catches a row that the table lacks, which the lookup by ID would miss.
  ASSERT_EQ(offRows.size(), std::size(off));
  check(offRows, off);

  agent().streaming = false;
  agent().autoApproving = true;
  agent().readOnly = true;
  agent().lockedDown = true;
  check(catalog(), on);
}

TEST_F(AgentCatalogTest, RowsShareTheirPlainFields) {
  agent().currentSession = AgentSessionIndexEntry{.id = UUID(), .projectId = std::nullopt};
  agent().streaming = true;
  // Runs with a chat and a stream so that the optional rows are checked too.
  for (const CommandOption& option : catalog()) {
    SCOPED_TRACE(option.title());
    EXPECT_EQ(option.badge(), "Agent");
    EXPECT_EQ(option.subtitle(), std::nullopt);
    EXPECT_EQ(option.loweredSubtitle(), "");
    EXPECT_EQ(option.symbols(), std::nullopt);
    EXPECT_EQ(option.leadingColor(), std::nullopt);
    EXPECT_FALSE(option.sortKey().has_value());
    EXPECT_EQ(option.alternateHint(), std::nullopt);
    EXPECT_FALSE(option.alternateAction());
    // This holds for the send row as well: its plain action does nothing, but it is set.
    EXPECT_TRUE(option.action());
    EXPECT_EQ(option.argumentDefault(), std::nullopt);
  }
  // The lowered titles against one written out: "…" and the rest as typed.
  EXPECT_EQ(row(catalog(), "agent:send_message").loweredTitle(), "agent: send message…");
  EXPECT_EQ(row(catalog(), "agent:panic").loweredTitle(), "agent: panic (stop everything)");
}

TEST_F(AgentCatalogTest, EachRowRunsItsOperation) {
  // Each case names the calls its row should leave and whether the agent ends up locked down.
  struct Case {
    const char* id;
    std::vector<std::string> calls;
    bool lockedDownAfter = false;
  };
  const Case cases[] = {
      {"agent:new_session", {"new chat"}},
      {"agent:archive_session", {"archive"}},
      {"agent:cancel_stream", {"stop"}},
      {"agent:panic", {"panic"}, true},
      {"agent:copy_conversation", {"copy chat"}},
      {"agent:retry", {"retry"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The state is set again for every case because the panic row leaves the agent locked down,
    // and the archive, stop and panic rows exist only under these conditions.
    agent().currentSession = AgentSessionIndexEntry{.id = UUID(), .projectId = std::nullopt};
    agent().streaming = true;
    agent().lockedDown = false;
    calls().clear();
    // The list is built inside this call, after the state above has been set.
    run(c.id);
    EXPECT_EQ(calls(), c.calls);
    EXPECT_EQ(agent().lockedDown, c.lockedDownAfter);
  }
}

TEST_F(AgentCatalogTest, TogglesInvertTheStateWhenTheyRunNotWhenBuilt) {
  agent().autoApproving = true;
  // One list is kept for both runs, so the second run uses a row whose title no longer matches the
  // state.
  const std::vector<CommandOption> built = catalog();
  EXPECT_EQ(row(built, "agent:toggle_auto_approve").title(), "Agent: Disable Auto-Approve");
  row(built, "agent:toggle_auto_approve").action()();
  EXPECT_FALSE(agent().autoApproving);
  // The first run turned approval off, so the same row now turns it on.
  row(built, "agent:toggle_auto_approve").action()();
  EXPECT_EQ(calls(), (std::vector<std::string>{"auto-approve off", "auto-approve on"}))
      << "the same row, run again, flips the state it then finds";

  const std::vector<CommandOption> readOnlyOff = catalog();
  agent().readOnly = true;  // changed elsewhere after the list was built
  // The list was built before the change above, yet the action follows what it finds: true becomes
  // false here, and the next run makes it true again.
  row(readOnlyOff, "agent:toggle_read_only").action()();
  EXPECT_FALSE(agent().readOnly);
  row(readOnlyOff, "agent:toggle_read_only").action()();
  EXPECT_TRUE(agent().readOnly);
}

TEST_F(AgentCatalogTest, ResumingFromLockdownClearsTheLastErrorOnlyWhileLockedDown) {
  agent().lockedDown = true;
  // An error is put in place so that its removal can be seen.
  agent().lastError = AppError{.domain = "AgentTurn", .code = 1, .message = "boom", .underlying = nullptr};
  run("agent:clear_lockdown");
  EXPECT_FALSE(agent().lockedDown);
  // The one call left in the list is the clearing of the error; the lifted lockdown is checked
  // through the flag instead.
  EXPECT_EQ(calls(), std::vector<std::string>{"last error none"});
  EXPECT_FALSE(agent().lastError.has_value());

  agent().lockedDown = true;
  // Built while locked down, since the resume row is offered only then.
  const std::vector<CommandOption> built = catalog();
  agent().lockedDown = false;  // lifted elsewhere
  // This error arises after the lockdown was lifted, so the outdated row must leave it alone.
  agent().lastError = AppError{.domain = "AgentTurn", .code = 2, .message = "later", .underlying = nullptr};
  calls().clear();
  row(built, "agent:clear_lockdown").action()();
  EXPECT_FALSE(agent().lockedDown);
  EXPECT_TRUE(calls().empty());
  // Stops the test here if the error is gone, because the next check reads through it.
  ASSERT_TRUE(agent().lastError.has_value());
  EXPECT_EQ(agent().lastError->message, "later");
}

TEST_F(AgentCatalogTest, ClearingThePinUnpinsAndSavesEvenWithNoPin) {
  pinned.setPinnedPromptId(UUID());
  pinned.savePinnedPromptId();
  // Confirms that a value really was stored; otherwise its absence after the run would prove
  // nothing.
  ASSERT_TRUE(defaults.stringValue(PinnedPromptPreset::defaultsKey));
  run("agent:clear_pin");
  EXPECT_EQ(pinned.pinnedPromptId(), std::nullopt);
  // The stored entry is removed altogether, not replaced by a blank one.
  EXPECT_EQ(defaults.object(PinnedPromptPreset::defaultsKey), std::nullopt);

  // Nothing pinned in memory, a value left on disk: the save still removes it.
  defaults.set(PinnedPromptPreset::defaultsKey, UUID().string());
  run("agent:clear_pin");
  EXPECT_EQ(pinned.pinnedPromptId(), std::nullopt);
  EXPECT_EQ(defaults.object(PinnedPromptPreset::defaultsKey), std::nullopt);
  EXPECT_TRUE(calls().empty()) << "the pin is the application's, not the agent's";
}

TEST_F(AgentCatalogTest, SendingAMessageTrimsItAndSendsNothingBlank) {
  const std::vector<CommandOption> built = catalog();
  const CommandOption& send = row(built, "agent:send_message");
  ASSERT_TRUE(send.asksForArgument());
  EXPECT_EQ(send.argumentPrompt(), "Prompt text");
  struct Case {
    const char* typed;
    std::vector<std::string> calls;
  };
  // A no-break space and an em space count as blank like the ASCII ones. In the last case the
  // outer white space goes but the line break between the words stays.
  const Case cases[] = {
      {"", {}},
      {"  \n\t \r\n", {}},
      {"\u00a0\u2003", {}},
      {"  explain this\n", {"send explain this"}},
      {"\n two\nlines \t", {"send two\nlines"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    calls().clear();
    // Calls the argument action directly with the typed text, without the palette's prompt.
    send.argumentAction()(c.typed);
    EXPECT_EQ(calls(), c.calls);
  }
  calls().clear();
  send.action()();
  EXPECT_TRUE(calls().empty()) << "its plain action does nothing";
}

TEST_F(AgentCatalogTest, TwoBuildsShareTitlesButNoOptions) {
  const std::vector<CommandOption> first = catalog();
  const std::vector<CommandOption> second = catalog();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].title(), second[i].title());
    // Every option of one build is compared with every option of the other, so rows with the same
    // ID and title still count as different when they come from separate builds.
    for (const CommandOption& other : second) EXPECT_NE(first[i], other);
  }
}

TEST_F(AgentCatalogTest, TheOptionsKeepTheViewModelAlive) {
  const std::vector<CommandOption> built = catalog();
  const std::weak_ptr<RecordedAgentViewModel> weak = model;
  // Drops the fixture's own reference, leaving the options' actions to keep the model alive. The
  // fixture's helpers go through that reference and must not be used after this.
  model.reset();
  // Has to stop the test on failure, since the last check dereferences the locked pointer.
  ASSERT_FALSE(weak.expired());
  row(built, "agent:copy_conversation").action()();
  // This row reaches the manager through a bare pointer, which is valid only because the action
  // also holds the model.
  row(built, "agent:new_session").action()();
  EXPECT_EQ(weak.lock()->agent.calls, (std::vector<std::string>{"copy chat", "new chat"}));
}

}  // namespace
}  // namespace vorlix
