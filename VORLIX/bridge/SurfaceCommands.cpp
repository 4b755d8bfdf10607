/*
 * Turns action ids into work on a pane and into the state of its menu items. performSurfaceAction
 * looks in a fixed table first and then among the handlers registered on the pane;
 * answersSurfaceAction makes the same two lookups, so a menu item is disabled exactly when
 * performing it would return false for want of a taker, or when its own check says so. The context
 * menu validates each row while building it, so its states are a snapshot and a later change needs
 * a new menu. The agent detector is the one piece of state shared by all panes.
 */
#include "bridge/SurfaceCommands.h"

#include <functional>
#include <utility>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "bridge/CoreSurfaceRequests.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/PasteboardHelpers.h"

namespace vorlix {

namespace {

const Logger command_log{"nimbrel"};

// The id is a view, so it has to point at text that outlives the table; the rows use literals.
struct PaneCommand {
  std::string_view action;
  std::function<void(SurfaceViewModel&)> perform;
};

void logRefused(std::string_view binding) { command_log.error("action failed action={}", binding); }

// The closure keeps only a view of the text, so callers must pass a literal or something as
// long-lived. A pane without a surface model is skipped silently; only a refusal by the core is
// logged.
std::function<void(SurfaceViewModel&)> binding(std::string_view text) {
  return [text](SurfaceViewModel& pane) {
    if (pane.surfaceModel && !pane.surfaceModel->perform(text)) logRefused(text);
  };
}

// The signal goes out whether or not the core accepted the action, but not when the pane has no
// surface model. It carries its own copy of the text.
bool performLogged(SurfaceViewModel& pane, std::string_view action) {
  if (!pane.surfaceModel) return false;
  const bool accepted = pane.surfaceModel->perform(action);
  pane.bindingActionPerformed.emit(std::string(action));
  if (!accepted) logRefused(action);
  return accepted;
}

// A split goes through the installed CoreSurfaceRequests, not through a binding action. The table
// passes 0 for right, 1 for down, 2 for left and 3 for up.
std::function<void(SurfaceViewModel&)> split(std::int32_t direction) {
  return [direction](SurfaceViewModel& pane) {
    if (pane.surface() != nullptr) CoreSurfaceRequests::installed().split(pane.surface(), direction);
  };
}

// Copying with nothing selected is no failure worth a line.
void copy(SurfaceViewModel& pane) {
  if (!pane.surfaceModel) return;
  // The selection is asked about only after a refusal, so a refused copy with text selected still
  // leaves a line.
  if (!pane.surfaceModel->perform("copy_to_clipboard") && nimbrel_surface_has_selection(pane.surface())) {
    logRefused("copy_to_clipboard");
  }
}

// Built on the first call and unchanged afterwards, which lets ownCommand hand out pointers into
// it. The plain-text paste sends the same binding as the ordinary one.
const std::vector<PaneCommand>& paneCommands() {
  static const std::vector<PaneCommand> commands = {
      {"copy:", copy},
      {"paste:", binding("paste_from_clipboard")},
      {"pasteAsPlainText:", binding("paste_from_clipboard")},
      {"pasteSelection:", binding("paste_from_selection")},
      {"selectAll:", binding("select_all")},
      {"find:", binding("start_search")},
      {"selectionForFind:", binding("search_selection")},
      {"scrollToSelection:", binding("scroll_to_selection")},
      {"findNext:", [](SurfaceViewModel& pane) { pane.navigateSearchNext(); }},
      {"findPrevious:", [](SurfaceViewModel& pane) { pane.navigateSearchPrevious(); }},
      {"findHide:", binding("end_search")},
      {"toggleReadonly:", binding("toggle_readonly")},
      {"splitRight:", split(0)},
      {"splitDown:", split(1)},
      {"splitLeft:", split(2)},
      {"splitUp:", split(3)},
      {"resetTerminal:", binding("reset")},
      {"toggleTerminalInspector:", binding("inspector:toggle")},
      {"changeTitle:", [](SurfaceViewModel& pane) { pane.promptTitle(); }},
  };
  return commands;
}

// Null means the action is not built in, and the caller goes on to the registered handlers.
const std::function<void(SurfaceViewModel&)>* ownCommand(std::string_view action) {
  for (const PaneCommand& command : paneCommands()) {
    if (command.action == action) return &command.perform;
  }
  return nullptr;
}

// An absent selection and an empty one count alike as none.
bool hasSelectedText(const SurfaceViewModel& pane) {
  const std::optional<std::string> selected = pane.selectionText();
  return selected && !selected->empty();
}

struct ItemRow {
  std::string_view title;
  std::string_view action;
};

void addRows(const SurfaceViewModel& pane, std::vector<SurfaceMenuItem>& items, std::initializer_list<ItemRow> rows) {
  for (const ItemRow& row : rows) {
    const std::string action(row.action);
    // A separator keeps the default state; validating its empty action would find nobody to answer
    // it and mark it disabled.
    items.push_back({std::string(row.title), action, action.empty() ? SurfaceMenuState{} : validateSurfaceAction(pane, action)});
  }
}

}  // namespace

// True means somebody answered, not that the action succeeded: "copy:" with nothing selected still
// gives true. As the table is asked first, a handler registered under a built-in id is not
// reached.
bool performSurfaceAction(SurfaceViewModel& pane, std::string_view action) {
  assertMainThread("performSurfaceAction");
  if (const auto* own = ownCommand(action)) {
    (*own)(pane);
    return true;
  }
  if (const SurfaceActionHandlers::Handler* handler = pane.actionHandlers.find(action)) {
    // A copy: the handler may replace itself.
    const SurfaceActionHandlers::Handler run = *handler;
    run(pane);
    return true;
  }
  return false;
}

bool answersSurfaceAction(const SurfaceViewModel& pane, std::string_view action) {
  return ownCommand(action) != nullptr || pane.actionHandlers.find(action) != nullptr;
}

// Actions without a check of their own fall through to the default state: "splitRight:" comes out
// enabled and unchecked, even in a pane without a surface.
SurfaceMenuState validateSurfaceAction(const SurfaceViewModel& pane, std::string_view action) {
  if (!answersSurfaceAction(pane, action)) return {.enabled = false};
  if (action == "pasteSelection:") {
    // Without installed pasteboards there is no selection clipboard to read, and the item is
    // disabled just as for an empty one.
    const Pasteboard* const selection = Pasteboards::installed() ? &Pasteboards::shared().selection() : nullptr;
    const std::optional<std::string> text = selection ? stringForPaste(*selection) : std::nullopt;
    return {.enabled = text && !text->empty()};
  }
  if (action == "findHide:") return {.enabled = pane.searchState.get() != nullptr};
  // The item stays enabled in both modes; only its check mark follows the pane.
  if (action == "toggleReadonly:") return {.enabled = true, .checked = pane.readonly.get()};
  if (action == "copy:") return {.enabled = hasSelectedText(pane)};
  return {};
}

// Rows whose action nobody answers are still listed, only disabled. The selection's rows are the
// exception: they are left out altogether when no text is selected.
std::vector<SurfaceMenuItem> contextMenuItems(const SurfaceViewModel& pane) {
  std::vector<SurfaceMenuItem> items;
  if (hasSelectedText(pane)) {
    addRows(pane, items,
            {{"Copy", "copy:"},
             {"Send to agent", "agentSendSelection:"},
             {"Ask agent about this", "agentAskAboutSelection:"},
             {"Explain this error", "agentExplainSelection:"}});
  }
  // Asked once, so the wording of the attach row and the presence of the screenshot row agree.
  const bool agent = isAgentPane(pane);
  addRows(pane, items, {{"Paste", "paste:"}, {agent ? "Attach File(s) for Agent…" : "Insert File Path(s)…", "attachFilesToPane:"}});
  if (agent) addRows(pane, items, {{"Screenshot for Agent…", "screenshotForAgent:"}});
  addRows(pane, items,
          {{"Copy Smart Token", "smartCopyToken:"},
           {"Open in Editor", "openInEditor:"},
           {"", ""},
           {"Search All Tabs…", "searchAllTabs:"},
           {"Export Scrollback…", "exportScrollback:"},
           {"", ""},
           {"Split Right", "splitRight:"},
           {"Split Left", "splitLeft:"},
           {"Split Down", "splitDown:"},
           {"Split Up", "splitUp:"},
           {"", ""},
           {"Reset Terminal", "resetTerminal:"},
           {"Toggle Terminal Inspector", "toggleTerminalInspector:"},
           {"Terminal Read-only", "toggleReadonly:"},
           {"", ""},
           {"Change Tab Title...", "changeTabTitle:"},
           {"Change Terminal Title...", "changeTitle:"}});
  return items;
}

std::optional<std::vector<SurfaceMenuItem>> contextMenuForPress(SurfaceViewModel& pane, Input::MouseButton button,
                                                                 Input::Mods mods, bool consumed) {
  if (button == Input::MouseButton::right) {
    // Only the right button looks at this answer; a control+left press is decided by the surface
    // and its mouse capture.
    if (consumed) return std::nullopt;
    return contextMenuItems(pane);
  }
  // Tests the control bit alone, so other modifiers may be held as well.
  if (button != Input::MouseButton::left || (mods.rawValue & Input::Mods::ctrl) == 0) return std::nullopt;
  // The null test has to come first, since the next call is given the surface.
  if (pane.surface() == nullptr || nimbrel_surface_mouse_captured(pane.surface())) return std::nullopt;
  // Sent before the items are built, so they reflect the pane as the press left it. The modifiers
  // go along unchanged, control included.
  pane.mouseButton(Input::MouseState::press, Input::MouseButton::right, mods);
  return contextMenuItems(pane);
}

namespace {

// Created on first use, so asking and installing may come in either order.
AgentPaneDetector& agentPaneDetector() {
  static AgentPaneDetector detector;
  return detector;
}

}  // namespace

// The detector is tested before the call because calling an empty std::function throws.
bool isAgentPane(const SurfaceViewModel& pane) { return agentPaneDetector() && agentPaneDetector()(pane); }

void installAgentPaneDetector(AgentPaneDetector detector) { agentPaneDetector() = std::move(detector); }

// The "findNext:" row calls this method, so a search step from the menu also emits
// bindingActionPerformed, which the rows made by binding() do not.
bool SurfaceViewModel::navigateSearchNext() { return performLogged(*this, "navigate_search:next"); }

bool SurfaceViewModel::navigateSearchPrevious() { return performLogged(*this, "navigate_search:previous"); }

}  // namespace vorlix
