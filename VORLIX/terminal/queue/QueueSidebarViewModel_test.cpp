/*
 * Runs a queue panel's view model against the fixture's windows, panes, command queue, stored
 * settings and pasteboards, and checks what the panel shows and what each pane's queue holds. Most
 * tests open windows, make a panel for one of them or for none, act, and then read the panel's
 * observable values. Effects of a call on the panel itself are often read straight away, while
 * changes made directly on the queue, or announced by a notice, reach the panel only after
 * settle(). Several tests change a pane's folder as a marker: that alone refreshes nothing, so a
 * new label proves that something else rebuilt the lists.
 */
#include "terminal/queue/QueueSidebarViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "base/UserInfo.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/UriList.h"
#include "platform/testing/FakePasteboards.h"
#include "platform/testing/RecordedSystemSound.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/testing/QueuePanelFixture.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Pane = QueueSidebarViewModel::Pane;
using Scope = QueueSidebarViewModel::Scope;
using Controller = testing::QueuePanelFixture::Controller;

using QueuePanel = testing::QueuePanelFixture;

// The expected "echo hi" has lost its outer spaces as well as the line break, which is more than
// normalisedQueueText strips, since that keeps blanks. Without Return the same draft is queued
// character for character, and even three spaces count as text.
TEST_F(QueuePanel, TheDraftIsTrimmedOnlyWhenItPressesReturn) {
  const struct {
    const char* draft;
    bool pressEnter;
    bool withFile;
    std::optional<std::string> queued;
  } cases[] = {
      {"  echo hi \n", true, false, "echo hi"},
      {"  echo hi \n", false, false, "  echo hi \n"},
      {"   ", true, false, std::nullopt},
      {"   ", false, false, "   "},
      {"", true, true, ""},
  };
  const Controller controller = window();
  const auto panel = model(view(controller));
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << test.draft << "\" pressEnter " << test.pressEnter);
    // The cases share one pane and one panel, so an entry left by the case before would break the
    // count of one below.
    commands.clear(pane(controller));
    panel->setPressEnter(test.pressEnter);
    panel->draftCommand.set(test.draft);
    // A file makes an empty text worth queueing: the last case expects one entry with the text ""
    // and one attachment.
    if (test.withFile) panel->addAttachments({"file:///tmp/notes.txt"});
    panel->enqueueDraft();
    const auto queued = commands.entries(pane(controller));
    // Holds for the ignored drafts too: with a pane to receive it, a blank draft is dropped
    // silently. A beep is kept for the case without a pane.
    EXPECT_EQ(sound.beeps, 0);
    if (!test.queued) {
      EXPECT_TRUE(queued.empty());
      EXPECT_EQ(panel->draftCommand.get(), test.draft) << "an ignored draft stays";
      continue;
    }
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].text, *test.queued);
    EXPECT_EQ(queued[0].pressEnter, test.pressEnter);
    EXPECT_EQ(queued[0].attachments.size(), test.withFile ? 1u : 0u);
    EXPECT_EQ(queued[0].provenance, CommandProvenance::queue);
    EXPECT_EQ(panel->draftCommand.get(), "");
    EXPECT_TRUE(panel->draftAttachments().get().empty());
  }
}

// The draft is judged before the target: an empty one is passed over in silence, and only a draft
// with content makes the lack of a pane audible.
TEST_F(QueuePanel, WithoutAFocusedPaneQueueingBeepsAndKeepsTheDraft) {
  const auto panel = model(nullptr);
  EXPECT_EQ(panel->targetLabel().get(), "");
  panel->enqueueDraft();
  EXPECT_EQ(sound.beeps, 0) << "an empty draft is no attempt";
  panel->draftCommand.set("make");
  panel->addAttachments({"file:///tmp/a.png"});
  panel->enqueueDraft();
  // The recorder counts over the whole test, so 1 means that the second attempt beeped and the
  // first did not.
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(panel->draftCommand.get(), "make");
  EXPECT_EQ(panel->draftAttachments().get().size(), 1u);
}

