/*
 * Drives the command queue by hand against panes that have real core surfaces. The fixture hands
 * it a manual main queue, its own notification center and tracker, and a runtime and foreground
 * group that a test sets as it likes. A typical test adds entries, clears the recorder, posts a
 * finished command, runs the main queue until idle, and then compares the entries and the recorded
 * notices. The last test does without the fixture and uses a real registry and the core's own
 * foreground group with a running shell.
 */
#include "terminal/queue/TerminalCommandQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/UserInfo.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/InputKeys.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/runtime/TabRuntimeRegistry.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Mode = TerminalCommandQueue::AttachmentMode;
using Pane = TerminalCommandQueue::Pane;
using testing::viewportText;

std::vector<std::string> texts(const std::vector<TerminalCommandQueue::Entry>& entries) {
  std::vector<std::string> out;
  for (const auto& entry : entries) out.push_back(entry.text);
  return out;
}

class CommandQueue : public ::testing::Test {
 protected:
  // Surfaces are freed on a later turn, so the queue is run out while the app and the other
  // members still exist.
  void TearDown() override { main.runUntilIdle(); }

  // A pane whose shell echoes what is typed and cat prints each line again.
  Pane pane(std::string command = "/bin/cat") {
    SurfaceConfiguration configuration;
    configuration.command = std::move(command);
    configuration.workingDirectory = folder.path().string();
    Pane made = SurfaceViewModel::create(*app, configuration);
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a method
    // that returns one.
    EXPECT_NE(made->surface(), nullptr);
    return made;
  }

  // Queues a plain command without files. Enter is pressed and errors are ignored unless the test
  // says otherwise.
  std::optional<TerminalCommandQueue::Entry> add(const Pane& to, std::string text, bool stopOnError = false,
                                                 bool pressEnter = true) {
    return commands.enqueue(std::move(text), pressEnter, stopOnError, {}, Mode::inlineRefs, CommandProvenance::queue,
                            to);
  }

  // Plays the shell's report that a command ended. The observer runs inside this call, but the
  // typing waits until the main queue is run. Without a code the notice carries no user info at
  // all.
  void finished(const Pane& in, std::optional<int> exitCode) {
    UserInfo info;
    if (exitCode) info.set(std::string(UserInfoKeys::exitCode), *exitCode);
    center.post(Notifications::commandFinished, in.get(), info);
  }

  // The names posted, each with its sender told as the pane, "none" or "other".
  std::vector<std::pair<std::string, std::string>> notices(const Pane& of) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& notice : posted.posted()) {
      // The label depends on the pane asked about: a notice sent by one pane reads "other" when
      // the list is made for a different one.
      out.emplace_back(notice.name, notice.sender == of.get() ? "pane" : notice.sender == nullptr ? "none" : "other");
    }
    return out;
  }

  // The order of these members matters: commands points to main, center and marks, so it comes
  // after them and is destroyed before them, and app is made from folder.
  testing::ManualMainQueue main;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  NotificationCenter center;
  CommandProvenanceTracker marks;
  // This and the group below are read afresh at each call, so a test may change them between
  // calls. Left as they are, a pane with a surface counts as idle. sendNext asks for neither.
  std::shared_ptr<TabRuntime> runtime;
  std::int64_t foreground = 0;
  TerminalCommandQueue commands{{.center = &center,
                                 .queue = &main,
                                 .marks = &marks,
                                 .runtime = [this](const Pane&) { return runtime; },
                                 .foregroundGroup = [this](nimbrel_surface_t) { return foreground; }}};
  // Records both of the queue's notices in one list, which lets the tests check the order in which
  // they were posted.
  testing::NotificationRecorder posted{
      {TerminalCommandQueue::changedNotice, TerminalCommandQueue::abortedNotice}, center};
};

