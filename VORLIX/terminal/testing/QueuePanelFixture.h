/*
 * Sets up tests of the queue sidebar: it opens windows of panes, makes panel models and fills the
 * command queue they show. The panels and the queue share the main queue of `windows`, so work
 * posted there runs when settle drains it. Pasteboard, clipboard image, environment and foreground
 * group are fixture members that a test can set or inspect. Models and the command queue hold
 * pointers into the fixture and must not outlive it.
 */
#pragma once

// Queue panels over windows of headless panes and a queue of their own,
// whose panes' foreground group the test sets.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Environment.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/testing/FakePasteboards.h"
#include "platform/testing/RecordedSystemSound.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/queue/QueueSidebarViewModel.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix::testing {

class QueuePanelFixture : public ::testing::Test {
 public:
  using Pane = QueueSidebarViewModel::Pane;
  using Controller = std::shared_ptr<TerminalController>;

 protected:
  // Runs posted work while the members it may refer to still exist.
  void TearDown() override { settle(); }

  // A window of `count` panes side by side, the first focused.
  Controller window(std::size_t count = 1, std::optional<UUID> project = std::nullopt) {
    // `count` must be at least 1, because the first pane seeds the tree.
    std::vector<Pane> panes;
    for (std::size_t made = 0; made < count; ++made) panes.push_back(windows.pane());
    SurfaceTree tree(panes.front());
    for (std::size_t at = 1; at < count; ++at) {
      // Each pane goes to the right of the one made before it, so three panes read 0, 1, 2 from
      // left to right.
      tree = *tree.insert(panes[at], *panes[at - 1], SplitInsertDirection::right);
    }
    Controller controller = windows.open(std::nullopt, tree);
    controller->projectScope().projectId.set(project);
    controller->focusedSurfaceDidChange(panes.front());
    // Work posted by opening the window and moving the focus is done before the test sees the
    // controller.
    settle();
    return controller;
  }
  PlatformWindow* view(const Controller& controller) const { return windows.viewOf(*controller); }
  static Pane pane(const Controller& controller, std::size_t at = 0) {
    return controller->surfaceTree.get().surfaceAt(at);
  }

  std::shared_ptr<QueueSidebarViewModel> model(PlatformWindow* host) {
    auto made = SidebarVMBase::make<QueueSidebarViewModel>(QueueSidebarViewModel::Services{
        .defaults = &windows.defaults,
        .center = nullptr,
        .queue = &windows.queue,
        .commands = &commands,
        .pasteboard = &pasteboards.general(),
        .pasteboardImage = [this] { return clipboardImage; },
        .environment = &environment,
    });
    made->setHostWindow(host);
    return made;
  }

  void queue(const Pane& to, std::string text) {
    commands.enqueue(std::move(text), true, false, {}, TerminalCommandQueue::AttachmentMode::inlineRefs,
                     CommandProvenance::agent, to);
  }
  std::vector<std::string> queuedTexts(const Pane& of) const {
    std::vector<std::string> texts;
    for (const auto& entry : commands.entries(of)) texts.push_back(entry.text);
    return texts;
  }
  static std::vector<std::string> labels(const QueueSidebarViewModel& panel) {
    std::vector<std::string> out;
    for (const auto& option : panel.availablePanes().get()) out.push_back(option.label);
    return out;
  }
  void settle() { windows.queue.runUntilIdle(); }

  // Declared first because later members take its queue and folder in their initializers; it is
  // also destroyed last.
  TerminalWindows windows{"command = /bin/cat"};
  RecordedSystemSound sound;
  FakePasteboards pasteboards;
  CommandProvenanceTracker marks;
  // The foreground group of every pane: 0 lets only the shell hold it.
  std::int64_t foreground = 0;
  // Comes after `marks`, whose address it keeps, and so is destroyed before it. The foreground
  // callback ignores which surface it is asked about and reads the field at each call, so a change
  // applies to every pane at once.
  TerminalCommandQueue commands{{.center = nullptr,
                                 .queue = &windows.queue,
                                 .marks = &marks,
                                 .runtime = [](const Pane&) { return nullptr; },
                                 .foregroundGroup = [this](nimbrel_surface_t) { return foreground; }}};
  std::optional<std::string> clipboardImage;
  Environment environment{.variables = {{"XDG_CACHE_HOME", (windows.folder.path() / "cache").string()}}};
  // Built on the same "cache" folder that XDG_CACHE_HOME names above; change the two together.
  std::filesystem::path cacheFolder = windows.folder.path() / "cache" / "vorlix" / "QueueAttachments";
};

}  // namespace vorlix::testing