TEST_F(QueuePanel, QueueingClearsTheDraftItsFilesAndTheAbortNotice) {
  const Controller controller = window();
  const auto panel = model(view(controller));
  // The notice carries a fresh id that belongs to no pane here, so queueing has to clear it
  // whichever pane it names.
  panel->abortNotice.set(QueueSidebarViewModel::AbortNotice{.exitCode = 2, .droppedCount = 3, .surfaceId = UUID()});
  panel->draftCommand.set("make test");
  panel->addAttachments({"file:///tmp/a.png", "file:///tmp/b.txt"});
  panel->enqueueDraft();
  EXPECT_EQ(panel->draftCommand.get(), "");
  EXPECT_TRUE(panel->draftAttachments().get().empty());
  EXPECT_EQ(panel->abortNotice.get(), std::nullopt);
  // There is no settle() before this, so the panel must rebuild its list within enqueueDraft() and
  // not wait for the queue's notice.
  ASSERT_EQ(panel->entries().get().size(), 1u) << "refreshed at once";
  EXPECT_EQ(panel->entries().get()[0].entry.attachments.size(), 2u);
}

TEST_F(QueuePanel, AutoRunTypesAtOnceOnlyIntoAnIdlePane) {
  for (const bool idle : {true, false}) {
    SCOPED_TRACE(idle ? "idle" : "busy");
    // Each pass gets its own pane, so the entry left waiting by one pass cannot show up in
    // another's queue.
    const Controller controller = window();
    const auto panel = model(view(controller));
    panel->setAutoRun(true);
    // Zero makes the pane idle and any other value busy. It is set after auto-run is turned on,
    // when the queue is still empty, so only the enqueue below can type something.
    foreground = idle ? 0 : 4242;
    panel->draftCommand.set("echo now");
    panel->enqueueDraft();
    EXPECT_EQ(queuedTexts(pane(controller)), idle ? std::vector<std::string>{} : std::vector<std::string>{"echo now"});
    EXPECT_EQ(panel->entries().get().size(), idle ? 0u : 1u);
  }
}

// Turning the setting on sends a single entry, not the whole queue: of "one", "two" and "three"
// the last two stay, to follow as commands finish.
TEST_F(QueuePanel, TurningAutoRunOnTypesOneEntryOfAnIdlePaneAndNothingOfABusyOne) {
  const Controller controller = window();
  const auto panel = model(view(controller));
  for (const char* text : {"one", "two", "three"}) queue(pane(controller), text);
  panel->setAutoRun(true);
  EXPECT_EQ(queuedTexts(pane(controller)), (std::vector<std::string>{"two", "three"}));
  // Only the change from off to on sends. Setting it again while on must not type "two" into a
  // pane that may just have started "one".
  panel->setAutoRun(true);
  EXPECT_EQ(queuedTexts(pane(controller)).size(), 2u) << "already on";
  foreground = 4242;
  // Going off first makes the next call a real change, so the unchanged count of two is due to the
  // busy pane and not to the setting being on already.
  panel->setAutoRun(false);
  panel->setAutoRun(true);
  EXPECT_EQ(queuedTexts(pane(controller)).size(), 2u);
}

TEST_F(QueuePanel, EntriesOfTwoPanesListInPaneOrderWithTheirPositions) {
  const Controller controller = window(2);
  const auto panel = model(view(controller));
  // The second pane is filled first, so a list in order of queueing would start with "b1" and
  // fail.
  queue(pane(controller, 1), "b1");
  queue(pane(controller, 0), "a1");
  queue(pane(controller, 0), "a2");
  // These entries went straight to the queue, so the panel learns of them from a notice that is
  // handled on a later turn.
  settle();
  std::vector<std::tuple<int, int, bool, std::string>> listed;
  for (const auto& unified : panel->entries().get()) {
    listed.emplace_back(unified.pane.index, unified.inPaneIndex, unified.isPaneHead, unified.entry.text);
  }
  // Both numbers count from 1: "a2" is the second entry of pane 1 and so not its head, while "b1"
  // starts again at 1 as the head of pane 2.
  EXPECT_EQ(listed, (std::vector<std::tuple<int, int, bool, std::string>>{
                        {1, 1, true, "a1"}, {1, 2, false, "a2"}, {2, 1, true, "b1"}}));
  EXPECT_EQ(panel->entries().get()[0].pane.surface, pane(controller, 0));
}