TEST_F(CommandQueue, EnqueueingStoresTheNormalisedTextOrRefusesAnEmptyEntry) {
  const Pane target = pane();
  // A case without a stored text expects the entry to be refused.
  const struct {
    const char* text;
    bool pressEnter;
    bool withFile;
    std::optional<std::string> stored;
  } cases[] = {
      {"  \n", true, false, std::nullopt},
      {"  \n", false, false, "  \n"},
      {"ls\n\n", true, false, "ls"},
      {"ls\n\n", false, false, "ls\n\n"},
      {"\n", true, true, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << test.text << "\" pressEnter " << test.pressEnter);
    // The queue is emptied before the recorder, because clearing a filled queue posts a change of
    // its own.
    commands.clear(target);
    posted.clear();
    std::vector<TerminalCommandQueue::Attachment> files;
    if (test.withFile) files.push_back({.id = UUID(), .url = "file:///tmp/a", .displayName = "a", .isImage = false});
    const auto entry = commands.enqueue(test.text, test.pressEnter, true, files, Mode::dragAndDrop,
                                        CommandProvenance::agent, target);
    ASSERT_EQ(entry.has_value(), test.stored.has_value());
    if (!entry) {
      EXPECT_TRUE(commands.entries(target).empty());
      // A refusal leaves no trace: no entry and no notice.
      EXPECT_TRUE(posted.posted().empty());
      continue;
    }
    EXPECT_EQ(entry->text, *test.stored);
    EXPECT_EQ(entry->pressEnter, test.pressEnter);
    EXPECT_TRUE(entry->stopOnError);
    EXPECT_EQ(entry->attachmentMode, Mode::dragAndDrop);
    EXPECT_EQ(entry->provenance, CommandProvenance::agent);
    // The entry took its time from the same manual queue, so the two can be compared for equality.
    EXPECT_EQ(entry->queuedAt, Date::fromTimePoint(main.wallNow()));
    // What enqueue returns equals what it stored, id included.
    EXPECT_EQ(commands.entries(target), std::vector{*entry});
    EXPECT_EQ(notices(target), (std::vector<std::pair<std::string, std::string>>{{"vorlix.terminalQueue.changed", "pane"}}));
  }
  // Four of the five cases stored an entry in this one pane, and each went through attach, yet
  // only the first made an observer.
  EXPECT_EQ(commands.observerCount(), 1u) << "one observer per pane";
}

TEST_F(CommandQueue, AFinishedCommandTypesTheNextEntryOnALaterTurnOrDropsTheQueueOnAnError) {
  const struct {
    const char* name;
    bool stopOnError;
    std::optional<int> exitCode;
    bool typed;
  } cases[] = {
      {"stop on error after 2", true, 2, false},
      {"stop on error after a negative code", true, -1, false},
      {"stop on error after 0", true, 0, true},
      {"stop on error after a notice without exit code", true, std::nullopt, true},
      {"no stop after 2", false, 2, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // A new pane for each case, so entries left by the one before cannot be typed or counted here.
    const Pane target = pane();
    // Only the head carries the flag under test; the two behind it show whether the rest of the
    // queue stays or goes.
    add(target, "head", test.stopOnError);
    add(target, "second");
    add(target, "third");
    posted.clear();
    finished(target, test.exitCode);
    // The observer has already run at this point, but it has only posted a task.
    EXPECT_EQ(commands.entries(target).size(), 3u) << "nothing inside the notice";
    main.runUntilIdle();
    if (test.typed) {
      // One finished command types one entry, so the other two keep waiting.
      EXPECT_EQ(texts(commands.entries(target)), (std::vector<std::string>{"second", "third"}));
      EXPECT_EQ(notices(target), (std::vector<std::pair<std::string, std::string>>{{"vorlix.terminalQueue.changed", "pane"}}));
      continue;
    }
    EXPECT_TRUE(commands.entries(target).empty()) << "the head too";
    // The abort is posted before the change, and the list is already empty when either goes out.
    ASSERT_EQ(notices(target), (std::vector<std::pair<std::string, std::string>>{
                                   {"vorlix.terminalQueue.aborted", "pane"}, {"vorlix.terminalQueue.changed", "pane"}}));
    const UserInfo& info = posted.posted()[0].userInfo;
    EXPECT_EQ(info.get<int>("exit_code"), *test.exitCode);
    // The head counts among the dropped: it and the two behind it make three.
    EXPECT_EQ(info.get<int>("dropped_count"), 3);
    // The reason is set only when the pane has lost its core surface.
    EXPECT_FALSE(info.contains("reason"));
  }
}

TEST_F(CommandQueue, SendingWithoutAnExitCodeNeverAborts) {
  const Pane target = pane();
  // The entry stops on errors, so only the missing exit code lets it through.
  add(target, "first", true);
  const auto sent = commands.sendNext(target, std::nullopt);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->text, "first");
  EXPECT_TRUE(commands.entries(target).empty());
  EXPECT_FALSE(commands.sendNext(target, std::nullopt)) << "an empty queue sends nothing";
  // This pane has never had an entry, so exit code 1 finds no list to drop.
  EXPECT_FALSE(commands.sendNext(pane(), 1)) << "nor a pane without one";
}

