#pragma once

// The pane's add-on actions that menus send it by action id: smart token
// copy, open in editor, the selection for the agent, prompt jumps with
// their indicator, the shell-integration offer, scrollback export and the
// image-protocol diagnostics. Each gathers what it needs from the pane and
// hands the work on; the interface supplies the on-screen parts. Main
// thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Connection.h"
#include "platform/Pasteboard.h"
#include "terminal/intel/KeyWindowAgent.h"

namespace vorlix {

class SurfaceViewModel;
class PlatformWindow;

enum class PromptJumpDirection { previous, next };

// The features the actions hand their work to that come with their own
// windows; an empty one leaves its action out (the menus show it
// disabled), except the editor, whose absence is the action's failure.
struct PaneActionSlots {
  // Opens the file the text names, with an optional line and column,
  // resolved against the folder; false when it names no file.
  std::function<bool(std::string_view text, const std::optional<std::string>& workingDirectory)> openInEditor;
  std::function<void(SurfaceViewModel& pane, PlatformWindow& window)> presentScrollbackExport;
  std::function<void()> showImageProtocolDiagnostics;

  static PaneActionSlots& shared();
};

struct PaneActionServices {
  Pasteboard* clipboard = nullptr;
  KeyWindowAgent* agent = nullptr;
  const PaneActionSlots* slots = nullptr;
  // The copy feedback over the pane.
  std::function<void(SurfaceViewModel&, std::string message)> showCopyFeedback;
  std::function<void(SurfaceViewModel&, PromptJumpDirection)> showPromptJump;
  // An http(s) address, with the desktop's handler.
  std::function<void(const std::string& address)> openAddress;
  // The shell-integration offer on the window, whatever the snooze says.
  std::function<void(PlatformWindow&)> offerShellIntegration;
  // The pane's window; none outside every window.
  std::function<PlatformWindow*(const SurfaceViewModel&)> windowOf;
  // The pane's selected text; none: the core's selection.
  std::function<std::optional<std::string>(const SurfaceViewModel&)> selectionOf;
};

namespace PaneActions {

inline constexpr std::string_view noTokenMessage = "No copyable token found";
inline constexpr std::string_view askLeadIn = "Help me understand this:";
inline constexpr std::string_view explainLeadIn = "What's going wrong here and how do I fix it?";

// The selection, else the last three non-empty lines of the visible text.
std::string smartCopyText(SurfaceViewModel& pane, const PaneActionServices& services);
void copyBestToken(SurfaceViewModel& pane, const PaneActionServices& services);
void openTokenInEditor(SurfaceViewModel& pane, const PaneActionServices& services);
void askAboutSelection(SurfaceViewModel& pane, const PaneActionServices& services, std::string_view leadIn);
void sendSelectionToAgent(SurfaceViewModel& pane, const PaneActionServices& services);
// Moves the viewport `count` prompts through the core, logging a refusal;
// the indicator shows either way.
void jumpToPromptWithHUD(SurfaceViewModel& pane, const PaneActionServices& services, int count,
                         PromptJumpDirection direction);

// The window of the controller whose tree holds the pane.
PlatformWindow* windowOf(const SurfaceViewModel& pane);

// Adds the actions to the pane, those of empty slots left out.
void add(SurfaceViewModel& pane, const PaneActionServices& services);
// Adds them to every pane made while the connection lives; `services` must
// outlive it.
Connection install(const PaneActionServices& services);

}  // namespace PaneActions

}  // namespace vorlix
