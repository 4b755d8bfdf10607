#pragma once

// What a terminal window's root view shows, and what it reports to the
// window's controller. The controller is both; the view observes the
// published values and re-evaluates on each change. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Geometry.h"
#include "base/Published.h"
#include "terminal/splits/SplitTree.h"

namespace vorlix {

class AgentSidebarViewModel;
class SurfaceViewModel;
struct TerminalSplitOperation;

using SurfaceTree = SplitTree<SurfaceViewModel>;

// What the open command palette acts on.
struct CommandPaletteContext {
  enum class Kind : std::uint8_t { terminal, agent };

  Kind kind = Kind::terminal;
  // The window's agent sidebar in the agent case, whose commands the
  // palette lists; not compared.
  std::shared_ptr<AgentSidebarViewModel> agent = {};

  friend bool operator==(const CommandPaletteContext& a, const CommandPaletteContext& b) { return a.kind == b.kind; }
};

class TerminalViewModel {
 public:
  virtual ~TerminalViewModel() = default;

  // The window's panes. Only the controller assigns it, through its
  // setSurfaceTree, which also runs what follows a change.
  Published<SurfaceTree> surfaceTree;
  Published<bool> commandPaletteIsShowing{false};
  Published<CommandPaletteContext> commandPaletteContext;
  Published<bool> quickSwitcherIsShowing{false};
  // The view shows the update pill itself: the title bar has no place for it.
  Published<bool> updateOverlayIsVisible{false};
  // False while the window cannot be seen; a hidden tab builds no panes.
  Published<bool> isFrontTab{true};

  // Names this model for the whole process: an address may be reused by a
  // later model, this never is.
  const std::uint64_t identity = nextIdentity();

 private:
  static std::uint64_t nextIdentity() {
    static std::uint64_t last = 0;
    return ++last;
  }
};

class TerminalViewDelegate {
 public:
  virtual ~TerminalViewDelegate() = default;

  // The pane with the keyboard focus is now `surface`.
  virtual void focusedSurfaceDidChange(std::shared_ptr<SurfaceViewModel> surface) = 0;
  // The focused pane's working directory as a file URL; none included.
  virtual void pwdDidChange(std::optional<std::string> url) = 0;
  // The focused pane's cell size, in logical pixels.
  virtual void cellSizeDidChange(Size size) = 0;
  // The command palette asks for a core binding action on `surface`.
  virtual void performBindingAction(std::string action, std::shared_ptr<SurfaceViewModel> surface) = 0;
  // A divider dragged or a pane dropped on another in the split view.
  virtual void performSplitOperation(const TerminalSplitOperation&) {}
};

}  // namespace vorlix
