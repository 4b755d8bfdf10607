/*
 * Fills every slot of the shared PaneAddOns with recorders, then opens, splits and closes panes in
 * harness windows and looks at what the passes did. The recorders append to one list of steps,
 * which shows order across features, and each registry also keeps the panes it is attached to,
 * which shows the state reached. PaneAddOns is shared by the whole process, so RecordedAddOns
 * installs itself on construction and clears the slots on destruction. Tests create it after
 * TerminalWindows and before the first window, so that it sees every pane made and is gone before
 * the harness.
 */
#include "terminal/windows/PaneAddOns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/Subscriptions.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/FakeTerminalWindowView.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TabActivity.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::FakeTerminalWindowView;
using testing::TerminalWindows;

// One step of a pass: a registry's make, refresh or teardown of a pane, or
// a step that concerns no single pane.
struct Step {
  std::string what;
  // Compared by address and never read through, so a step may name a pane that has since been
  // closed. Null stands for a step without a pane.
  const SurfaceViewModel* pane = nullptr;

  friend bool operator==(const Step&, const Step&) = default;
};

// GoogleTest finds this overload by its name and argument type and uses it to print steps when a
// comparison fails.
void PrintTo(const Step& step, std::ostream* out) { *out << step.what << " " << step.pane; }

// Must stay in the order of PaneAddOns::Registry, since the position in this array is cast to a
// slot. The length also serves as the expected number of attachments, seven.
constexpr std::array registryNames{"error overlay", "line matcher", "selection guard", "chevrons",
                                   "queue overlay", "auto-answer",  "history"};

// A feature's registry, keeping its panes' controllers the way every
// registry does.
class RecordedRegistry final : public PaneAddOnRegistry {
 public:
  RecordedRegistry(std::string name, std::vector<Step>& steps) : name_(std::move(name)), steps_(steps) {}

  // Teardown runs over the old panes before the listed ones are walked, so a pass records all
  // teardowns of a registry ahead of its refreshes and makes.
  void sync(const PaneList& panes) override {
    std::erase_if(attached, [&](const SurfaceViewModel* pane) {
      if (std::ranges::any_of(panes, [pane](const auto& listed) { return listed.get() == pane; })) return false;
      steps_.push_back({name_ + " teardown", pane});
      return true;
    });
    for (const std::shared_ptr<SurfaceViewModel>& pane : panes) {
      // Looked up before the pane is added; otherwise a new pane would be recorded as a refresh.
      const bool known = std::ranges::find(attached, pane.get()) != attached.end();
      steps_.push_back({name_ + (known ? " refresh" : " make"), pane.get()});
      if (!known) attached.push_back(pane.get());
    }
  }

  std::vector<const SurfaceViewModel*> attached;

 private:
  std::string name_;
  std::vector<Step>& steps_;
};

// Only recompute matters to these tests; the state is fixed at idle and observers get an empty
// connection.
class RecordedActivity final : public TabActivity {
 public:
  explicit RecordedActivity(std::vector<Step>& steps) : steps_(steps) {}

  AgentActivityState agentState(const BaseTerminalController&) const override { return AgentActivityState::idle; }
  Connection observeAgentState(const BaseTerminalController&, std::function<void(AgentActivityState)>) override {
    return {};
  }
  void recompute(const BaseTerminalController& tab) override {
    // Recorded twice on purpose: the step shows when in the pass it happened, the pointer below
    // shows for which controller.
    steps_.push_back({"activity", nullptr});
    recomputed.push_back(&tab);
  }

  std::vector<const BaseTerminalController*> recomputed;

 private:
  std::vector<Step>& steps_;
};

// Every slot of the shared hook filled with a recording feature.
class RecordedAddOns {
 public:
  // The registries are held through unique_ptr, so the addresses given to the slots stay valid
  // while the vector grows.
  RecordedAddOns() {
    PaneAddOns& addOns = PaneAddOns::shared();
    for (std::size_t slot = 0; slot < registryNames.size(); ++slot) {
      registries.push_back(std::make_unique<RecordedRegistry>(registryNames[slot], steps));
      addOns.install(static_cast<PaneAddOns::Registry>(slot), registries.back().get());
    }
    addOns.commandQueuePrune = [this] { steps.push_back({"command queue prune"}); };
    addOns.autoAnswerPrune = [this](const PaneList&) { steps.push_back({"auto-answer prune"}); };
    // Setting an installer also resets the hook's installed flag, so the count starts from nothing
    // in each test although the hook outlives them.
    addOns.useClickMonitorInstaller([this] { ++monitorsInstalled; });
    TabActivity::install(&activity);
  }

