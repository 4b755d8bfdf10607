// The palette's commands on a window's agent sidebar.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/TrimmedText.h"
#include "terminal/agents/AgentSidebarViewModel.h"
#include "terminal/agents/PinnedPromptPreset.h"
#include "terminal/palette/CommandOption.h"

namespace vorlix {
namespace {

// The parts that differ from one agent command to the next; the shared ones are filled in by
// agentFields. The plain pointers are copied as they are, so they should point to literals.
struct AgentRow {
  const char* commandID;
  std::string title;
  const char* description;
  const char* icon;
  bool emphasis = false;
};

CommandOptionFields agentFields(AgentRow row, std::function<void()> action) {
  return {
      .commandID = row.commandID,
      .title = std::move(row.title),
      .description = row.description,
      .leadingIcon = row.icon,
      .badge = "Agent",
      .emphasis = row.emphasis,
      .action = std::move(action),
  };
}

}  // namespace

// Chooses the rows from the manager's state at the time of the call, so a list already built keeps
// its rows and titles when that state changes. The view model must be owned by a shared pointer,
// or shared_from_this throws.
std::vector<CommandOption> CommandOption::agentCatalog(AgentSidebarViewModel& viewModel) {
  // Every action holds the view model, which keeps its manager.
  const std::shared_ptr<AgentSidebarViewModel> model =
      std::static_pointer_cast<AgentSidebarViewModel>(viewModel.shared_from_this());
  // A bare pointer is enough because every action that uses it also captures the model, which
  // keeps the manager alive.
  AgentManager* const manager = &model->manager();
  // Binds a manager method that takes no arguments into an action holding both the model and the
  // manager.
  const auto onManager = [model, manager](void (AgentManager::*operation)()) {
    return [model, manager, operation] { (manager->*operation)(); };
  };

  std::vector<CommandOption> rows;
  const auto add = [&rows](AgentRow row, std::function<void()> action) {
    rows.emplace_back(agentFields(std::move(row), std::move(action)));
  };

  add({"agent:new_session", "Agent: New Session", "Start a fresh conversation tab", "plus.bubble"},
      onManager(&AgentManager::startNewChat));
  // The session is tested only while the list is built; running the row does not test it again.
  if (manager->session()) {
    add({"agent:archive_session", "Agent: Archive Current Session", "Move the open conversation to history",
         "archivebox"},
        onManager(&AgentManager::archiveCurrentSession));
  }
  // Independent of the session test above, so a stream without an open session still gets its stop
  // row.
  if (manager->isStreaming()) {
    add({"agent:cancel_stream", "Agent: Stop Generating", "Cancel the in-flight model response", "stop.fill", true},
        onManager(&AgentManager::stopTurn));
  }
  // Titles show the state now; the toggles flip the state when they run.
  const bool autoApprove = manager->autoApprove();
  add({"agent:toggle_auto_approve", autoApprove ? "Agent: Disable Auto-Approve" : "Agent: Enable Auto-Approve",
       "Approve tool calls without confirmation", autoApprove ? "checkmark.shield.fill" : "checkmark.shield"},
      [model, manager] { manager->publishAutoApprove(!manager->autoApprove()); });
  const bool readOnly = manager->sessionReadOnly();
  add({"agent:toggle_read_only", readOnly ? "Agent: Allow Writes This Session" : "Agent: Lock Session to Read-Only",
       "Block write/exec tools until re-enabled", readOnly ? "lock.fill" : "lock"},
      [model, manager] { manager->setSessionReadOnly(!manager->sessionReadOnly()); });
  // Exactly one of the two lockdown rows is offered, resume while locked down and panic otherwise.
  if (manager->isLockedDown()) {
    add({"agent:clear_lockdown", "Agent: Resume From Lockdown", "Clear the panic state",
         "exclamationmark.triangle.fill", true},
        [model, manager] {
          // The lockdown may have been lifted since the list was built. Going on would then erase
          // a last error that arose afterwards.
          if (!manager->isLockedDown()) return;
          manager->setLockedDown(false);
          manager->setLastError(std::nullopt);
        });
  } else {
    add({"agent:panic", "Agent: Panic (Stop Everything)", "Halt the agent and lock out further runs",
         "exclamationmark.octagon"},
        onManager(&AgentManager::panicLockdown));
  }
  add({"agent:copy_conversation", "Agent: Copy Conversation as Markdown", "Place the transcript on the clipboard",
       "doc.on.doc"},
      [model] { model->copyChatAsMarkdown(); });
  add({"agent:retry", "Agent: Retry Last Message", "Re-run the last user message", "arrow.clockwise"},
      onManager(&AgentManager::retryLastReply));
  // The pin belongs to the whole application, not to this window.
  add({"agent:clear_pin", "Agent: Clear Pinned Preset", "Unpin the active prompt preset", "pin.slash"}, [model] {
    PinnedPromptPreset& preset = PinnedPromptPreset::shared();
    preset.setPinnedPromptId(std::nullopt);
    // Setting the pin changes only the value in memory; the save is what removes the stored one,
    // even if nothing was pinned in memory.
    preset.savePinnedPromptId();
  });

  // The plain action is deliberately empty, because the work needs the text that the argument
  // action receives.
  CommandOptionFields send = agentFields(
      {"agent:send_message", "Agent: Send Message…", "Send a one-shot prompt to the agent", "paperplane"}, [] {});
  send.argumentPrompt = "Prompt text";
  send.argumentAction = [model, manager](const std::string& text) {
    // Blank text sends nothing. Otherwise only the ends are trimmed, so "\n two\nlines \t" is sent
    // as "two\nlines".
    if (std::optional<std::string> prompt = trimmedNonEmpty(text)) manager->sendWithPairingAuthor(*prompt);
  };
  rows.emplace_back(std::move(send));
  return rows;
}

}  // namespace vorlix