// A trailing slash does not empty the label, and the root keeps its "/". An empty folder counts
// like a missing one and falls back to the title, and with no title either the label is the word
// "pane".
TEST_F(QueuePanel, APaneIsLabelledByItsLastFolderElseItsTitle) {
  const struct {
    std::optional<std::string> pwd;
    const char* title;
    const char* label;
  } cases[] = {
      {"/Users/dev/src/api", "", "api"},
      {"/Users/dev/src/api/", "", "api"},
      {"/", "", "/"},
      {"", "vim notes", "vim notes"},
      {std::nullopt, "zsh", "zsh"},
      {std::nullopt, "", "pane"},
  };
  const Controller controller = window();
  for (const auto& test : cases) {
    pane(controller)->pwd.set(test.pwd);
    pane(controller)->titleState.title.set(test.title);
    EXPECT_EQ(QueueSidebarViewModel::paneLabel(*pane(controller)), test.label) << test.pwd.value_or("none");
  }
  // Set before the panel is made, because a later change of folder would not refresh its labels by
  // itself.
  pane(controller)->pwd.set("/Users/dev/src/api");
  const auto panel = model(view(controller));
  EXPECT_EQ(labels(*panel), std::vector<std::string>{"1: api"});
  EXPECT_EQ(panel->targetLabel().get(), "api");
}

// Without a host window there is no project to match, so the project scope takes the windows that
// have none. The target label stays empty in each scope, since panes in the lists do not make one
// of them the target.
TEST_F(QueuePanel, WithoutAWindowTheScopesCoverNothingTheWindowsOfNoProjectOrAll) {
  const UUID project;
  const Controller loose = window();
  const Controller inProject = window(2, project);
  const auto panel = model(nullptr);
  const struct {
    Scope scope;
    std::vector<Pane> panes;
  } cases[] = {
      {Scope::tab, {}},
      {Scope::project, {pane(loose)}},
      {Scope::global, {pane(loose), pane(inProject, 0), pane(inProject, 1)}},
  };
  for (const auto& test : cases) {
    panel->setScope(test.scope);
    EXPECT_EQ(panel->surfacesInScope(), test.panes) << rawValue(test.scope);
    EXPECT_EQ(panel->availablePanes().get().size(), test.panes.size());
    EXPECT_EQ(panel->targetLabel().get(), "");
  }
  panel->setScope(Scope::project);
  // The scope is left alone, yet the same call now covers other panes: the project is taken from
  // the host window at the time of asking, and the loose window drops out.
  panel->setHostWindow(view(inProject));
  EXPECT_EQ(panel->surfacesInScope(), (std::vector<Pane>{pane(inProject, 0), pane(inProject, 1)}));
}