  // The slots hold bare pointers and the callbacks capture `this`, so all of them have to be
  // cleared here. A later pass, such as one set off while the harness closes its windows, then
  // finds nothing to call.
  ~RecordedAddOns() {
    PaneAddOns& addOns = PaneAddOns::shared();
    for (std::size_t slot = 0; slot < registryNames.size(); ++slot) {
      addOns.install(static_cast<PaneAddOns::Registry>(slot), nullptr);
    }
    addOns.commandQueuePrune = nullptr;
    addOns.autoAnswerPrune = nullptr;
    addOns.useClickMonitorInstaller(nullptr);
    TabActivity::install(nullptr);
  }

  // A copy would leave the shared hook pointing at the first object, and its destructor would
  // empty slots it had not filled.
  RecordedAddOns(const RecordedAddOns&) = delete;
  RecordedAddOns& operator=(const RecordedAddOns&) = delete;

  // How many registries hold a controller of `pane`.
  std::size_t attachments(const std::shared_ptr<SurfaceViewModel>& pane) const {
    // Seven means attached everywhere and zero means gone everywhere; a number in between would
    // show that a registry was missed.
    return static_cast<std::size_t>(std::ranges::count_if(registries, [&](const auto& registry) {
      return std::ranges::find(registry->attached, pane.get()) != registry->attached.end();
    }));
  }

  std::size_t countOf(const Step& step) const { return static_cast<std::size_t>(std::ranges::count(steps, step)); }

  // Declared before the registries and the activity, which hold references to it, so it is built
  // first and destroyed last.
  std::vector<Step> steps;
  std::vector<std::unique_ptr<RecordedRegistry>> registries;
  RecordedActivity activity{steps};
  int monitorsInstalled = 0;
};

// A window controller that is not a standard window's, as the quick
// terminal's is.
class OtherController final : public BaseTerminalController {
 public:
  OtherController(std::shared_ptr<App> app, SurfaceTree tree, FakeTerminalWindowView& window)
      : BaseTerminalController(std::move(app), std::nullopt, std::move(tree)) {
    // The window is attached at construction, so such a controller already has one when panes are
    // listed.
    setWindow(window);
  }
};

// The two pane() calls may be evaluated in either order, so tests take the panes from leaves() and
// do not rely on which was made first.
SurfaceTree twoPanes(const TerminalWindows& windows) {
  return SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                  SurfaceTree::Node::makeLeaf(windows.pane()),
                                                  SurfaceTree::Node::makeLeaf(windows.pane())),
                     nullptr);
}

// Returns owning pointers in tree order. Holding them keeps a closed pane alive, so its address
// cannot be reused by a new pane while a test still compares it.
PaneList leaves(const BaseTerminalController& controller) {
  PaneList panes;
  for (const std::shared_ptr<SurfaceViewModel>& pane : controller.surfaceTree.get()) panes.push_back(pane);
  return panes;
}

TEST(PaneAddOns, ASplitGivesTheNewPaneEveryAddOnWithinTheTreeChange) {
  TerminalWindows windows;
  RecordedAddOns addOns;
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->focusedSurface();
  // Filled in by the observer at the moment the change is announced. Seven there means the pass
  // had already run, so an observer finds the new pane complete; a pass run afterwards would leave
  // it at zero.
  std::size_t attachedWhenPosted = 0;
  Subscriptions observer;
  observer.observe(BaseTerminalController::surfaceTreeChanged, controller.get(), [&](const Notification&) {
    // Index 1 is the added pane, because a split to the right places it after the existing one.
    attachedWhenPosted = addOns.attachments(controller->surfaceTree.get().surfaceAt(1));
  });

  const std::shared_ptr<SurfaceViewModel> added = controller->newSplit(*first, SplitInsertDirection::right);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(attachedWhenPosted, registryNames.size());
  EXPECT_EQ(addOns.attachments(added), registryNames.size());
  EXPECT_EQ(addOns.attachments(first), registryNames.size());
  EXPECT_EQ(addOns.activity.recomputed.back(), controller.get());
}

