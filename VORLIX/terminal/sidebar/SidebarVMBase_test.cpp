/*
 * Exercises the base through a small panel model that records each project it hears. The fixture
 * supplies fake terminal windows, a queue and a render pulse, and the tests change a window's
 * project scope and compare what arrives. Some tests use the panel's own setHostWindow, which
 * binds by itself; others call the base's version by its qualified name to set the window without
 * binding. Interaction is scripted, so warnings are recorded and dismissed by the test.
 */
#include "terminal/sidebar/SidebarVMBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Defaults.h"
#include "base/RenderPulse.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {

// Outside the anonymous namespace, so that its name reads as a panel's.
class NotesPanelSample final : public SidebarVMBase {
 public:
  explicit NotesPanelSample(Key key, std::string title = "Error") : SidebarVMBase(key), title_(std::move(title)) {}

  std::string errorTitle() const override { return title_; }

  // As the panels that follow their window's project do.
  void setHostWindow(PlatformWindow* window) override {
    // Read before the base stores the new window; afterwards both would be the same and no binding
    // would be made.
    PlatformWindow* const previous = hostWindow();
    SidebarVMBase::setHostWindow(window);
    // Moving to no window also counts as a change, and binding then only drops the old connection.
    // The lambda may hold `this` because the connection belongs to the model.
    if (window != previous) bindProjectScope([this](const std::optional<UUID>& id) { heard.push_back(id); });
  }

  std::vector<std::optional<UUID>> heard;

 private:
  std::string title_;
};

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::FakePlatformWindow;
using testing::FakeTerminalWindowView;
using testing::ScriptedInteraction;
using testing::TerminalWindows;

// A window delegate that is no terminal controller.
struct OtherDelegate final : TerminalWindowDelegate {
  bool windowShouldClose() override { return true; }
  void windowWillClose() override {}
};

// Members are built in the order declared: the defaults need the queue of `windows` and the
// folder, and the pulse needs the defaults. The constructor switches the pulse off before
// installing it, so a test that wants it has to switch it on.
struct BaseFixture {
  BaseFixture() {
    pulse_defaults.set(std::string(RenderPulse::enabledKey), false);
    RenderPulse::install(&pulse);
  }
  // Runs before the members are destroyed, so the installed pointer is gone before the pulse it
  // points to.
  ~BaseFixture() { RenderPulse::install(nullptr); }

  TerminalWindows windows;
  testing::TemporaryFolder pulse_folder;
  Defaults pulse_defaults{pulse_folder.path(), windows.queue};
  RenderPulse pulse{pulse_defaults};
  // The two ids are default-made and have to differ, since the tests count going from one to the
  // other as a change.
  const UUID projectA;
  const UUID projectB;
};

TEST(SidebarVMBase, AFreshModelHasNoWindowNoObserversNoBindingAndTheErrorTitle) {
  BaseFixture fixture;
  const auto model = SidebarVMBase::make<NotesPanelSample>();
  EXPECT_EQ(model->hostWindow(), nullptr);
  EXPECT_THAT(model->cancellables.tokens(), IsEmpty());
  EXPECT_FALSE(model->projectScopeCancellable.has_value());
  EXPECT_EQ(model->errorTitle(), "Error");
}

TEST(SidebarVMBase, BindingHearsTheCurrentProjectAtOnceThenEveryChange) {
  struct Case {
    const char* name;
    bool deliverCurrent;
    // How often the current project arrives while binding: two is the direct call plus the
    // subscription's first delivery, one is that first delivery alone.
    int currentDeliveries;
  };
  const Case cases[] = {{"delivering the current", true, 2}, {"not delivering it", false, 1}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    BaseFixture fixture;
    const auto controller = fixture.windows.open();
    controller->projectScope().projectId.set(fixture.projectA);
    auto model = SidebarVMBase::make<NotesPanelSample>();
    // The qualified call skips the panel's override, which would bind as well and spoil the count.
    model->SidebarVMBase::setHostWindow(fixture.windows.viewOf(*controller));
    model->bindProjectScope(row.deliverCurrent, [&](const std::optional<UUID>& id) { model->heard.push_back(id); });
    // Builds a vector holding projectA `currentDeliveries` times.
    EXPECT_EQ(model->heard, std::vector<std::optional<UUID>>(row.currentDeliveries, fixture.projectA));

    // Forgets the deliveries made while binding, so that only later assignments are compared
    // below.
    model->heard.clear();
    // Of these assignments, the repeated projectA and the second projectB are dropped, and the
    // workspace change is not observed at all. The first projectB and the move to no project
    // remain.
    controller->projectScope().projectId.set(fixture.projectA);
    controller->projectScope().projectId.set(fixture.projectB);
    controller->projectScope().projectId.set(fixture.projectB);
    controller->projectScope().workspaceId.set(UUID());
    controller->projectScope().projectId.set(std::nullopt);
    EXPECT_THAT(model->heard, ElementsAre(fixture.projectB, std::nullopt));
  }
}

