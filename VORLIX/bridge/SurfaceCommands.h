#pragma once

// The pane's commands as the menus send them, by action id ("copy:",
// "splitRight:"), whether a menu item for one is enabled or checked, and
// the items of the pane's context menu. Main thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/Input.h"

namespace vorlix {

class SurfaceViewModel;

// Performs the action: the pane's own, else a registered handler's. False
// when nobody answers it.
bool performSurfaceAction(SurfaceViewModel& pane, std::string_view action);
// Whether anybody answers the action in this pane.
bool answersSurfaceAction(const SurfaceViewModel& pane, std::string_view action);

struct SurfaceMenuState {
  bool enabled = true;
  bool checked = false;

  friend bool operator==(const SurfaceMenuState&, const SurfaceMenuState&) = default;
};

// How a menu item for the action shows in this pane; an action nobody
// answers is disabled.
SurfaceMenuState validateSurfaceAction(const SurfaceViewModel& pane, std::string_view action);

// A separator has no title and no action.
struct SurfaceMenuItem {
  std::string title;
  std::string action;
  SurfaceMenuState state;

  bool isSeparator() const { return action.empty(); }
  friend bool operator==(const SurfaceMenuItem&, const SurfaceMenuItem&) = default;
};

std::vector<SurfaceMenuItem> contextMenuItems(const SurfaceViewModel& pane);

// The context menu a press opens, the core having been told of it (the
// answer of SurfaceViewModel::mouseButton). A right press the core did not
// use opens it. A control+left press opens it too, after the core gets a
// right press, unless the pane has no surface or the program in it
// captures the mouse. Nothing otherwise.
std::optional<std::vector<SurfaceMenuItem>> contextMenuForPress(SurfaceViewModel& pane, Input::MouseButton button,
                                                                 Input::Mods mods, bool consumed);

// Whether a command-line coding agent runs in the pane, as the installed
// detector says; with none installed, no pane runs one.
bool isAgentPane(const SurfaceViewModel& pane);
using AgentPaneDetector = std::function<bool(const SurfaceViewModel& pane)>;
// Replaces the detector; an empty one removes it.
void installAgentPaneDetector(AgentPaneDetector detector);

}  // namespace vorlix