// A value of the wrong type is not converted: the string "false" leaves pressEnter at its default
// of true, and 2.5 does not turn auto-run on. Names of modes and scopes must match exactly, so
// "DragAndDrop" with a capital D falls back to inline references.
TEST_F(QueuePanel, StoredSettingsReadAsTheirDefaultsWhenUnreadable) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string_view, DefaultsValue>> stored;
    bool pressEnter, stopOnError, autoRun;
    TerminalCommandQueue::AttachmentMode mode;
    Scope scope;
  } cases[] = {
      {"nothing stored", {}, true, false, false, TerminalCommandQueue::AttachmentMode::inlineRefs, Scope::tab},
      {"all set",
       {{QueueSidebarViewModel::pressEnterKey, false},
        {QueueSidebarViewModel::stopOnErrorKey, true},
        {QueueSidebarViewModel::autoRunKey, true},
        {QueueSidebarViewModel::attachmentModeKey, "dragAndDrop"},
        {QueueSidebarViewModel::scopeKey, "global"}},
       false, true, true, TerminalCommandQueue::AttachmentMode::dragAndDrop, Scope::global},
      {"unreadable",
       {{QueueSidebarViewModel::pressEnterKey, "false"},
        {QueueSidebarViewModel::stopOnErrorKey, "yes"},
        {QueueSidebarViewModel::autoRunKey, 2.5},
        {QueueSidebarViewModel::attachmentModeKey, "DragAndDrop"},
        {QueueSidebarViewModel::scopeKey, "window"}},
       true, false, false, TerminalCommandQueue::AttachmentMode::inlineRefs, Scope::tab},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The cases share one settings store, so each key is removed first. Otherwise a value from an
    // earlier case could pass for a default.
    for (const auto key : {QueueSidebarViewModel::pressEnterKey, QueueSidebarViewModel::stopOnErrorKey,
                           QueueSidebarViewModel::autoRunKey, QueueSidebarViewModel::attachmentModeKey,
                           QueueSidebarViewModel::scopeKey}) {
      windows.defaults.remove(key);
    }
    for (const auto& [key, value] : test.stored) windows.defaults.set(std::string(key), value);
    // A new panel for each case, made once the values are in place, so that what it reports comes
    // from the store and not from a setter.
    const auto panel = model(nullptr);
    EXPECT_EQ(panel->pressEnter().get(), test.pressEnter);
    EXPECT_EQ(panel->stopOnError().get(), test.stopOnError);
    EXPECT_EQ(panel->autoRun().get(), test.autoRun);
    EXPECT_EQ(panel->attachmentMode().get(), test.mode);
    EXPECT_EQ(panel->scope().get(), test.scope);
  }
}

TEST_F(QueuePanel, SettingsAreRememberedAsTheyAreSet) {
  const auto panel = model(nullptr);
  panel->setPressEnter(false);
  panel->setStopOnError(true);
  panel->setAutoRun(true);
  panel->setAttachmentMode(TerminalCommandQueue::AttachmentMode::dragAndDrop);
  panel->setScope(Scope::project);
  EXPECT_EQ(windows.defaults.object(QueueSidebarViewModel::pressEnterKey), DefaultsValue(false));
  EXPECT_EQ(windows.defaults.object(QueueSidebarViewModel::stopOnErrorKey), DefaultsValue(true));
  EXPECT_EQ(windows.defaults.object(QueueSidebarViewModel::autoRunKey), DefaultsValue(true));
  // The mode and the scope are stored as strings, so renaming one of them would make settings
  // already saved unreadable and bring back the default.
  EXPECT_EQ(windows.defaults.stringValue(QueueSidebarViewModel::attachmentModeKey), "dragAndDrop");
  EXPECT_EQ(windows.defaults.stringValue(QueueSidebarViewModel::scopeKey), "project");
  // A second panel on the same store stands for opening the panel again: it starts from the saved
  // values, not from the defaults of true and tab.
  const auto again = model(nullptr);
  EXPECT_FALSE(again->pressEnter().get());
  EXPECT_EQ(again->scope().get(), Scope::project);
}

TEST_F(QueuePanel, OnlyAnotherScopeRefreshes) {
  const Controller controller = window();
  const auto panel = model(view(controller));
  pane(controller)->pwd.set("/src/renamed");
  // Tab is already the scope, so this call must change nothing, and the label still shows the pane
  // as it was before it had a folder.
  panel->setScope(Scope::tab);
  EXPECT_EQ(labels(*panel), std::vector<std::string>{"1: pane"});
  // A real change rebuilds the lists within the call, without settle(), and only now is the new
  // folder read.
  panel->setScope(Scope::global);
  EXPECT_EQ(labels(*panel), std::vector<std::string>{"1: renamed"});
}

