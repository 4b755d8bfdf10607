#pragma once

// The base of every sidebar panel's view model: the window that shows the
// panel, the subscriptions it keeps for its life, a binding that follows
// the window's current project, and the one way a panel shows an error.
// Models are made by `make`, which registers each with the render pulse
// under its own type's name once it is whole. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "base/Connection.h"
#include "base/RenderPulse.h"
#include "base/Signal.h"
#include "base/Subscriptions.h"
#include "base/Task.h"
#include "base/TypeName.h"
#include "base/UUID.h"
#include "base/WindowId.h"
#include "platform/WindowSystem.h"

namespace vorlix {

class SidebarVMBase : public std::enable_shared_from_this<SidebarVMBase> {
 protected:
  // Only `make` constructs models; a derived constructor passes it on.
  class Key {
    friend class SidebarVMBase;
    Key() = default;
  };

 public:
  using ProjectHandler = std::function<void(const std::optional<UUID>&)>;

  explicit SidebarVMBase(Key) {}
  virtual ~SidebarVMBase() = default;
  SidebarVMBase(const SidebarVMBase&) = delete;
  SidebarVMBase& operator=(const SidebarVMBase&) = delete;

  template <class Model, class... Args>
  static std::shared_ptr<Model> make(Args&&... args) {
    auto model = std::make_shared<Model>(Key(), std::forward<Args>(args)...);
    SidebarVMBase& base = *model;
    RenderPulse::shared().track(base.objectChanged, unqualifiedTypeName(typeid(base)));
    return model;
  }

  // The window showing the panel: held weakly, so none once it has gone
  // from the desktop.
  PlatformWindow* hostWindow() const;
  // Panels override it to react to each assignment.
  virtual void setHostWindow(PlatformWindow* window);

  virtual std::string errorTitle() const { return "Error"; }
  // A warning titled errorTitle(): attached to the host window, the task
  // ending at once; without one application-modal, ending once dismissed.
  Task<void> presentError(std::string message) const;

  // Ends any earlier binding, then, when the host window is a terminal
  // window, calls `handler` with its project now (when `deliverCurrent`) and
  // with every later project that differs from the one before; the first
  // delivery of the subscription is the current project again.
  void bindProjectScope(bool deliverCurrent, ProjectHandler handler);
  void bindProjectScope(ProjectHandler handler) { bindProjectScope(true, std::move(handler)); }

  // Emitted by derived models on every change of their published state.
  Signal<> objectChanged;
  // Observers kept for the model's life.
  Subscriptions cancellables;
  // The binding bindProjectScope made; none while unbound.
  std::optional<Connection> projectScopeCancellable;

 private:
  std::optional<WindowId> host_window_;
};

}  // namespace vorlix
