/*
 * Tests the Queue panel's texts and its state over real models, windows and command queues from
 * the shared fixture. Most tests queue commands, let settle() bring the model's list up to date,
 * act through QueuePanelState and then read the pane's queue rather than the panel. Where settle()
 * is left out on purpose, the test is about the time before the list catches up. Drag timeouts run
 * on the fixture's virtual queue.
 */
#include "terminal/queue/QueuePanelState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "terminal/queue/QueuePanelTexts.h"
#include "terminal/testing/QueuePanelFixture.h"

namespace vorlix {
namespace {

using Entry = TerminalCommandQueue::Entry;
using Mode = TerminalCommandQueue::AttachmentMode;

class QueuePanelActions : public testing::QueuePanelFixture {
 protected:
  // The result is dereferenced unchecked, so `text` must be something the queue accepts.
  Entry queueFlagged(const Pane& to, std::string text, bool stopOnError) {
    return *commands.enqueue(std::move(text), true, stopOnError, {}, Mode::inlineRefs, CommandProvenance::human, to);
  }
  UUID idOf(const Pane& of, std::size_t at) const { return commands.entries(of).at(at).id; }
  // A drop item offering `types`, answering with `text` once asked.
  static DropItemProvider item(std::vector<std::string> types, std::optional<std::string> text) {
    // Answers inside the call itself, yet the panel and the delegate act on it later, so tests
    // still settle() before looking at the result.
    return {.typeIdentifiers = std::move(types),
            .loadText = [text](const DropItemProvider::TextLoaded& done) { done(text); }};
  }
};

TEST(QueuePanelTexts, TheRowTooltipIsCutAfter400Characters) {
  const std::string hint = "Double-click to edit. ";
  EXPECT_EQ(queueRowTooltip(std::string(400, 'a')), hint + std::string(400, 'a'));
  EXPECT_EQ(queueRowTooltip(std::string(401, 'a')), hint + std::string(400, 'a') + "…");
  // "é" takes two bytes in UTF-8, so 401 of them are 802 bytes. A cut by bytes would keep only 200
  // of them instead of 400.
  std::string wide;
  for (int made = 0; made < 401; ++made) wide += "é";
  std::string kept;
  for (int made = 0; made < 400; ++made) kept += "é";
  EXPECT_EQ(queueRowTooltip(wide), hint + kept + "…") << "characters, not bytes";
  EXPECT_EQ(queueRowTooltip(""), hint);
}

TEST(QueuePanelTexts, TheBannerCountsItsDroppedCommands) {
  const struct {
    std::int64_t dropped;
    // Only exactly one is singular; zero takes the plural.
    const char* detail;
  } cases[] = {{1, "Dropped 1 remaining command."}, {0, "Dropped 0 remaining commands."},
               {3, "Dropped 3 remaining commands."}};
  for (const auto& test : cases) EXPECT_EQ(queueAbortDetail(test.dropped), test.detail);
  EXPECT_EQ(queueAbortTitle(-1), "Queue stopped on error (exit -1)");
  EXPECT_EQ(queueAbortTitle(127), "Queue stopped on error (exit 127)");
  EXPECT_EQ(queueRowRemoveLabel(2), "Remove command 2 from queue");
}

TEST(QueuePanelTexts, ReturnCommitsAnEditOnlyWithoutShiftOrAlt) {
  EXPECT_TRUE(returnCommitsQueueEdit(false, false));
  EXPECT_FALSE(returnCommitsQueueEdit(true, false));
  EXPECT_FALSE(returnCommitsQueueEdit(false, true));
  EXPECT_FALSE(returnCommitsQueueEdit(true, true));
}

TEST_F(QueuePanelActions, QueueingNeedsAFocusedPaneAndTextOrAFile) {
  const Controller controller = window();
  const auto panel = model(view(controller));
  QueuePanelState state(*panel, windows.queue);
  const struct {
    const char* draft;
    // A blank draft is refused on its own but accepted with a file, which the second and third
    // cases show with nearly the same text.
    bool withFile;
    bool canQueue;
  } cases[] = {{"", false, false}, {" \n\t ", false, false}, {" \n ", true, true}, {"ls", false, true}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.draft);
    panel->draftCommand.set(test.draft);
    if (test.withFile) panel->addAttachments({"file:///tmp/a.txt"});
    EXPECT_EQ(state.canQueue(), test.canQueue);
    for (const auto& file : panel->draftAttachments().get()) panel->removeDraftAttachment(file.id);
  }
  EXPECT_EQ(state.targetText(), "→ " + panel->targetLabel().get());

