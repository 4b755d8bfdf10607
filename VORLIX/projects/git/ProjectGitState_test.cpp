/*
 * Checks the folder and selection rules directly, then drives a whole ProjectGitState through
 * fakes for the watcher, the probes and the git lookup. The fixture owns those fakes, the
 * published inputs and a manual queue; makeState wires them into the services and lets the first
 * work settle. A test then changes an input, advances the queue and reads which folders each
 * recorded batch asked for, or what the state published. Batches are answered at once unless
 * holdBatches is set, in which case they stay in flight until finishAll. The state refers to
 * fixture members, so it has to be destroyed before the fixture.
 */
#include "projects/git/ProjectGitState.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Continuation.h"
#include "base/Environment.h"
#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/Task.h"
#include "base/TaskContext.h"
#include "base/UUID.h"
#include "base/testing/ManualMainQueue.h"
#include "platform/testing/FakeApplicationActivity.h"
#include "terminal/runtime/TabRuntime.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Results = std::vector<ProjectGitProbeResult>;

// Stands in for the inotify watcher: keeps what it was handed and lets the
// test report changes.
struct FakeWatcher final : GitMetadataWatching {
  // Shared between the fixture and the fake, so a test can read the updates and call onChange
  // although the state owns the watcher itself.
  struct Log {
    std::vector<Targets> updates;
    OnChange onChange;
  };
  explicit FakeWatcher(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  void update(Targets targets) override { log_->updates.push_back(std::move(targets)); }
  std::shared_ptr<Log> log_;
};

// The probes of each batch the state launched; each is answered by
// `answer`, at once or when the test finishes it.
struct FakeProbes {
  struct Batch {
    std::vector<ProjectGitProbe> probes;
    // Holds a value only while the batch is held and unanswered; a batch answered at once leaves
    // it empty.
    std::optional<Continuation<Results>> finish;
    // Set when the batch's task is cancelled.
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
  };

  // Runs when the batch is answered, not when it is launched, so a held batch reports the
  // branches, failures and clock of the moment it is finished.
  Results answers(const std::vector<ProjectGitProbe>& probes) const {
    Results results;
    for (const ProjectGitProbe& probe : probes) results.push_back(answer(probe));
    return results;
  }
  void finishAll() {
    for (Batch& batch : batches) {
      // Emptying the slot before resuming means a continuation is resumed once only; a later
      // finishAll, such as the fixture's own at teardown, passes over the batch.
      if (batch.finish) std::exchange(batch.finish, std::nullopt)->resume(answers(batch.probes));
    }
  }
  // The folders of batch `index`, sorted.
  std::vector<std::string> folders(std::size_t index) const {
    std::vector<std::string> found;
    for (const ProjectGitProbe& probe : batches.at(index).probes) found.push_back(probe.folder);
    // Sorting makes the checks independent of the order in which the state collects its probes.
    // Duplicates stay, so a project and a primary workspace on one folder show up as two entries.
    std::ranges::sort(found);
    return found;
  }