TEST_F(CommandQueue, TypingMarksThePaneFirstAndPressesEnterOnlyForCommands) {
  const Pane target = pane();
  add(target, "printed twice");
  add(target, "typed once", false, false);
  ASSERT_TRUE(commands.sendNext(target, std::nullopt));
  // The mark is set inside sendNext, so it can be checked before the main queue is run.
  ASSERT_EQ(marks.pending().at(target->id).size(), 1u);
  const CommandProvenanceTracker::Tag tag = marks.pending().at(target->id)[0];
  EXPECT_EQ(tag.source, CommandProvenance::queue);
  EXPECT_EQ(tag.command, "printed twice");
  // The terminal echoes the line and cat prints it once Enter ends it.
  EXPECT_TRUE(main.runUntil([&] {
    const std::string screen = viewportText(target->surface());
    return screen.find("printed twice\nprinted twice") != std::string::npos;
  })) << viewportText(target->surface());

  // The first entry's mark is still pending, so a count of one below means that this entry added
  // none.
  ASSERT_TRUE(commands.sendNext(target, std::nullopt));
  EXPECT_EQ(marks.pending().at(target->id).size(), 1u) << "text alone leaves no mark";
  EXPECT_TRUE(main.runUntil([&] { return viewportText(target->surface()).find("typed once") != std::string::npos; }));
  // Gives cat time to print the line, had an Enter been sent after all.
  main.advance(300ms);
  const std::string screen = viewportText(target->surface());
  // The first and the last place found are the same only if the text is on the screen once.
  EXPECT_EQ(screen.find("typed once"), screen.rfind("typed once")) << "no Enter, so cat has not printed it";
}

TEST_F(CommandQueue, APaneWithoutCoreSurfaceReportsItDetachedAndKeepsItsQueue) {
  const Pane target = pane();
  add(target, "waiting");
  // Only the surface goes. The pane object lives on, so its queue can still be found under the
  // same key.
  target->surfaceModel.reset();
  posted.clear();
  EXPECT_FALSE(commands.sendNext(target, std::nullopt));
  EXPECT_EQ(texts(commands.entries(target)), std::vector<std::string>{"waiting"});
  // The abort stands alone, as an entry that stays in the list is no change.
  ASSERT_EQ(notices(target),
            (std::vector<std::pair<std::string, std::string>>{{"vorlix.terminalQueue.aborted", "pane"}}));
  const UserInfo& info = posted.posted()[0].userInfo;
  // No command failed here, so the code is the queue's own value for that, and nothing was
  // dropped.
  EXPECT_EQ(info.get<int>("exit_code"), -1);
  EXPECT_EQ(info.get<int>("dropped_count"), 0);
  EXPECT_EQ(info.get<std::string>("reason"), "surface_detached");
  EXPECT_FALSE(commands.paneIsIdle(target));
}