TEST_F(QueuePanel, AnAbortSetsTheNoticeOnlyForTheFocusedPane) {
  const Controller controller = window(2);
  const auto panel = model(view(controller));
  NotificationCenter& center = NotificationCenter::shared();
  // Pane 1 belongs to the panel's window but does not have the focus, so its abort must leave the
  // notice unset.
  center.post(TerminalCommandQueue::abortedNotice, pane(controller, 1).get(), {});
  settle();
  EXPECT_EQ(panel->abortNotice.get(), std::nullopt) << "in the scope, but not focused";
  // Posted without any details, so the notice falls back to an exit code of -1 and a dropped count
  // of 0, as expected below.
  center.post(TerminalCommandQueue::abortedNotice, pane(controller, 0).get(), {});
  EXPECT_EQ(panel->abortNotice.get(), std::nullopt) << "on a later turn";
  settle();
  EXPECT_EQ(panel->abortNotice.get(),
            (QueueSidebarViewModel::AbortNotice{.exitCode = -1, .droppedCount = 0, .surfaceId = pane(controller)->id}));

  // The queue's own abort after a failed command.
  commands.enqueue("first", true, true, {}, TerminalCommandQueue::AttachmentMode::inlineRefs, CommandProvenance::queue,
                   pane(controller));
  queue(pane(controller), "second");
  // The 7 passed here comes back as the notice's exit code. Both waiting entries are dropped,
  // "first" included, which gives the count of 2 and the empty list.
  commands.sendNext(pane(controller), 7);
  settle();
  EXPECT_EQ(panel->abortNotice.get(),
            (QueueSidebarViewModel::AbortNotice{.exitCode = 7, .droppedCount = 2, .surfaceId = pane(controller)->id}));
  EXPECT_TRUE(panel->entries().get().empty());
}

TEST_F(QueuePanel, AnEntryMovesOnlyToAnotherPaneOfTheScope) {
  const Controller controller = window(2);
  const Controller other = window();
  const auto panel = model(view(controller));
  queue(pane(controller, 1), "already there");
  queue(pane(controller, 0), "moving");
  settle();
  // The list goes by pane, so the entry of the first pane is at the front although it was queued
  // second.
  const UUID moving = panel->entries().get()[0].entry.id;
  // Three calls that must do nothing: the pane the entry is already in, a pane of a window outside
  // the tab scope, and an id that no entry has.
  panel->reassignEntry(moving, pane(controller, 0));
  panel->reassignEntry(moving, pane(other));
  panel->reassignEntry(UUID(), pane(controller, 1));
  settle();
  EXPECT_EQ(queuedTexts(pane(controller, 0)), std::vector<std::string>{"moving"});
  EXPECT_TRUE(commands.entries(pane(other)).empty());
  // The entry joins the end of the other pane's queue, behind "already there", hence its position
  // of 2.
  panel->reassignEntry(moving, pane(controller, 1));
  settle();
  EXPECT_TRUE(commands.entries(pane(controller, 0)).empty());
  EXPECT_EQ(queuedTexts(pane(controller, 1)), (std::vector<std::string>{"already there", "moving"}));
  EXPECT_EQ(panel->entries().get().back().inPaneIndex, 2);
}