TEST(SidebarVMBase, TheSameWindowTwiceBindsOnceAndNoWindowDropsTheBinding) {
  BaseFixture fixture;
  const auto controller = fixture.windows.open();
  controller->projectScope().projectId.set(fixture.projectA);
  const auto model = SidebarVMBase::make<NotesPanelSample>();
  PlatformWindow* const window = fixture.windows.viewOf(*controller);

  model->setHostWindow(window);
  model->setHostWindow(window);
  // Both entries come from the first call, one direct and one from the subscription. A second
  // binding would have made four.
  EXPECT_THAT(model->heard, ElementsAre(fixture.projectA, fixture.projectA));

  // The override sees a different window and binds again; that drops the connection and stops, as
  // there is no window to follow.
  model->setHostWindow(nullptr);
  EXPECT_FALSE(model->projectScopeCancellable.has_value());
  controller->projectScope().projectId.set(fixture.projectB);
  EXPECT_THAT(model->heard, ElementsAre(fixture.projectA, fixture.projectA));
}

// Covers each way the lookup can end without a terminal controller: no such delegate, a delegate
// of another type, and a window that can't be found.
TEST(SidebarVMBase, AWindowWithoutATerminalControllerNeverCallsTheHandler) {
  BaseFixture fixture;
  FakePlatformWindow plain;
  FakeTerminalWindowView foreign;
  OtherDelegate other;
  foreign.delegate = &other;
  // Left out of the desktop on purpose, so its stored id finds no window and hostWindow() gives
  // null.
  FakePlatformWindow offDesktop;
  fixture.windows.desktop.add(plain);
  fixture.windows.desktop.add(foreign);
  struct Case {
    const char* name;
    PlatformWindow* window;
    bool readsBack;
  };
  const Case cases[] = {
      {"a window of another kind", &plain, true},
      {"a terminal window of another delegate", &foreign, true},
      {"a window gone from the desktop", &offDesktop, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const auto model = SidebarVMBase::make<NotesPanelSample>();
    model->setHostWindow(row.window);
    EXPECT_EQ(model->hostWindow(), row.readsBack ? row.window : nullptr);
    model->bindProjectScope([&](const std::optional<UUID>&) { ADD_FAILURE() << "the handler was called"; });
    // The override already tried to bind in setHostWindow, so an empty list shows that attempt
    // delivered nothing either.
    EXPECT_THAT(model->heard, IsEmpty());
    EXPECT_FALSE(model->projectScopeCancellable.has_value());
  }
}

TEST(SidebarVMBase, MovingToAnotherTerminalWindowFollowsItsProjectOnly) {
  BaseFixture fixture;
  const auto first = fixture.windows.open();
  const auto second = fixture.windows.open();
  first->projectScope().projectId.set(fixture.projectA);
  second->projectScope().projectId.set(fixture.projectB);
  const auto model = SidebarVMBase::make<NotesPanelSample>();
  model->setHostWindow(fixture.windows.viewOf(*first));
  model->setHostWindow(fixture.windows.viewOf(*second));
  // Clears what both bindings delivered on the way, so the checks below see only later
  // assignments.
  model->heard.clear();

  // A fresh id is a real change on the first window, so silence here means its connection was
  // dropped and not that a repeat was filtered.
  first->projectScope().projectId.set(UUID());
  EXPECT_THAT(model->heard, IsEmpty());
  second->projectScope().projectId.set(fixture.projectA);
  EXPECT_THAT(model->heard, ElementsAre(fixture.projectA));
}

TEST(SidebarVMBase, AReleasedModelHearsNothingMore) {
  BaseFixture fixture;
  const auto controller = fixture.windows.open();
  // The counter is shared with the handler and outlives the model, so a late call would be counted
  // instead of touching freed memory. The handler doesn't hold the model, which would keep it
  // alive.
  auto heard = std::make_shared<int>(0);
  auto model = SidebarVMBase::make<NotesPanelSample>();
  model->SidebarVMBase::setHostWindow(fixture.windows.viewOf(*controller));
  model->bindProjectScope([heard](const std::optional<UUID>&) { ++*heard; });
  // Compares with the count after binding, so the test doesn't depend on how many deliveries
  // binding makes.
  const int atBinding = *heard;
  model.reset();
  controller->projectScope().projectId.set(fixture.projectB);
  EXPECT_EQ(*heard, atBinding);
}

TEST(SidebarVMBase, ModelsCountTheirChangesUnderTheirTypeNameOnlyWithThePulseOn) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    BaseFixture fixture;
    // Set before the models are made, since `make` is where each one is handed to the pulse.
    fixture.pulse_defaults.set(std::string(RenderPulse::enabledKey), on);
    const auto model = SidebarVMBase::make<NotesPanelSample>();
    // Emits nothing: it brings the tracked count to two while the changes stay at three, so models
    // and changes are seen to be counted apart.
    const auto other = SidebarVMBase::make<NotesPanelSample>();
    for (int change = 0; change < 3; ++change) model->objectChanged.emit();
    if (on) {
      EXPECT_EQ(fixture.pulse.trackedCount(), 2U);
      EXPECT_EQ(fixture.pulse.publishes().at("NotesPanelSample"), 3);
    } else {
      EXPECT_EQ(fixture.pulse.trackedCount(), 0U);
      EXPECT_TRUE(fixture.pulse.publishes().empty());
    }
  }
}