void closeWithoutAsking(BaseTerminalController& controller, const std::shared_ptr<SurfaceViewModel>& pane) {
  // closeSurface takes a tree node, so the pane is looked up from the root first. The pane must
  // still be in the tree, as the result is dereferenced unchecked.
  controller.closeSurface(*controller.surfaceTree.get().root()->contains(*pane), false);
}

// Runs the queue, the user choosing Close on each question a closing
// window's running shell raises.
void settleClosing(TerminalWindows& windows, testing::ScriptedInteraction& interaction) {
  // The queue runs first so that a question can come up. Each answer may lead to another one, so
  // the loop goes on until there is no sheet left to answer.
  windows.queue.runUntilIdle();
  while (interaction.answerSheet(0)) windows.queue.runUntilIdle();
}

// One pass, step by step: the five registries, the command queue, the
// auto-answer registry and its store, the history, the tab's activity.
TEST(PaneAddOns, ClosingAPaneTearsItDownInEveryRegistryInSlotOrder) {
  TerminalWindows windows;
  RecordedAddOns addOns;
  const auto controller = windows.open(std::nullopt, twoPanes(windows));
  const PaneList panes = leaves(*controller);
  // Opening the window has already recorded its own steps; from here on the list holds only the
  // closing pass.
  addOns.steps.clear();

  closeWithoutAsking(*controller, panes[0]);

  std::vector<Step> expected;
  for (const std::string name : registryNames) {
    // The two prunes frame the auto-answer registry: the queue's comes before it, its own after
    // it. With a teardown and a refresh for each of the seven registries and the activity at the
    // end, that makes 17 steps.
    if (name == "auto-answer") expected.push_back({"command queue prune"});
    expected.push_back({name + " teardown", panes[0].get()});
    expected.push_back({name + " refresh", panes[1].get()});
    if (name == "auto-answer") expected.push_back({"auto-answer prune"});
  }
  expected.push_back({"activity"});
  // Comparing the whole list also rules out a second pass for the same change, which a search for
  // single steps would let through.
  EXPECT_EQ(addOns.steps, expected);
  EXPECT_EQ(addOns.attachments(panes[0]), 0u);
}

// A closed window keeps its tree for undo, yet its panes are in no window.
TEST(PaneAddOns, TheAddOnsOfAClosedWindowsPanesGo) {
  struct Case {
    const char* name;
    bool twoPanes;
    // A plain function pointer, so a lambda without captures and the static closeWindowImmediately
    // both fit the table.
    void (*close)(TerminalController&);
  };
  const Case cases[] = {
      {"its last pane closes", false,
       [](TerminalController& controller) { closeWithoutAsking(controller, controller.focusedSurface()); }},
      {"the window closes", true, TerminalController::closeWindowImmediately},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TerminalWindows windows;
    RecordedAddOns addOns;
    // A second window that stays open. It shows that its own panes are left alone and lets the
    // test cause another pass after the close.
    const auto staying = windows.open();
    const auto controller = test.twoPanes ? windows.open(std::nullopt, twoPanes(windows)) : windows.open();
    const PaneList panes = leaves(*controller);
    for (const auto& pane : panes) ASSERT_EQ(addOns.attachments(pane), registryNames.size());

    testing::ScriptedInteraction interaction;
    // Installed before the close, so that the questions it raises reach the script.
    Interaction::install(interaction);
    test.close(*controller);
    settleClosing(windows, interaction);
    EXPECT_EQ(controller->window(), nullptr);
    for (const auto& pane : panes) {
      EXPECT_EQ(addOns.attachments(pane), 0u);
      // Counts teardowns and not only the final state: closing may take several passes, yet a pane
      // is torn down once.
      EXPECT_EQ(addOns.countOf({"chevrons teardown", pane.get()}), 1u);
    }
    EXPECT_EQ(addOns.attachments(staying->focusedSurface()), registryNames.size());
    // Another pass, now from the remaining window. If the tree kept for undo were still counted,
    // the closed panes would be attached again here.
    staying->newSplit(*staying->focusedSurface(), SplitInsertDirection::right);
    for (const auto& pane : panes) EXPECT_EQ(addOns.attachments(pane), 0u);
  }
}