  bool holdBatches = false;
  std::vector<Batch> batches;
  std::function<ProjectGitProbeResult(const ProjectGitProbe&)> answer;
};

Task<Results> runFake(FakeProbes& fake, std::vector<ProjectGitProbe> probes) {
  // Declared outside the lambda so that the registration lives in the coroutine's frame until the
  // batch is answered, instead of ending when the lambda returns.
  CancelRegistration whenCancelled;
  const std::function<void(Continuation<Results>)> start = [&fake, &probes,
                                                            &whenCancelled](Continuation<Results> finish) {
    // The batch is recorded before it is answered or held, so the batch count tells how many
    // launches reached the probes in either mode.
    fake.batches.push_back({probes, std::nullopt});
    // Captures the shared flag rather than the batch, because a later push_back may move the
    // batches and would leave a reference to one dangling.
    whenCancelled = TaskContext::current().onCancel([cancelled = fake.batches.back().cancelled] { *cancelled = true; });
    if (fake.holdBatches) {
      fake.batches.back().finish = finish;
    } else {
      finish.resume(fake.answers(probes));
    }
  };
  co_return co_await withContinuation<Results>(start);
}

// Finds git once `installed` holds one; counts the lookups. Held, a
// lookup answers when the test resumes it.
struct FakeGitLookup {
  Task<std::optional<std::string>> operator()() {
    ++lookups;
    // `installed` is read when the lookup runs, so a test can change it between sweeps. A held
    // lookup ignores it and answers with whatever the test resumes it with.
    if (!hold) co_return installed;
    const std::function<void(Continuation<std::optional<std::string>>)> start =
        [this](Continuation<std::optional<std::string>> answer) { held = answer; };
    co_return co_await withContinuation<std::optional<std::string>>(start);
  }
  std::optional<std::string> installed = "/usr/bin/git";
  int lookups = 0;
  bool hold = false;
  std::optional<Continuation<std::optional<std::string>>> held;
};

ProjectGitSnapshot onBranch(std::string branch, Date checked = {}) {
  return ProjectGitSnapshot{.branch = std::move(branch), .lastChecked = checked};
}

TerminalProject project(const UUID& id, std::optional<std::string> folder,
                        std::vector<ProjectWorkspace> workspaces = {}) {
  TerminalProject made;
  made.id = id;
  made.folderPath = std::move(folder);
  // An empty list leaves the field unset, so these projects take the path where workspacesOf has
  // no list to return.
  if (!workspaces.empty()) made.workspaces = std::move(workspaces);
  return made;
}

ProjectWorkspace workspace(const UUID& id, std::string folder, bool primary = false) {
  ProjectWorkspace made;
  made.id = id;
  made.folderPath = std::move(folder);
  made.isPrimary = primary;
  return made;
}

struct ProjectGitStateTest : ::testing::Test {
  ProjectGitStateTest() {
    // Answers as the real probes would for the state's purposes: a failing folder gives neither a
    // snapshot nor a merged answer, and a folder with no entry in `branches` is on "main". The
    // captures are by reference to the fixture, so a change a test makes counts from the next
    // answer on.
    probes.answer = [this](const ProjectGitProbe& probe) {
      const std::string branch = branches.contains(probe.folder) ? branches.at(probe.folder) : "main";
      if (failing.contains(probe.folder)) return ProjectGitProbeResult{probe.target, std::nullopt, std::nullopt};
      std::optional<ProjectGitMergeCacheEntry> merge;
      // Stays empty when the probe did not ask, and then the snapshot carries no merged answer
      // either.
      if (probe.probeMergeStatus) {
        // A cached entry for the same branch goes back unchanged, with its old date, so its age
        // keeps growing from the first answer. A missing entry or another branch gives a new one
        // dated now.
        merge = probe.mergeCache && probe.mergeCache->branch == branch
                    ? *probe.mergeCache
                    : ProjectGitMergeCacheEntry{branch, false, Date::fromTimePoint(queue.wallNow())};
      }
      ProjectGitSnapshot snapshot = onBranch(branch, Date::fromTimePoint(queue.wallNow()));
      snapshot.mergedIntoBase = merge ? merge->value : std::nullopt;
      return ProjectGitProbeResult{probe.target, snapshot, merge};
    };
  }

  // A batch a test left held ends here, or its task would never finish.
  ~ProjectGitStateTest() override {
    probes.finishAll();
    queue.runUntilIdle();
  }

  // Running the queue until idle means the starting sweep, if there is one, has already been
  // launched on return, and its results applied unless the batches or the git lookup are held.
  std::unique_ptr<ProjectGitState> makeState() {
    ProjectGitState::Services services{
        .projects = &projects,
        .currentProjectId = &current,
        .workingDirectories = [this] { return directories; },
        .senderDirectory = [this](const void* sender) -> std::optional<std::string> {
          const auto found = senders.find(sender);
          return found == senders.end() ? std::nullopt : found->second;
        },
        .activity = &activity,
        .watcher = [log = watcher](GitMetadataWatching::OnChange onChange) -> std::unique_ptr<GitMetadataWatching> {
          log->onChange = std::move(onChange);
          return std::make_unique<FakeWatcher>(log);
        },
        .runProbes =
            [this](std::vector<ProjectGitProbe> batch, std::optional<std::string> gitPath) {
              // Logged in step with the batches, so entry n is the git that batch n was given,
              // none included.
              gitPaths.push_back(std::move(gitPath));
              return runFake(probes, std::move(batch));
            },
        .findGit = [this] { return git(); },
        .environment = &environment,
        .queue = &queue,
        .notifications = &center,
    };
    std::unique_ptr<ProjectGitState> state = std::make_unique<ProjectGitState>(std::move(services));
    queue.runUntilIdle();
    return state;
  }

