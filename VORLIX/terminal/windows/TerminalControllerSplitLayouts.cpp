// The actions on a window's split tree as a whole: its layout lock, saved
// and built-in layouts, the layout picker, a tmux pane, broadcast input and
// comparing two panes.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/Interaction.h"
#include "base/MainQueue.h"
#include "base/Menu.h"
#include "base/Task.h"
#include "bridge/InputKeys.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/splits/SplitLayoutPresetStore.h"
#include "terminal/splits/SplitLayoutShape.h"
#include "terminal/windows/BroadcastMembership.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

constexpr const char* global_scope_name = "Global Presets";

std::string scopeName(const std::optional<UUID>& projectId) {
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  if (!projectId || directory == nullptr) return global_scope_name;
  const std::optional<TerminalProject> project = directory->project(*projectId);
  return project ? project->name : global_scope_name;
}

Task<void> askForPresetName(SplitLayoutShape shape, std::optional<UUID> projectId) {
  std::string message = "Save Split Layout";
  std::string informative = "Saved to: " + scopeName(projectId) + ". Reload via Apply Split Layout…";
  std::string placeholder = "Layout name";
  std::vector<std::string> buttons{"Save", "Cancel"};
  const PromptAnswer answer = co_await Interaction::shared().prompt(std::move(message), std::move(informative), {},
                                                                    std::move(placeholder), std::move(buttons));
  if (answer.button == 0) SplitLayoutPresetStore::shared().savePreset(answer.text, projectId, shape);
}

std::string presetItemTitle(const SplitLayoutPreset& preset) {
  const int panes = preset.shape.paneCount();
  return preset.name + " — " + std::to_string(panes) + (panes == 1 ? " pane" : " panes");
}

void typeTmuxCommand(SurfaceViewModel& pane) {
  const std::shared_ptr<Surface> surface = pane.surfaceModel;
  if (surface == nullptr) return;
  surface->sendText("tmux new-session");
  Input::KeyEvent enter{.keycode = Input::keyCode(Input::Key::enter).value_or(0)};
  surface->sendKeyEvent(enter);
  enter.action = Input::Action::release;
  surface->sendKeyEvent(enter);
}

}  // namespace

std::vector<SplitLayoutPreset> TerminalController::splitLayoutPresets() const {
  return SplitLayoutPresetStore::shared().presets(project_scope_.projectId.get());
}

void TerminalController::saveSplitLayoutPreset() {
  const SurfaceTree& tree = surfaceTree.get();
  if (window() == nullptr || tree.root() == nullptr) return;
  static_cast<void>(spawn(askForPresetName(SplitLayoutShape::capture(*tree.root()), project_scope_.projectId.get())));
}

void TerminalController::applySplitLayoutPreset() {
  const std::vector<SplitLayoutPreset> presets = splitLayoutPresets();
  if (presets.empty() || window() == nullptr) return;
  auto menu = std::make_shared<Menu>(Menu{.title = "Apply Layout"});
  for (const SplitLayoutPreset& preset : presets) {
    menu->add({.title = presetItemTitle(preset),
               .action = "applyNamedSplitLayoutPreset:",
               .representedObject = preset.id});
  }
  window()->popUpMenu(std::move(menu), menuPoint);
}

void TerminalController::applyNamedSplitLayoutPreset(const MenuRepresentedObject& represented) {
  const UUID* const id = std::get_if<UUID>(&represented);
  if (id == nullptr) return;
  for (const SplitLayoutPreset& preset : splitLayoutPresets()) {
    if (preset.id == *id) return applyLayoutPreset(preset.shape);
  }
}

void TerminalController::applyBuiltInGridLayout(const MenuRepresentedObject& represented) {
  const std::string* const id = std::get_if<std::string>(&represented);
  const BuiltInLayout* const layout = id != nullptr ? BuiltInLayout::find(*id) : nullptr;
  if (layout != nullptr) applyLayoutPreset(layout->shape);
}

void TerminalController::showLayoutPicker() {
  if (layoutPickerPopover != nullptr && layoutPickerPopover->isShown()) return layoutPickerPopover->close();
  if (window() == nullptr) return;
  const auto self = std::static_pointer_cast<TerminalController>(shared_from_this());
  std::weak_ptr<TerminalController> weak = self;
  auto dismiss = [weak] {
    const std::shared_ptr<TerminalController> controller = weak.lock();
    if (controller != nullptr && controller->layoutPickerPopover != nullptr) controller->layoutPickerPopover->close();
  };
  layoutPickerPopover = window()->showLayoutPicker(weak, std::move(dismiss), layoutPickerAnchor);
}

void TerminalController::newTmuxPane() {
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  if (focused == nullptr) return;
  std::shared_ptr<SurfaceViewModel> pane = newSplit(*focused, SplitInsertDirection::down);
  if (pane == nullptr) return;
  MainQueue::shared().postAfter(tmuxTypingDelay, [pane = std::move(pane)] { typeTmuxCommand(*pane); });
}

bool TerminalController::isBroadcastingInput() const {
  const BroadcastMembership* const membership = BroadcastMembership::installed();
  return membership != nullptr && membership->isBroadcasting(*this);
}

void TerminalController::toggleBroadcastInput() {
  if (BroadcastMembership* const membership = BroadcastMembership::installed()) {
    membership->setBroadcasting(*this, !membership->isBroadcasting(*this));
  }
}

void TerminalController::compareFocusedPaneWithSibling() {
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  if (focused == nullptr || window() == nullptr) return;
  std::vector<std::shared_ptr<SurfaceViewModel>> others;
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) {
    if (pane != focused) others.push_back(pane);
  }
  if (others.empty()) return;
  if (others.size() == 1) return window()->showPaneComparison(*focused, *others.front());
  auto menu = std::make_shared<Menu>(Menu{.title = "Compare with…"});
  for (std::size_t index = 0; index < others.size(); ++index) {
    std::string title = others[index]->titleState.title.get();
    if (title.empty()) title = "Pane " + std::to_string(index + 2);
    menu->add({.title = std::move(title),
               .action = "compareFocusedPaneWithChosen:",
               .representedObject = others[index]->id});
  }
  window()->popUpMenu(std::move(menu), menuPoint);
}

void TerminalController::compareFocusedPaneWithChosen(const MenuRepresentedObject& represented) {
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  const UUID* const id = std::get_if<UUID>(&represented);
  if (focused == nullptr || id == nullptr || window() == nullptr) return;
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) {
    if (pane->id == *id) return window()->showPaneComparison(*focused, *pane);
  }
}

}  // namespace vorlix
