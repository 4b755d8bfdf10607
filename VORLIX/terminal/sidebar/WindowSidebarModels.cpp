/*
 * Adapts the window's two sidebar view models to the interfaces a terminal controller calls. Each
 * adapter holds a weak pointer and locks it anew on every call, so the controller never prolongs a
 * model's life.
 */
#include "terminal/sidebar/WindowSidebarModels.h"

namespace vorlix {
namespace {

class TabSidebarOfWindow final : public TerminalController::TabSidebarModel {
 public:
  explicit TabSidebarOfWindow(std::weak_ptr<TerminalSidebarViewModel> model) : model_(std::move(model)) {}

  std::optional<UUID> currentProjectId() const override {
    const std::shared_ptr<TerminalSidebarViewModel> model = model_.lock();
    return model != nullptr ? model->currentProjectId.get() : std::nullopt;
  }
  void switchToWorkspace(const UUID& workspaceId) override {
    // The locked pointer keeps the model alive until the call returns, even if the switch releases
    // its other owners.
    if (const std::shared_ptr<TerminalSidebarViewModel> model = model_.lock()) model->switchWorkspace(workspaceId);
  }

 private:
  std::weak_ptr<TerminalSidebarViewModel> model_;
};

class RightSidebarOfWindow final : public TerminalController::RightSidebarModel {
 public:
  explicit RightSidebarOfWindow(std::weak_ptr<RightSidebarViewModel> model) : model_(std::move(model)) {}

  void setSelectedTab(RightSidebarTab tab) override {
    if (const std::shared_ptr<RightSidebarViewModel> model = model_.lock()) model->setSelectedTab(tab);
  }
  AgentSidebarViewModel* agentViewModel() const override {
    const std::shared_ptr<RightSidebarViewModel> model = model_.lock();
    // The lock ends on return, so the raw pointer does not keep the model alive; fetch it again
    // rather than store it.
    return model != nullptr ? model->agentViewModel() : nullptr;
  }

 private:
  std::weak_ptr<RightSidebarViewModel> model_;
};

}  // namespace

TerminalController::SidebarModels windowSidebarModels(const std::shared_ptr<TerminalSidebarViewModel>& tabs,
                                                      const std::shared_ptr<RightSidebarViewModel>& right) {
  TerminalController::SidebarModels models;
  // Left null without a model: an adapter exists even after its model has gone, so null means
  // there was none to begin with.
  if (tabs != nullptr) models.tabs = std::make_unique<TabSidebarOfWindow>(tabs);
  if (right != nullptr) models.right = std::make_unique<RightSidebarOfWindow>(right);
  return models;
}

}  // namespace vorlix