  // A command finished in the pane whose runtime is `sender`.
  void commandFinishedIn(const void* sender) { center.post(TabRuntime::commandFinishedNotice, sender); }

  testing::ManualMainQueue queue;
  NotificationCenter center;
  Environment environment{.variables = {{"HOME", "/home/u"}}};
  testing::FakeApplicationActivity activity{true};
  Published<std::vector<TerminalProject>> projects;
  Published<std::optional<UUID>> current;
  // Read through a lambda at each call, so a test can open or close panes while the state is
  // running.
  std::vector<std::string> directories;
  // The keys are plain addresses used for identity; tests pass the addresses of local variables
  // and nothing here reads through them.
  std::map<const void*, std::optional<std::string>> senders;
  std::shared_ptr<FakeWatcher::Log> watcher = std::make_shared<FakeWatcher::Log>();
  FakeProbes probes;
  FakeGitLookup git;
  // The git each batch was run with.
  std::vector<std::optional<std::string>> gitPaths;
  std::map<std::string, std::string> branches;
  std::set<std::string> failing;
  // The tests rely on a default-made UUID being a new id each time, here and in the local ids they
  // declare.
  const UUID a = UUID();
  const UUID b = UUID();
  const UUID c = UUID();
};

TEST(ProjectGitStateRulesTest, TheLongestMatchingRootOwnsADirectory) {
  const Environment environment{.variables = {{"HOME", "/home/u"}}};
  const UUID outer;
  const UUID inner;
  const UUID twin;
  const UUID home;
  // The inner project is padded and in mixed case and the twin is in capitals, yet both normalize
  // to "/code/app/sub" and tie. The outer root loses its trailing slash, and "~" becomes
  // "/home/u".
  const std::vector<TerminalProject> list = {
      project(outer, "/code/app/"), project(inner, "  /code/app/Sub  ", {workspace(UUID(), "/wt/sub-b")}),
      project(twin, "/CODE/app/sub"), project(home, "~")};
  const std::vector<ProjectGitState::Root> roots = ProjectGitState::projectRoots(list, environment);
  const struct {
    const char* directory;
    std::set<UUID> owners;
  } cases[] = {
      {"/code/app", {outer}},
      {"/code/app/", {outer}},
      {"/code/app/other", {outer}},
      {"/code/app/sub/deep", {inner, twin}},
      {"/Code/App/SUB", {inner, twin}},
      {"/code/application", {}},
      {"/wt/sub-b/x", {inner}},
      {"/wt/sub", {}},
      {"~/notes", {home}},
      {"/home/u", {home}},
      {"   ", {}},
      {"/elsewhere", {}},
  };
  // The cases also cover near misses: "/code/application" only shares letters with "/code/app",
  // and "/wt/sub" is shorter than the root "/wt/sub-b", so neither has an owner.
  for (const auto& entry : cases) {
    EXPECT_EQ(ProjectGitState::owningProjects(entry.directory, roots, environment), entry.owners) << entry.directory;
  }
}

TEST(ProjectGitStateRulesTest, SelectsActiveProjectsAndAtMostFourStaleOthersOldestFirst) {
  std::vector<UUID> ids(8);
  const Date now = Date::fromSecondsSince1970(10'000);
  const auto ago = [now](double seconds) { return Date::fromSecondsSince1970(now.secondsSince1970() - seconds); };
  // 0 and 5 active; 1 fresh; 2, 3 and 6 stale at different ages; 4 and 7
  // never probed.
  const std::map<UUID, Date> touched = {{ids[0], ago(1)},   {ids[1], ago(299)}, {ids[2], ago(300)},
                                        {ids[3], ago(900)}, {ids[5], ago(1)},   {ids[6], ago(600)}};
  const std::vector<UUID> picked = ProjectGitState::selectProjects(ids, {ids[5], ids[0]}, touched, now, 4, 300);
  // The active 0 and 5 come in list order, not the order they were passed in. The four places then
  // go to 4 and 7 (never probed), 3 (900 s) and 6 (600 s); 2 is stale at exactly 300 s but comes
  // fifth, and 1 at 299 s is still fresh.
  EXPECT_EQ(picked, (std::vector<UUID>{ids[0], ids[5], ids[4], ids[7], ids[3], ids[6]}));
  // With no active project and no background places, even the never probed ones are left out.
  EXPECT_EQ(ProjectGitState::selectProjects(ids, {}, touched, now, 0, 300), std::vector<UUID>{});
}

TEST(ProjectGitStateRulesTest, WatchTargetsAreEveryProjectsNonBlankFoldersExpanded) {
  const Environment environment{.variables = {{"HOME", "/home/u"}}};
  const UUID first;
  const UUID blank;
  const UUID onlyWorkspaces;
  const std::vector<TerminalProject> list = {
      project(first, " ~/code ", {workspace(UUID(), "/wt/one"), workspace(UUID(), "  ")}),
      project(blank, "  ", {workspace(UUID(), "")}), project(onlyWorkspaces, std::nullopt, {workspace(UUID(), "~")})};
  // The blank workspace disappears from the first project, and the project whose folders are all
  // blank has no entry at all. A project without a folder of its own is still watched through its
  // workspace.
  const GitMetadataWatching::Targets expected = {{first, {"/home/u/code", "/wt/one"}},
                                                 {onlyWorkspaces, {"/home/u"}}};
  EXPECT_EQ(ProjectGitState::watchTargets(list, environment), expected);
}

TEST_F(ProjectGitStateTest, SweepsAtStartAndEvery15SecondsOnlyWhileActive) {
  projects.set({project(a, "/repo/a")});
  current.set(a);
  const std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_EQ(probes.batches.size(), 1U);
  EXPECT_EQ(probes.folders(0), std::vector<std::string>{"/repo/a"});
  EXPECT_EQ(state->snapshots.get().at(a).branch, "main");
  queue.advance(14s);
  EXPECT_EQ(probes.batches.size(), 1U);
  queue.advance(1s);
  EXPECT_EQ(probes.batches.size(), 2U);
  queue.advance(15s);
  EXPECT_EQ(probes.batches.size(), 3U);

  activity.setActive(false);
  queue.advance(120s);
  EXPECT_EQ(probes.batches.size(), 3U);
  // Eight intervals went by while inactive, but activation brings a single sweep; the next one
  // follows 15 s later.
  activity.setActive(true);
  queue.runUntilIdle();
  EXPECT_EQ(probes.batches.size(), 4U);
  queue.advance(15s);
  EXPECT_EQ(probes.batches.size(), 5U);
}

TEST_F(ProjectGitStateTest, MetadataChangesWhileInactiveJoinTheFirstSweepAfterActivation) {
  projects.set({project(a, "/repo/a"), project(b, "/repo/b"), project(c, "/repo/c")});
  current.set(a);
  const std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_EQ(probes.batches.size(), 1U);
  // The current project is active, and the other two have never been probed, so they fit in the
  // four background places.
  EXPECT_EQ(probes.folders(0), (std::vector<std::string>{"/repo/a", "/repo/b", "/repo/c"}));
  // b and c are background projects probed just now: no sweep takes them
  // for 300 s.
  queue.advance(15s);
  EXPECT_EQ(probes.folders(1), std::vector<std::string>{"/repo/a"});

  activity.setActive(false);
  // Reports the change as the watcher would. It has to survive until activation, since b is
  // otherwise fresh and the activation sweep would pass over it.
  watcher->onChange({b});
  queue.advance(10s);
  EXPECT_EQ(probes.batches.size(), 2U);
  activity.setActive(true);
  queue.runUntilIdle();
  ASSERT_EQ(probes.batches.size(), 3U);
  // Now b joins although its last probe is only 25 s old, while c, equally fresh but unchanged,
  // stays out.
  EXPECT_EQ(probes.folders(2), (std::vector<std::string>{"/repo/a", "/repo/b"}));

  // Active, a change refreshes the project at once; c changed later again.
  queue.advance(5s);
  watcher->onChange({c});
  // The refresh runs through the queue, so without this the batch would not be there to check.
  // Only c is taken, which shows that a change does not start a full sweep.
  queue.runUntilIdle();
  ASSERT_EQ(probes.batches.size(), 4U);
  EXPECT_EQ(probes.folders(3), std::vector<std::string>{"/repo/c"});
}

TEST_F(ProjectGitStateTest, EachSweepTakesAtMostFourBackgroundProjectsNotAgainWithin300Seconds) {
  std::vector<TerminalProject> list;
  for (int index = 0; index < 7; ++index) list.push_back(project(UUID(), "/repo/" + std::to_string(index)));
  projects.set(list);
  const std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_EQ(probes.batches.size(), 1U);
  // Nothing is current and no pane is open, so all seven are background projects; being never
  // probed, they tie and go in list order.
  EXPECT_EQ(probes.folders(0), (std::vector<std::string>{"/repo/0", "/repo/1", "/repo/2", "/repo/3"}));
  queue.advance(15s);
  EXPECT_EQ(probes.folders(1), (std::vector<std::string>{"/repo/4", "/repo/5", "/repo/6"}));
  // Every one is fresh until 300 s after its probe.
  queue.advance(285s - 1ms);
  // The sweeps between 30 s and 285 s found nothing stale, and a sweep with nothing to probe
  // launches no batch.
  EXPECT_EQ(probes.batches.size(), 2U);
  queue.advance(1ms);
  ASSERT_EQ(probes.batches.size(), 3U);
  EXPECT_EQ(probes.folders(2), (std::vector<std::string>{"/repo/0", "/repo/1", "/repo/2", "/repo/3"}));
  // The last three were probed at 15 s, so at 300 s they are only 285 s old and have to wait for
  // the sweep at 315 s.
  queue.advance(15s);
  EXPECT_EQ(probes.folders(3), (std::vector<std::string>{"/repo/4", "/repo/5", "/repo/6"}));
}

TEST_F(ProjectGitStateTest, ATargetIsProbedAtMostOnceIn2SecondsAndNeverTwiceAtOnce) {
  const UUID side;
  projects.set({project(a, "/repo/a", {workspace(side, "/wt/side")})});
  // Inactive, so neither the starting sweep nor the 15 s timer adds batches; those counted below
  // come from changes of the current project alone.
  activity.setActive(false);
  const std::unique_ptr<ProjectGitState> state = makeState();
  probes.holdBatches = true;
  current.set(a);
  queue.runUntilIdle();
  ASSERT_EQ(probes.batches.size(), 1U);
  EXPECT_EQ(probes.folders(0), (std::vector<std::string>{"/repo/a", "/wt/side"}));

  const auto request = [&] {
    // Setting the same id again would be no change, so the current project goes to none and back
    // to ask for a refresh.
    current.set(std::nullopt);
    current.set(a);
    queue.runUntilIdle();
  };
  queue.advance(1s);
  request();
  EXPECT_EQ(probes.batches.size(), 1U) << "1 s later";
  queue.advance(2s);
  request();
  // The 2 s limit has passed by now, so only the rule against probing a folder already in flight
  // holds this request back.
  EXPECT_EQ(probes.batches.size(), 1U) << "3 s later, still in flight";
  probes.finishAll();
  queue.runUntilIdle();
  EXPECT_TRUE(state->workspaceSnapshots.get().contains(side));
  // No time has passed since the answer arrived, yet the request goes through: the 2 s count from
  // the launch, not from the answer.
  request();
  ASSERT_EQ(probes.batches.size(), 2U) << "3 s later, applied";
  EXPECT_EQ(probes.folders(1), (std::vector<std::string>{"/repo/a", "/wt/side"}));
}

TEST_F(ProjectGitStateTest, ProbeNowSkipsTheLimitAndTheMergeCacheButNotAProbeInFlight) {
  const UUID primary;
  const UUID side;
  const TerminalProject record =
      project(a, "/repo/a", {workspace(primary, "/repo/a", true), workspace(side, "/wt/side")});
  projects.set({record});
  current.set(a);
  branches["/wt/side"] = "feature";
  const std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_EQ(probes.batches.size(), 1U);
  for (const ProjectGitProbe& probe : probes.batches[0].probes) {
    // The merged answer is asked for the side workspace alone, not for the project's own folder or
    // the primary workspace.
    EXPECT_EQ(probe.probeMergeStatus, probe.target == ProjectGitProbeTarget::workspace(side)) << probe.folder;
  }
  // The field is optional, and an empty one does not equal false, so this also proves that an
  // answer was published.
  EXPECT_EQ(state->workspaceSnapshots.get().at(side).mergedIntoBase, false);

  queue.advance(1s);
  probes.holdBatches = true;
  state->probeNow(record);
  queue.runUntilIdle();
  ASSERT_EQ(probes.batches.size(), 2U);
  // "/repo/a" appears twice because the project and its primary workspace are separate targets,
  // each with its own probe.
  EXPECT_EQ(probes.folders(1), (std::vector<std::string>{"/repo/a", "/repo/a", "/wt/side"}));
  for (const ProjectGitProbe& probe : probes.batches[1].probes) EXPECT_EQ(probe.mergeCache, std::nullopt);
  state->probeNow(record);
  queue.runUntilIdle();
  EXPECT_EQ(probes.batches.size(), 2U) << "all in flight";

  probes.finishAll();
  // Takes the clock to 4 s, past the 2 s limit but short of the first timed sweep at 15 s, so the
  // third batch comes from the change of project below.
  queue.advance(3s);
  current.set(std::nullopt);
  current.set(a);
  queue.runUntilIdle();
  ASSERT_EQ(probes.batches.size(), 3U);
  const auto sideProbe = std::ranges::find(probes.batches[2].probes, ProjectGitProbeTarget::workspace(side),
                                           &ProjectGitProbe::target);
  ASSERT_NE(sideProbe, probes.batches[2].probes.end());
  ASSERT_TRUE(sideProbe->mergeCache) << "a sweep reuses the merged answer";
  EXPECT_EQ(sideProbe->mergeCache->branch, "feature");
}

TEST_F(ProjectGitStateTest, TheMergedAnswerIsReusedForAtMost300Seconds) {
  const UUID side;
  projects.set({project(a, "/repo/a", {workspace(side, "/wt/side")})});
  current.set(a);
  const std::unique_ptr<ProjectGitState> state = makeState();
  const auto sideCache = [&] {
    const std::vector<ProjectGitProbe>& last = probes.batches.back().probes;
    // The result of the search is used unchecked, so the workspace has to be in the latest batch;
    // keeping its project current puts it in each sweep.
    return std::ranges::find(last, ProjectGitProbeTarget::workspace(side), &ProjectGitProbe::target)->mergeCache;
  };
  EXPECT_EQ(sideCache(), std::nullopt);
  // The answer dates from the start, and the sweeps in between hand back the same entry without
  // renewing its date. At 285 s it is still reused; at exactly 300 s it has expired.
  queue.advance(285s);
  EXPECT_TRUE(sideCache());
  queue.advance(15s);
  EXPECT_EQ(sideCache(), std::nullopt);
}

TEST_F(ProjectGitStateTest, FinishedCommandsRefreshTheirProjects2SecondsAfterTheLastOfABurst) {
  const UUID side;
  projects.set({project(a, "/repo/a"), project(b, "/repo/b", {workspace(side, "/wt/b-side")}),
                project(c, "/repo/c")});
  // Being inactive keeps timed sweeps out of the counts, and shows that finished commands refresh
  // their projects even then.
  activity.setActive(false);
  const std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_TRUE(probes.batches.empty());
  const int inSide = 0;
  const int nowhere = 0;
  const int unknownFolder = 0;
  senders[&inSide] = "/wt/b-side/src";
  senders[&nowhere] = "/tmp";
  senders[&unknownFolder] = std::nullopt;

  for (int index = 0; index < 10; ++index) {
    commandFinishedIn(&inSide);
    queue.advance(100ms);
  }
  // The ten commands end at 900 ms and the loop leaves the clock at 1000 ms, so the refresh is due
  // at 2900 ms, another 1900 ms on. One millisecond less must still show nothing.
  queue.advance(1900ms - 1ms);
  EXPECT_TRUE(probes.batches.empty());
  queue.advance(1ms);
  ASSERT_EQ(probes.batches.size(), 1U);
  // The command ran in the workspace's folder, but the refresh covers the whole owning project, so
  // its main folder is probed as well.
  EXPECT_EQ(probes.folders(0), (std::vector<std::string>{"/repo/b", "/wt/b-side"}));

  commandFinishedIn(&nowhere);
  queue.advance(10s);
  EXPECT_EQ(probes.batches.size(), 1U) << "a folder of no project";

  // A stranger's notice counts as a pane without a folder: a full sweep.
  commandFinishedIn(&unknownFolder);
  queue.advance(2s);
  ASSERT_EQ(probes.batches.size(), 2U);
  // b is missing because its probe about 12 s ago keeps it fresh as a background project, while a
  // and c have never been probed.
  EXPECT_EQ(probes.folders(1), (std::vector<std::string>{"/repo/a", "/repo/c"}));
}

TEST_F(ProjectGitStateTest, AFailingProbeOrABlankFolderRemovesAPublishedSnapshot) {
  const UUID side;
  projects.set({project(a, "/repo/a", {workspace(side, "/wt/side")}), project(b, "/repo/b")});
  current.set(a);
  const std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_TRUE(state->snapshots.get().contains(a));
  ASSERT_TRUE(state->snapshots.get().contains(b));
  ASSERT_TRUE(state->workspaceSnapshots.get().contains(side));

  failing = {"/wt/side"};
  // A pane open in the project keeps it in the sweeps.
  directories = {"/repo/a/src"};
  projects.set({project(a, "/repo/a", {workspace(side, "/wt/side")}), project(b, "  ")});
  // Makes b the active project, so it is looked at again despite its recent probe and its blank
  // folder can clear the old snapshot.
  current.set(b);
  queue.advance(15s);
  EXPECT_FALSE(state->snapshots.get().contains(b)) << "blank folder";
  EXPECT_TRUE(state->snapshots.get().contains(a));
  // A failure removes only its own target: the project's folder answered in the same sweep, so its
  // snapshot above stays.
  EXPECT_FALSE(state->workspaceSnapshots.get().contains(side)) << "failed probe";
}

TEST_F(ProjectGitStateTest, ResultsEqualButForTheirTimePublishNothing) {
  const UUID side;
  projects.set({project(a, "/repo/a", {workspace(side, "/wt/side")})});
  current.set(a);
  const std::unique_ptr<ProjectGitState> state = makeState();
  const Date first = state->snapshots.get().at(a).lastChecked;
  int published = 0;
  const Connection projectsChanged = state->snapshots.changed.connect([&](const auto&) { ++published; });
  const Connection workspacesChanged = state->workspaceSnapshots.changed.connect([&](const auto&) { ++published; });
  queue.advance(30s);
  ASSERT_EQ(probes.batches.size(), 3U);
  EXPECT_EQ(published, 0);
  // The later probes carried newer times, but with nothing else changed the published snapshot
  // keeps its first time, so lastChecked can be older than the last probe.
  EXPECT_EQ(state->snapshots.get().at(a).lastChecked, first);

  branches["/wt/side"] = "other";
  queue.advance(15s);
  // Only the workspace map is published; the project's own folder is still on the same branch, so
  // the other map stays silent.
  EXPECT_EQ(published, 1);
  EXPECT_EQ(state->workspaceSnapshots.get().at(side).branch, "other");
}

TEST_F(ProjectGitStateTest, OnlyAChangeOfTheCurrentProjectProbesIt) {
  projects.set({project(a, "/repo/a"), project(b, "/repo/b")});
  current.set(a);
  activity.setActive(false);
  const std::unique_ptr<ProjectGitState> state = makeState();
  // a was already current when the state was made, and that alone starts no probe while the
  // application is inactive.
  EXPECT_TRUE(probes.batches.empty());
  current.set(b);
  queue.runUntilIdle();
  ASSERT_EQ(probes.batches.size(), 1U);
  EXPECT_EQ(probes.folders(0), std::vector<std::string>{"/repo/b"});
}

TEST_F(ProjectGitStateTest, ForgettingAWorkspacePublishesAtOnceAndLetsItBeProbedAgain) {
  const UUID side;
  projects.set({project(a, "/repo/a", {workspace(side, "/wt/side")})});
  current.set(a);
  const std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_TRUE(state->workspaceSnapshots.get().contains(side));
  // The check follows without running the queue, so the removal has to be published before the
  // call returns.
  state->forgetWorkspace(side);
  EXPECT_FALSE(state->workspaceSnapshots.get().contains(side));
  // Within 2 s of its probe, yet nothing of it is remembered.
  watcher->onChange({a});
  queue.runUntilIdle();
  ASSERT_EQ(probes.batches.size(), 2U);
  // The project's own folder is still within its 2 s limit and is left out, while the forgotten
  // workspace has no probe time left to hold it back.
  EXPECT_EQ(probes.folders(1), std::vector<std::string>{"/wt/side"});
}

TEST_F(ProjectGitStateTest, TheWatcherIsFedEachNewSetOfFolders) {
  projects.set({project(a, "/repo/a")});
  activity.setActive(false);
  const std::unique_ptr<ProjectGitState> state = makeState();
  // The folders are handed over even though the application is inactive.
  ASSERT_EQ(watcher->updates.size(), 1U);
  EXPECT_EQ(watcher->updates[0], (GitMetadataWatching::Targets{{a, {"/repo/a"}}}));
  TerminalProject renamed = project(a, "/repo/a");
  renamed.name = "renamed";
  projects.set({renamed});
  // The list was published again, but the folders taken from it are equal to the last ones, so the
  // watcher is not disturbed.
  EXPECT_EQ(watcher->updates.size(), 1U) << "same folders";
  projects.set({project(a, "/repo/a", {workspace(UUID(), "/wt/x")})});
  ASSERT_EQ(watcher->updates.size(), 2U);
  EXPECT_EQ(watcher->updates[1], (GitMetadataWatching::Targets{{a, {"/repo/a", "/wt/x"}}}));
}

TEST_F(ProjectGitStateTest, GitIsLookedUpAgainUntilFoundThenKept) {
  projects.set({project(a, "/repo/a")});
  current.set(a);
  git.installed = std::nullopt;
  const std::unique_ptr<ProjectGitState> state = makeState();
  // makeState has already let the first lookup fail, so this takes effect from the sweep at 15 s.
  git.installed = "/opt/git";
  queue.advance(15s);
  queue.advance(15s);
  // The first batch runs even without a git. The lookup at 15 s finds one, and the batch at 30 s
  // reuses it, which makes two lookups for three batches.
  EXPECT_EQ(gitPaths, (std::vector<std::optional<std::string>>{std::nullopt, "/opt/git", "/opt/git"}));
  EXPECT_EQ(git.lookups, 2);
}

TEST_F(ProjectGitStateTest, ABatchFinishingOrATimerFiringAfterTheStateWentIsDropped) {
  projects.set({project(a, "/repo/a")});
  current.set(a);
  probes.holdBatches = true;
  std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_EQ(probes.batches.size(), 1U);
  // A refresh waiting on the debouncer and the sweep timer go with it.
  const int unknownFolder = 0;
  senders[&unknownFolder] = std::nullopt;
  commandFinishedIn(&unknownFolder);
  state.reset();
  probes.finishAll();
  queue.runUntilIdle();
  // Long enough for the 2 s command delay and two 15 s sweeps, so a timer that outlived the state
  // would have launched a second batch.
  queue.advance(30s);
  EXPECT_EQ(probes.batches.size(), 1U);
}

// At the quit: the batch running is told to end, and one still looking for
// git runs no probe once git is found.
TEST_F(ProjectGitStateTest, TheStateGoingCancelsItsBatchesAndALateLookupProbesNothing) {
  projects.set({project(a, "/repo/a")});
  current.set(a);
  probes.holdBatches = true;
  std::unique_ptr<ProjectGitState> state = makeState();
  ASSERT_EQ(probes.batches.size(), 1U);
  EXPECT_FALSE(*probes.batches[0].cancelled);
  state.reset();
  // Checked without running the queue: destroying the state has to cancel its batches right away.
  EXPECT_TRUE(*probes.batches[0].cancelled);

  git.hold = true;
  // The new state has not found a git yet, so its starting sweep stops at the held lookup before
  // any probe is launched.
  state = makeState();
  ASSERT_TRUE(git.held);
  state.reset();
  std::exchange(git.held, std::nullopt)->resume("/usr/bin/git");
  queue.runUntilIdle();
  // The one batch is still the first state's; the fixture's teardown answers it.
  EXPECT_EQ(probes.batches.size(), 1U);
}

}  // namespace
}  // namespace vorlix