TEST_F(CommandQueue, MovingClampsTheIndexAndReportsOnlyARealMove) {
  const Pane target = pane();
  const UUID a = add(target, "a")->id;
  add(target, "b");
  const UUID c = add(target, "c")->id;
  const struct {
    UUID id;
    std::int64_t index;
    bool moved;
    // The steps build on each other: each starts from the order the one before it left.
    std::vector<std::string> order;
  } steps[] = {
      {a, 99, true, {"b", "c", "a"}},
      {a, -5, true, {"a", "b", "c"}},
      {c, 2, false, {"a", "b", "c"}},
      {c, 5, false, {"a", "b", "c"}},
      {UUID(), 0, false, {"a", "b", "c"}},
      {c, 1, true, {"a", "c", "b"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.index);
    posted.clear();
    // In the step that sends c to 5, c is already at 2; the list without it is [a, b], so 5 clamps
    // to 2 and nothing moves.
    EXPECT_EQ(commands.move(step.id, step.index, target), step.moved);
    EXPECT_EQ(texts(commands.entries(target)), step.order);
    // A step that moves nothing must be silent too.
    EXPECT_EQ(posted.posted().size(), step.moved ? 1u : 0u);
  }
}

TEST_F(CommandQueue, MovingAnEntryToAnotherPaneHandsItOverWithItsObserver) {
  const Pane source = pane();
  const Pane target = pane();
  const auto entry = add(source, "travelling");
  posted.clear();
  // Both refusals leave the queues alone: a pane is not its own target, and a new id matches no
  // entry.
  EXPECT_FALSE(commands.moveEntry(entry->id, source, source));
  EXPECT_FALSE(commands.moveEntry(UUID(), source, target));
  EXPECT_TRUE(posted.posted().empty());

  EXPECT_TRUE(commands.moveEntry(entry->id, source, target));
  EXPECT_TRUE(commands.entries(source).empty());
  // Equal in every field, so the id and the queue time travel with the entry.
  EXPECT_EQ(commands.entries(target), std::vector{*entry}) << "unchanged";
  // Seen from the source, the first change is its own and the second, the target's, reads "other".
  EXPECT_EQ(notices(source), (std::vector<std::pair<std::string, std::string>>{
                                 {"vorlix.terminalQueue.changed", "pane"}, {"vorlix.terminalQueue.changed", "other"}}));
  // The target had no entry before the move, so it can only hear this if moveEntry gave it an
  // observer.
  finished(target, 0);
  main.runUntilIdle();
  EXPECT_TRUE(commands.entries(target).empty()) << "the target's own finished command drained it";
}

TEST_F(CommandQueue, EditingRemovingAndClearingChangeOnlyWhatTheyFind) {
  const Pane target = pane();
  const auto first = add(target, "first");
  const auto second = add(target, "second");
  posted.clear();
  // Without Enter the trailing line break belongs to the text and is kept.
  EXPECT_TRUE(commands.update(first->id, "edited\n", false, true, target));
  const TerminalCommandQueue::Entry edited = commands.entries(target)[0];
  EXPECT_EQ(edited.text, "edited\n");
  EXPECT_FALSE(edited.pressEnter);
  EXPECT_TRUE(edited.stopOnError);
  // An edit keeps the entry's identity, so callers holding the old id can go on using it.
  EXPECT_EQ(edited.id, first->id);
  EXPECT_EQ(edited.queuedAt, first->queuedAt);
  EXPECT_EQ(edited.provenance, first->provenance);
  // Blank text with Enter and no files is what enqueue would refuse. The result is still true,
  // because the entry was found.
  EXPECT_TRUE(commands.update(second->id, " \n", true, false, target)) << "edited to nothing: removed";
  EXPECT_EQ(texts(commands.entries(target)), std::vector<std::string>{"edited\n"});
  EXPECT_EQ(posted.posted().size(), 2u);

  posted.clear();
  // The id went with the removed entry, so neither an edit nor a removal finds it, and neither
  // posts.
  EXPECT_FALSE(commands.update(second->id, "x", true, false, target));
  EXPECT_FALSE(commands.remove(second->id, target));
  EXPECT_TRUE(posted.posted().empty());
  EXPECT_TRUE(commands.remove(first->id, target));
  commands.clear(target);
  commands.clear(pane());
  // The one notice is from remove. The first clear meets a list already empty, the second a pane
  // the queue has never known.
  EXPECT_EQ(posted.posted().size(), 1u) << "clearing an empty queue posts nothing";
}

TEST_F(CommandQueue, EditingEdgesKeepWhatTheEntryStillHolds) {
  const Pane target = pane();
  const Pane other = pane();
  const auto only = add(target, "only");
  posted.clear();
  // Without its only entry the list is empty, so every index clamps to 0, where the entry already
  // was.
  for (const std::int64_t index : {-5, 0, 1, 99}) EXPECT_FALSE(commands.move(only->id, index, target));
  EXPECT_TRUE(posted.posted().empty()) << "an only entry stays where it is";

  const TerminalCommandQueue::Attachment file{.id = UUID(), .url = "file:///tmp/a.png", .displayName = "a", .isImage = true};
  const auto withFile = commands.enqueue("look", true, false, {file}, Mode::inlineRefs, CommandProvenance::queue, target);
  // The same edit for both entries; only the attached file makes the difference between staying
  // and going.
  EXPECT_TRUE(commands.update(withFile->id, "  \n", true, false, target));
  EXPECT_TRUE(commands.update(only->id, "  \n", true, false, target));
  ASSERT_EQ(commands.entries(target).size(), 1u) << "the entry without files went";
  EXPECT_EQ(commands.entries(target)[0].text, "  ") << "line breaks trimmed, spaces kept";
  EXPECT_EQ(commands.entries(target)[0].attachments, std::vector{file});

  add(other, "waiting");
  EXPECT_TRUE(commands.moveEntry(withFile->id, target, other));
  // A moved entry goes to the end, whatever its place was in the source.
  EXPECT_EQ(texts(commands.entries(other)), (std::vector<std::string>{"waiting", "  "})) << "after the target's own";
  commands.clear(other);
  // Both panes have had entries, and neither losing the last one nor being cleared makes the queue
  // forget them.
  EXPECT_EQ(commands.knownPanes(), 2u) << "a cleared pane keeps its empty list";
}

TEST_F(CommandQueue, PruningForgetsGonePanesAndPostsOneChangeWithoutObject) {
  Pane kept = pane();
  Pane gone = pane();
  Pane goneEmpty = pane();
  add(kept, "k");
  add(gone, "g1");
  add(gone, "g2");
  add(goneEmpty, "e");
  // This pane has no entries left but is still known, so pruning must drop its list and observer
  // as well.
  commands.clear(goneEmpty);
  // One entry in kept, two in gone and none in goneEmpty.
  EXPECT_EQ(commands.totalCount(), 3u);
  gone.reset();
  goneEmpty.reset();
  main.runUntilIdle();
  // Checked before any pruning: the count itself skips panes that have gone.
  EXPECT_EQ(commands.totalCount(), 1u) << "the gone pane's entries no longer count";
  posted.clear();
  commands.pruneDetached();
  EXPECT_EQ(commands.knownPanes(), 1u);
  EXPECT_EQ(commands.observerCount(), 1u);
  // Two panes were forgotten but one notice came, and without a sender, as the panes are no longer
  // there to be named.
  EXPECT_EQ(notices(kept), (std::vector<std::pair<std::string, std::string>>{{"vorlix.terminalQueue.changed", "none"}}));
  posted.clear();
  // The first pass left nothing to forget, so a second one is silent.
  commands.pruneDetached();
  EXPECT_TRUE(posted.posted().empty());

  // A pane that held only an emptied queue goes without a notice.
  Pane alsoGone = pane();
  add(alsoGone, "x");
  commands.clear(alsoGone);
  alsoGone.reset();
  main.runUntilIdle();
  posted.clear();
  commands.pruneDetached();
  EXPECT_TRUE(posted.posted().empty());
  EXPECT_EQ(texts(commands.entries(kept)), std::vector<std::string>{"k"});
}

TEST_F(CommandQueue, AnotherPanesFinishedCommandLeavesTheQueueAlone) {
  const Pane target = pane();
  const Pane other = pane();
  add(target, "mine");
  // The observer made for target listens to target as sender only, and other has none of its own,
  // so no drain task is posted.
  finished(other, 0);
  main.runUntilIdle();
  EXPECT_EQ(texts(commands.entries(target)), std::vector<std::string>{"mine"});
}

TEST_F(CommandQueue, APaneIsIdleWhenNothingButItsShellHoldsTheTerminal) {
  const Pane target = pane();
  // The sampled value is the runtime's foreground job, and core is the group that the fixture's
  // function reports.
  const struct {
    const char* name;
    bool withRuntime;
    std::optional<std::int32_t> sampled;
    std::int64_t core;
    bool idle;
  } cases[] = {
      {"no runtime, no group", false, std::nullopt, 0, true},
      {"no runtime, a group", false, std::nullopt, 4321, false},
      {"sampled foreground job", true, 999, 1234, false},
      {"core reports the shell", true, std::nullopt, 1234, true},
      {"core reports another group", true, std::nullopt, 999, false},
      {"core reports none", true, std::nullopt, 0, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The shell's pid is 1234 wherever there is a runtime, so a core value of 1234 means the shell
    // itself is in front.
    runtime = test.withRuntime ? std::make_shared<TabRuntime>(1234, target->id) : nullptr;
    if (runtime) runtime->foregroundPid.set(test.sampled);
    foreground = test.core;
    EXPECT_EQ(commands.paneIsIdle(target), test.idle);
  }
}

TEST(CommandQueueAgainstTheCore, APaneRunningSleepIsBusyUntilItEnds) {
  testing::ManualMainQueue main;
  const testing::TemporaryFolder folder;
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  TabRuntimeRegistry registry;
  NotificationCenter center;
  // No function for the foreground group is given, so the queue asks the core itself, as
  // shellGroup below does.
  TerminalCommandQueue commands{{.center = &center,
                                 .queue = &main,
                                 .runtime = [&registry](const Pane& pane) { return registry.runtime(pane); }}};
  Pane shell = testing::makeShellPane(*app);
  // The runtime takes the group in front when first asked for as the
  // shell's, so it is first asked for once the shell shows its prompt.
  const auto prompted = [&] {
    // Accepts the usual prompt endings of an ordinary user and of root.
    const std::string screen = viewportText(shell->surface());
    return screen.find("$ ") != std::string::npos || screen.find("# ") != std::string::npos;
  };
  ASSERT_TRUE(main.runUntil(prompted, 10s))
      << viewportText(shell->surface());
  const auto shellGroup = [&] {
    const std::shared_ptr<TabRuntime> runtime = registry.runtime(shell);
    return runtime != nullptr &&
           static_cast<std::int64_t>(nimbrel_surface_foreground_pid(shell->surface())) == runtime->shellPid;
  };
  // The runtime comes once the shell runs; until the shell holds the
  // terminal, and the runtime's sampling has seen it do so, its start-up is
  // in front.
  const auto idle = [&] { return shellGroup() && commands.paneIsIdle(shell); };
  ASSERT_TRUE(main.runUntil(idle, 10s));

  // Typed straight into the surface, since this test is about paneIsIdle and not about the queue's
  // own typing.
  shell->surfaceModel->sendText("sleep 3");
  Input::KeyEvent enter{.keycode = Input::keyCode(Input::Key::enter).value_or(0)};
  shell->surfaceModel->sendKeyEvent(enter);
  enter.action = Input::Action::release;
  shell->surfaceModel->sendKeyEvent(enter);
  // Waits until the core no longer names the shell's group, the sign that sleep has taken the
  // terminal.
  ASSERT_TRUE(main.runUntil([&] { return !shellGroup(); }));
  EXPECT_FALSE(commands.paneIsIdle(shell));
  // The runtime takes the end of the foreground command from its next sample.
  const auto sampledIdle = [&] {
    // The clock is a manual one, so time has to be moved on by hand for another sample to fall
    // due.
    main.advance(100ms);
    return idle();
  };
  EXPECT_TRUE(main.runUntil(sampledIdle, 10s)) << "idle once sleep ends";
  // The surface is freed on a later turn of the queue.
  shell.reset();
  // Run here, while app and main still exist, so that the surface is freed before they are.
  main.runUntilIdle();
}

}  // namespace
}  // namespace vorlix