// Runs the same call twice, first with a host window and then without one, and compares when each
// task ends.
TEST(SidebarVMBase, AnErrorIsASheetOnTheHostWindowElseWaitsForItsDismissal) {
  BaseFixture fixture;
  ScriptedInteraction interaction;
  Interaction::install(interaction);
  const auto controller = fixture.windows.open();
  PlatformWindow* const window = fixture.windows.viewOf(*controller);
  const auto model = SidebarVMBase::make<NotesPanelSample>("Docker");

  model->SidebarVMBase::setHostWindow(window);
  TaskHandle<void> onWindow =
      spawn(model->presentError("The daemon is not running."), TaskContext(fixture.windows.queue));
  fixture.windows.queue.runUntilIdle();
  // Done with no dismissal: a warning attached to a window doesn't hold up its caller.
  EXPECT_TRUE(onWindow.isDone());

  model->SidebarVMBase::setHostWindow(nullptr);
  TaskHandle<void> modal = spawn(model->presentError("No such image."), TaskContext(fixture.windows.queue));
  fixture.windows.queue.runUntilIdle();
  // Still waiting although the queue is idle; only the dismissal below lets the task finish.
  EXPECT_FALSE(modal.isDone());
  EXPECT_TRUE(interaction.dismissWarning());
  fixture.windows.queue.runUntilIdle();
  EXPECT_TRUE(modal.isDone());

  // Stops the test here if a warning is missing, because the lines below index both entries.
  ASSERT_EQ(interaction.asked().size(), 2U);
  const auto& sheet = interaction.asked()[0];
  EXPECT_EQ(sheet.kind, ScriptedInteraction::Kind::warning);
  // The panel's errorTitle() arrives as the message, and the text passed to presentError as the
  // informative part.
  EXPECT_EQ(sheet.message, "Docker");
  EXPECT_EQ(sheet.informative, "The daemon is not running.");
  EXPECT_EQ(sheet.sheetOn, window->id());
  EXPECT_EQ(interaction.asked()[1].informative, "No such image.");
  EXPECT_EQ(interaction.asked()[1].sheetOn, std::nullopt);
}

}  // namespace
}  // namespace vorlix