// The entries wait in the second pane, which is not the focused one, so the panel has to find the
// pane from the entry's id and cannot simply act on its target.
TEST_F(QueuePanel, RemovingAndMovingActOnTheListedEntrysPane) {
  const Controller controller = window(2);
  const auto panel = model(view(controller));
  for (const char* text : {"a", "b", "c"}) queue(pane(controller, 1), text);
  settle();
  const UUID head = panel->entries().get()[0].entry.id;
  // A position past the end means the last place: a, b, c becomes b, c, a. The id stays the same
  // through the move, so it can be used again below.
  panel->moveEntry(head, 99);
  settle();
  EXPECT_EQ(queuedTexts(pane(controller, 1)), (std::vector<std::string>{"b", "c", "a"}));
  panel->removeEntry(head);
  // An unknown id is ignored, so "b" and "c" stay.
  panel->removeEntry(UUID());
  settle();
  EXPECT_EQ(queuedTexts(pane(controller, 1)), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(panel->entries().get().size(), 2u);
}

TEST_F(QueuePanel, ClearingAllInTabScopeLeavesOtherWindowsAndDropsTheNotice) {
  const Controller controller = window(2);
  const Controller other = window();
  const auto panel = model(view(controller));
  panel->abortNotice.set(QueueSidebarViewModel::AbortNotice{.exitCode = 1, .droppedCount = 1, .surfaceId = UUID()});
  // Nothing is queued yet, so dropping the notice must not depend on there being entries to clear.
  panel->clearAll();
  EXPECT_EQ(panel->abortNotice.get(), std::nullopt) << "even with nothing queued";
  queue(pane(controller, 0), "mine");
  queue(pane(controller, 1), "mine too");
  queue(pane(other), "theirs");
  settle();
  // The tab scope takes in both panes of the panel's own window, not just the focused one.
  panel->clearAll();
  settle();
  EXPECT_TRUE(commands.entries(pane(controller, 0)).empty());
  EXPECT_TRUE(commands.entries(pane(controller, 1)).empty());
  EXPECT_EQ(queuedTexts(pane(other)), std::vector<std::string>{"theirs"});
  EXPECT_TRUE(panel->entries().get().empty());
}

// A pasted image exists only as a file that the panel wrote, so removing it from the draft deletes
// that file too. A file added by its URL belongs to the user and must survive; losing the
// difference would destroy their data.
TEST_F(QueuePanel, RemovingAPastedDraftFileDeletesItButNeverAFileFromDisk) {
  const auto panel = model(nullptr);
  clipboardImage = "png bytes";
  ASSERT_TRUE(panel->pasteImageAttachment());
  const fs::path disk = windows.folder.path() / "keep-me.png";
  testing::writeFile(disk, "mine");
  panel->addAttachments({"file://" + disk.string()});
  // This is a copy, so index 1 still names the file from disk after the first attachment has been
  // removed from the draft.
  const auto attachments = panel->draftAttachments().get();
  ASSERT_EQ(attachments.size(), 2u);
  const fs::path pasted = fileURLPath(attachments[0].url).value();
  // Without a host window there is no pane whose folder could take the image, so it is written to
  // the cache folder.
  EXPECT_EQ(pasted.parent_path(), cacheFolder);
  panel->removeDraftAttachment(UUID());
  EXPECT_EQ(panel->draftAttachments().get().size(), 2u);
  panel->removeDraftAttachment(attachments[0].id);
  EXPECT_FALSE(fs::exists(pasted));
  panel->removeDraftAttachment(attachments[1].id);
  EXPECT_TRUE(fs::exists(disk));
  EXPECT_TRUE(panel->draftAttachments().get().empty());
}

TEST_F(QueuePanel, PastingTakesTheClipboardsImageThenTheFirstImageTypeInOrder) {
  const Controller controller = window();
  const fs::path project = windows.folder.path() / "project";
  // The folder must exist before the paste, and fs::canonical below would also throw for a missing
  // one.
  fs::create_directories(project);
  pane(controller)->pwd.set(project.string());
  const auto panel = model(view(controller));
  EXPECT_FALSE(panel->pasteImageAttachment()) << "nothing to paste";
  EXPECT_TRUE(panel->draftAttachments().get().empty());

  // The GIF comes first on the pasteboard and is still passed over for the JPEG, whose bytes are
  // written unchanged to a ".jpg" file.
  pasteboards.general().setEntries({{"image/gif", "gif bytes"}, {"image/jpeg", "jpeg bytes"}});
  ASSERT_TRUE(panel->pasteImageAttachment());
  const fs::path jpeg = fileURLPath(panel->draftAttachments().get().back().url).value();
  EXPECT_EQ(jpeg.extension(), ".jpg");
  // The canonical form is compared because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(jpeg.parent_path(), fs::canonical(project) / ".vorlix" / "attachments") << "the focused pane's folder";
  EXPECT_EQ(testing::readFile(jpeg), "jpeg bytes");

  // The JPEG is still on the pasteboard, so the ".png" result shows that an image the clipboard
  // can supply itself wins over the typed entries.
  clipboardImage = "decoded png";
  ASSERT_TRUE(panel->pasteImageAttachment());
  const fs::path png = fileURLPath(panel->draftAttachments().get().back().url).value();
  EXPECT_EQ(png.extension(), ".png");
  EXPECT_EQ(testing::readFile(png), "decoded png");
  EXPECT_EQ(panel->draftAttachments().get().size(), 2u);
  EXPECT_TRUE(panel->draftAttachments().get().back().displayName.starts_with("Pasted "));
}

TEST_F(QueuePanel, AProjectPanelRefreshesForItsProjectsQueuesAndAGlobalOneForAll) {
  const UUID project;
  const UUID otherProject;
  const Controller mine = window(1, project);
  const Controller sibling = window(1, project);
  const Controller foreign = window(1, otherProject);
  const auto projectPanel = model(view(mine));
  const auto globalPanel = model(view(mine));
  projectPanel->setScope(Scope::project);
  globalPanel->setScope(Scope::global);
  // A marker: the first label turns to "1: mine" only in a panel that rebuilds its lists after
  // this point.
  pane(mine)->pwd.set("/src/mine");
  // The entry is for another project's pane, so the project panel must stay as it was while the
  // global one rebuilds.
  queue(pane(foreign), "elsewhere");
  settle();
  EXPECT_EQ(labels(*projectPanel), (std::vector<std::string>{"1: pane", "2: pane"})) << "not refreshed";
  EXPECT_EQ(labels(*globalPanel), (std::vector<std::string>{"1: mine", "2: pane", "3: pane"}));
  queue(pane(sibling), "here");
  settle();
  EXPECT_EQ(labels(*projectPanel), (std::vector<std::string>{"1: mine", "2: pane"}));
  // Only "here" is listed. The entry "elsewhere" still waits in the other project's pane, outside
  // this scope.
  EXPECT_EQ(projectPanel->entries().get().size(), 1u);
}

TEST_F(QueuePanel, APaneThatLeavesItsTreeOrWindowLeavesTheLists) {
  const Controller controller = window(2);
  const Controller other = window();
  const auto panel = model(view(controller));
  panel->setScope(Scope::global);
  ASSERT_EQ(panel->availablePanes().get().size(), 3u);
  // The new tree holds just the first pane, so the second leaves the window: three panes become
  // two, and closing the other window leaves one.
  controller->setSurfaceTree(SurfaceTree(pane(controller, 0)));
  settle();
  EXPECT_EQ(panel->availablePanes().get().size(), 2u);
  view(other)->close();
  settle();
  EXPECT_EQ(panel->surfacesInScope(), std::vector<Pane>{pane(controller)});
  EXPECT_EQ(panel->availablePanes().get().size(), 1u);
}

TEST_F(QueuePanel, InTabScopeOnlyActivatingATabOfTheSameFrameRefreshes) {
  const Controller first = window();
  const Controller second = window();
  const Controller apart = window();
  // The first two windows now share a frame as tabs, while the third keeps a frame of its own.
  ASSERT_TRUE(view(first)->addTabbedWindow(*view(second), TabOrdering::above));
  const auto panel = model(view(first));
  const auto activate = [&](const Controller& controller) {
    // The notice is posted without naming a window, so the key window has to be in place first for
    // a listener to tell which one was activated.
    windows.desktop.key = view(controller);
    NotificationCenter::shared().post(WindowSystem::windowDidBecomeKey);
    settle();
  };
  pane(first)->pwd.set("/src/renamed");
  activate(apart);
  EXPECT_EQ(labels(*panel), std::vector<std::string>{"1: pane"});
  // The second tab does not host the panel, but it shares the host's frame, and that is enough to
  // rebuild the list, which still covers only the first window's pane.
  activate(second);
  EXPECT_EQ(labels(*panel), std::vector<std::string>{"1: renamed"});

  // Focus moving in another frame's window is not the panel's either.
  pane(first)->pwd.set("/src/again");
  apart->focusedSurfaceDidChange(nullptr);
  settle();
  EXPECT_EQ(labels(*panel), std::vector<std::string>{"1: renamed"});
  // The same call on the host's own window does refresh, which shows that the silence above came
  // from the frame and not from the kind of event.
  first->focusedSurfaceDidChange(nullptr);
  settle();
  EXPECT_EQ(labels(*panel), std::vector<std::string>{"1: again"});
}

}  // namespace
}  // namespace vorlix