TEST(PaneAddOns, EachPaneGetsItsAddOnsOnceOverManyTreeChanges) {
  TerminalWindows windows;
  RecordedAddOns addOns;
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->focusedSurface();
  const std::shared_ptr<SurfaceViewModel> second = controller->newSplit(*first, SplitInsertDirection::down);
  // Sets the tree it already has, giving the registries one more occasion to attach a second time
  // to panes they know.
  controller->setSurfaceTree(controller->surfaceTree.get());
  for (const std::shared_ptr<SurfaceViewModel>& pane : {first, second}) {
    for (const char* const name : registryNames) {
      // Looks at makes, because attachments() tells whether a pane is attached but not how often
      // that happened.
      EXPECT_EQ(addOns.countOf({std::string(name) + " make", pane.get()}), 1u) << name;
    }
  }
}

// The registries are the application's: a change in one window leaves the
// panes of the others as they were.
TEST(PaneAddOns, AChangeInOneWindowKeepsTheOtherWindowsPanesAttached) {
  TerminalWindows windows;
  RecordedAddOns addOns;
  const auto one = windows.open();
  const auto other = windows.open(std::nullopt, twoPanes(windows));
  for (const std::shared_ptr<SurfaceViewModel>& pane : leaves(*other)) {
    ASSERT_EQ(addOns.attachments(pane), registryNames.size());
  }
  // Forgets the steps of opening, so the teardown count below covers only what happens in `one`.
  addOns.steps.clear();

  const std::shared_ptr<SurfaceViewModel> added = one->newSplit(*one->focusedSurface(), SplitInsertDirection::left);
  // The activity is recomputed for the window that changed, although the registries were given the
  // panes of both.
  EXPECT_EQ(addOns.activity.recomputed.back(), one.get());
  testing::ScriptedInteraction interaction;
  Interaction::install(interaction);
  closeWithoutAsking(*one, added);
  // The added pane is already closed, so this is the last one of `one` and its window closes too,
  // which may raise the questions settled next.
  closeWithoutAsking(*one, one->focusedSurface());
  settleClosing(windows, interaction);

  for (const std::shared_ptr<SurfaceViewModel>& pane : leaves(*other)) {
    EXPECT_EQ(addOns.attachments(pane), registryNames.size());
    // A pane torn down and made again would look attached in the end; the missing teardown shows
    // that it was never detached.
    EXPECT_EQ(addOns.countOf({"error overlay teardown", pane.get()}), 0u);
  }
  EXPECT_EQ(addOns.attachments(added), 0u);
}

// Two windows opened, three splits and one emptied tree all change trees, yet the installer is
// called a single time.
TEST(PaneAddOns, TheClickMonitorIsInstalledOnce) {
  TerminalWindows windows;
  RecordedAddOns addOns;
  const auto one = windows.open();
  const auto other = windows.open();
  for (int split = 0; split < 3; ++split) one->newSplit(*one->focusedSurface(), SplitInsertDirection::right);
  other->setSurfaceTree(SurfaceTree());
  EXPECT_EQ(addOns.monitorsInstalled, 1);
}

TEST(PaneAddOns, AllPanesListsTheStandardWindowsInWindowOrderThenTheOthers) {
  TerminalWindows windows;
  RecordedAddOns addOns;
  // The other window comes first in window order.
  FakeTerminalWindowView quickWindow;
  // Added by hand, because this window belongs to a controller that the harness does not open.
  windows.desktop.add(quickWindow);
  const std::shared_ptr<SurfaceViewModel> quickPane = windows.pane();
  const auto quick = std::make_shared<OtherController>(windows.app, SurfaceTree(quickPane), quickWindow);
  const auto first = windows.open(std::nullopt, twoPanes(windows));
  const auto second = windows.open();
  const PaneList a = leaves(*first);
  const std::shared_ptr<SurfaceViewModel> b = second->focusedSurface();

  EXPECT_EQ(BaseTerminalController::allPanes(), (PaneList{a[0], a[1], b, quickPane}));
  // Moves the last window to the front: quick, first, second becomes second, quick, first. The
  // standard panes follow the new order, while the quick pane stays last although its window is
  // now in the middle.
  std::ranges::rotate(windows.desktop.windowList, windows.desktop.windowList.end() - 1);
  EXPECT_EQ(BaseTerminalController::allPanes(), (PaneList{b, a[0], a[1], quickPane}));
  // Panes outside standard windows are part of a pass too, so they get the same add-ons.
  EXPECT_EQ(addOns.attachments(quickPane), registryNames.size());

  // The desktop keeps a bare pointer and `quickWindow` is destroyed before the harness, so it has
  // to be taken out here.
  windows.desktop.remove(quickWindow);
}

}  // namespace
}  // namespace vorlix