  // A model without a window's view has no focused pane, so even a draft with text cannot be
  // queued.
  const auto unhosted = model(nullptr);
  QueuePanelState alone(*unhosted, windows.queue);
  unhosted->draftCommand.set("ls");
  EXPECT_FALSE(alone.canQueue());
  EXPECT_EQ(alone.targetText(), "no focused pane");
}

TEST_F(QueuePanelActions, TheBannerShowsOnlyWhileItsPaneIsFocused) {
  const Controller controller = window(2);
  const auto panel = model(view(controller));
  QueuePanelState state(*panel, windows.queue);
  // The notice is about the second pane while the first has the focus, so it is in the model but
  // must stay hidden.
  const auto notice = QueueSidebarViewModel::AbortNotice{.exitCode = 1, .droppedCount = 2, .surfaceId = pane(controller, 1)->id};
  panel->abortNotice.set(notice);
  EXPECT_EQ(state.shownAbortNotice(), std::nullopt) << "the other pane has focus";
  controller->focusedSurfaceDidChange(pane(controller, 1));
  settle();
  EXPECT_EQ(state.shownAbortNotice(), notice);
  // Focus leaves and comes back after the notice is cleared, to show that the panel keeps no copy
  // of its own.
  panel->abortNotice.set(std::nullopt);
  controller->focusedSurfaceDidChange(pane(controller, 0));
  controller->focusedSurfaceDidChange(pane(controller, 1));
  settle();
  EXPECT_EQ(state.shownAbortNotice(), std::nullopt) << "dismissed for good";
}

TEST_F(QueuePanelActions, RunNextNowActsOnTheFocusedPaneOnly) {
  const Controller here = window(1, UUID());
  const Controller other = window(1, here->projectScope().projectId.get());
  const auto panel = model(view(here));
  // With the project's scope the list also holds the other window's entry. The focused pane's
  // queue is empty, so running next must not reach for the one that is listed.
  panel->setScope(QueueSidebarViewModel::Scope::project);
  QueuePanelState state(*panel, windows.queue);
  queue(pane(other), "elsewhere");
  settle();
  ASSERT_EQ(panel->entries().get().size(), 1u);
  state.runNextNow();
  EXPECT_EQ(queuedTexts(pane(other)), std::vector<std::string>{"elsewhere"});

  // Exit code 1 in front of a stop-on-error entry drops both commands. That both are gone matters
  // below: had "later" stayed, sending a single entry could not leave the queue empty.
  queueFlagged(pane(here), "after failure", true);
  queueFlagged(pane(here), "later", true);
  EXPECT_EQ(commands.sendNext(pane(here), 1), std::nullopt) << "a failed command drops a stop-on-error chain";
  queueFlagged(pane(here), "chained", true);
  state.runNextNow();
  EXPECT_TRUE(commands.entries(pane(here)).empty()) << "sent without an exit code to test";
}

TEST_F(QueuePanelActions, AnEditKeepsTheFlagsAndIsDroppedOnceTheEntryLeft) {
  const Controller controller = window();
  const auto panel = model(view(controller));
  QueuePanelState state(*panel, windows.queue);
  const Entry first = queueFlagged(pane(controller), "first", true);
  const Entry second = queueFlagged(pane(controller), "second", false);
  settle();
  // `second` is the copy returned when it was queued. The edit takes its flags from there and its
  // pane from the model's list.
  state.applyEdit(second, "  second edited\n");
  const std::vector<Entry> queued = commands.entries(pane(controller));
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_TRUE(queued[1].pressEnter);
  EXPECT_FALSE(queued[1].stopOnError);
  EXPECT_EQ(queued[1].text, "  second edited") << "only the line breaks go";

  // Sends "first" while the model still lists it. The edit therefore passes the panel's own check
  // and it is the queue that finds nothing to update; after settle() the panel stops it by itself.
  commands.sendNext(pane(controller), std::nullopt);
  state.applyEdit(first, "too late");
  EXPECT_EQ(queuedTexts(pane(controller)), std::vector<std::string>{"  second edited"}) << "listed until refreshed";
  settle();
  state.applyEdit(first, "too late");
  EXPECT_EQ(queuedTexts(pane(controller)), std::vector<std::string>{"  second edited"});
  // Emptying the text takes the entry out of the queue instead of leaving a blank command.
  state.applyEdit(queued[1], "");
  EXPECT_TRUE(commands.entries(pane(controller)).empty()) << "blank without files removes it";
}

TEST_F(QueuePanelActions, ADraggedRowMovesOnlyWithinItsPane) {
  const struct {
    const char* dragged;
    std::int64_t target;
    std::vector<std::string> after;
  } cases[] = {
      {"A", 2, {"B", "C", "A"}}, {"C", 0, {"C", "A", "B"}}, {"B", 1, {"A", "B", "C"}}, {"A", 3, {"B", "C", "A"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.dragged << " onto " << test.target);
    const Controller controller = window();
    const auto panel = model(view(controller));
    QueuePanelState state(*panel, windows.queue);
    for (const char* text : {"A", "B", "C"}) queue(pane(controller), text);
    settle();
    // The letters are queued in order, so the distance from 'A' is the entry's position.
    const std::size_t from = static_cast<std::size_t>(test.dragged[0] - 'A');
    state.commitMove(idOf(pane(controller), from), test.target);
    EXPECT_EQ(queuedTexts(pane(controller)), test.after);
  }

  const Controller controller = window(2);
  const auto panel = model(view(controller));
  QueuePanelState state(*panel, windows.queue);
  queue(pane(controller, 0), "A");
  queue(pane(controller, 0), "B");
  queue(pane(controller, 1), "C");
  settle();
  // Position 2 is C's row in the other pane, so A stays. The end of the list means the end of an
  // entry's own pane, where C and B already are, and an id that is not listed moves nothing.
  state.commitMove(idOf(pane(controller, 0), 0), 2);
  state.commitMove(idOf(pane(controller, 1), 0), 3);
  state.commitMove(idOf(pane(controller, 0), 1), 3);
  state.commitMove(UUID(), 0);
  EXPECT_EQ(queuedTexts(pane(controller, 0)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(queuedTexts(pane(controller, 1)), std::vector<std::string>{"C"});
}

TEST_F(QueuePanelActions, ADragDimsItsRowMarksOthersAndResetsWhenAbandoned) {
  const Controller controller = window();
  const auto panel = model(view(controller));
  QueuePanelState state(*panel, windows.queue);
  int redraws = 0;
  // Counts the calls so that the check below can show that only the timeout reports a change, not
  // the start of the drag or the hovering.
  state.marksChanged = [&] { ++redraws; };
  for (const char* text : {"A", "B", "C"}) queue(pane(controller), text);
  settle();
  const auto& entries = panel->entries().get();
  EXPECT_EQ(state.beginDrag(entries[0]), entries[0].entry.id.string());
  EXPECT_EQ(state.rowOpacity(0), 0.4);
  EXPECT_EQ(state.rowOpacity(1), 1.0);
  state.dropDelegate(1).dropEntered();
  EXPECT_TRUE(state.rowMarkShown(1));
  // The new row is entered before the old one is left, as can happen when the pointer crosses
  // between them. Leaving clears the mark only if it is still the row's own.
  state.dropDelegate(0).dropEntered();
  state.dropDelegate(1).dropExited();
  EXPECT_EQ(state.dropIndex, 0) << "the newer target keeps its mark";
  EXPECT_FALSE(state.rowMarkShown(0)) << "none on the dragged row itself";
  state.dropDelegate(3).dropEntered();
  EXPECT_TRUE(state.endMarkShown());

  // 3.9 seconds is just short of the 4-second delay, and 200 milliseconds more goes just past it.
  windows.queue.advance(std::chrono::milliseconds(3900));
  EXPECT_EQ(state.draggingId, entries[0].entry.id);
  windows.queue.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(state.draggingId, std::nullopt);
  EXPECT_EQ(state.rowOpacity(0), 1.0);
  EXPECT_EQ(redraws, 1);

  // The first drag's timer is due at 4 seconds and the second's at 6. The clock stops at 4.1, when
  // only the first has fired, and it carries the other entry's id.
  state.beginDrag(entries[0]);
  windows.queue.advance(std::chrono::seconds(2));
  state.beginDrag(entries[1]);
  windows.queue.advance(std::chrono::seconds(2) + std::chrono::milliseconds(100));
  EXPECT_EQ(state.draggingId, entries[1].entry.id) << "the first drag's reset leaves the newer one";
}

TEST_F(QueuePanelActions, ARowDropOfAnythingButAUUIDClearsTheMarksAndMovesNothing) {
  const Controller controller = window();
  const auto panel = model(view(controller));
  QueuePanelState state(*panel, windows.queue);
  for (const char* text : {"A", "B"}) queue(pane(controller), text);
  settle();
  state.dropDelegate(0).dropEntered();
  // The drop is accepted before its text has been read, so the answer is true even for a payload
  // that turns out to be no id.
  EXPECT_TRUE(state.dropDelegate(0).performDrop({item({"public.text"}, "not a uuid")}));
  settle();
  EXPECT_EQ(state.dropIndex, std::nullopt);
  EXPECT_EQ(queuedTexts(pane(controller)), (std::vector<std::string>{"A", "B"}));

  state.beginDrag(panel->entries().get()[1]);
  // The payload is the id's text, the same as beginDrag() returns. B dropped on the first row goes
  // to place 0.
  EXPECT_TRUE(state.dropDelegate(0).performDrop({item({"public.text"}, idOf(pane(controller), 1).string())}));
  // Checked before settle(): the dragged mark goes with the drop itself, while the move waits for
  // the text to arrive.
  EXPECT_EQ(state.draggingId, std::nullopt);
  settle();
  EXPECT_EQ(queuedTexts(pane(controller)), (std::vector<std::string>{"B", "A"}));
}

TEST_F(QueuePanelActions, DroppedFilesAttachInDropOrderSkippingThoseThatFail) {
  const Controller controller = window();
  const auto panel = model(view(controller));
  QueuePanelState state(*panel, windows.queue);
  // The second answers last and the third first.
  std::vector<DropItemProvider::TextLoaded> pending(3);
  std::vector<DropItemProvider> items;
  for (std::size_t at = 0; at < 3; ++at) {
    // Each loader only stores its callback, which lets the test choose when and in what order the
    // files answer.
    items.push_back({.typeIdentifiers = {"public.file-url"},
                     .loadText = [&pending, at](DropItemProvider::TextLoaded done) { pending[at] = std::move(done); }});
  }
  EXPECT_TRUE(state.handleFileDrop(items)) << "accepted before any answer";
  pending[2]("file:///tmp/three.txt");
  pending[0]("file:///tmp/one.png");
  settle();
  EXPECT_TRUE(panel->draftAttachments().get().empty()) << "not before every item answered";
  // A failed answer still counts as an answer. It brings the count to zero and leaves its slot
  // empty, so the first and third files attach in drop order.
  pending[1](std::nullopt);
  settle();
  std::vector<std::string> names;
  for (const auto& file : panel->draftAttachments().get()) names.push_back(file.displayName);
  EXPECT_EQ(names, (std::vector<std::string>{"one.png", "three.txt"}));

  EXPECT_FALSE(state.handleFileDrop({item({"public.text"}, "hello")})) << "a text is no file";
  EXPECT_FALSE(state.handleFileDrop({}));
  settle();
  // Neither refused drop added anything; the two files are those from before.
  EXPECT_EQ(panel->draftAttachments().get().size(), 2u);
}

}  // namespace
}  // namespace vorlix
